#include "core/forms/p_set_use_qx.h"
#include "core/formkit/formguard.h"
#include "core/db/dberror.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/admin/rights.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/waitcursor.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
struct Group { const char *caption; QStringList items; };

const QList<Group> &backOfficeGroups()
{
    static const QList<Group> g = {
        {"系统设置", {"查看商品信息", "添加商品", "修改商品", "删除商品", "批量调价", "导出、打印商品信息", "供货商设置", "客户设置",
                      "仓库设置", "员工设置", "操作员设置", "数据库备份", "数据库恢复", "报表设置", "设置本单位信息", "查看日志",
                      "删除日志", "参数设置", "系统初始化", "期初建帐", "付款方式设置"}},
        {"商品进货", {"添加进货单", "进货时修改进货价", "添加退货单", "退货时修改退货价", "进退货查询", "查询付款分析", "添加付款单",
                      "保存进货单(无该权限时只能临时保存进货单)", "选择临时进货单", "保存退货单(无该权限时只能临时保存退货单)",
                      "选择临时退货单", "添加采购订单", "修改、删除采购订单", "进货时导入订单", "查询采购订单", "反结账", "删除单据",
                      "采购汇总表", "供货商商品销售查询", "供货商事件跟踪", "商品进价分析", "商品进货月分析"}},
        {"商品销售", {"添加销售单", "销售时修改销售价", "添加销售退货单", "退货时修改退货价", "销售查询", "查询收款分析", "添加收款单",
                      "员工提成统计", "保存销售单(无该权限时只能临时保存销售单)", "选择临时销售单",
                      "保存销售退货单(无该权限时只能临时保存退货单)", "选择临时退货单", "销售换货", "销售换货时修改单价",
                      "添加销售订单", "修改、删除销售订单", "销售时导入订单", "查询销售订单", "反结账", "促销方案", "删除单据",
                      "销售汇总报表", "商品销售跟踪分析", "客户销售跟踪分析", "客户消费能力排行", "滞销商品查询", "员工销售能力和提成",
                      "客户事件跟踪", "销售日报", "销售月报", "商品销售月分析"}},
        {"库存管理", {"添加库存调拔", "添加商品报损", "添加商品报溢", "录入库存盘点", "盘点时修正库存", "库存调拨查询", "报损报溢查询",
                      "库存报警", "拆分商品", "捆绑商品", "库存综合查询", "有效期查询", "库存分布情况", "进销存变动情况", "商品变动情况",
                      "库存综合查询显示成本价"}},
        {"钱流管理", {"费用支出操作", "其它收入操作", "现金银行操作", "经营情况表查询", "修改费用支出", "删除费用支出", "修改其它收入",
                      "删除其它收入", "修改出入款", "删除出入款"}},
        {"其它操作", {"经营历程查询", "红冲单据", "库存状况查询", "导出、打印库存信息", "调整商品均价", "营业报表查询", "导出、打印营业报表",
                      "销售排行查询", "设置表格显示列", "会员交费统计", "会员消费统计", "商品调价", "账套管理"}},
        {"会员管理", {"会员类型设置", "会员积分方案", "增加会员", "修改会员", "删除会员", "导入导出打印会员", "会员储值管理", "会员积分管理",
                      "会员换卡", "会员销售跟踪分析", "会员消费统计"}},
    };
    return g;
}
const Group &counterGroup()
{
    static const Group g = {"操作权限", {"修改单价", "修改折扣率", "改变销售方式", "选择仓库", "小票设置", "结帐时输入优惠金额", "补打小票",
                                         "查看当班销售", "操作员交班"}};
    return g;
}

constexpr int GroupMark = Qt::UserRole + 1;

void addGroup(QTreeWidget *tree, const Group &g)
{
    auto *node = new QTreeWidgetItem(tree, {QString::fromUtf8(g.caption)});
    node->setData(0, GroupMark, true);
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    node->setCheckState(0, Qt::Unchecked);
    for (const QString &i : g.items) {
        auto *child = new QTreeWidgetItem(node, {i});
        child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
        child->setCheckState(0, Qt::Unchecked);
    }
}

// Children follow the string's characters as far as it reaches ("1" checked, anything
// else unchecked); with `all` the children beyond its end are unchecked too.
void loadGroup(QTreeWidgetItem *group, const QString &s, bool all)
{
    for (int i = 0; i < group->childCount(); ++i) {
        if (i >= s.size() && !all) break;
        group->child(i)->setCheckState(0, i < s.size() && s.at(i) == u'1' ? Qt::Checked : Qt::Unchecked);
    }
}

QString buildGroup(const QTreeWidgetItem *group)
{
    QString s;
    for (int i = 0; i < group->childCount(); ++i) s += group->child(i)->checkState(0) == Qt::Checked ? u'1' : u'0';
    return s;
}
}

TF_Set_Use_qx::TF_Set_Use_qx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Set_Use_qx"));
    setWindowTitle(QStringLiteral("操作员授权"));
    resize(460, 520);
    auto *v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    RzCheckTree1 = new QTreeWidget(TabSheet1);
    RzCheckTree1->setObjectName(QStringLiteral("RzCheckTree1"));
    RzCheckTree1->setHeaderHidden(true);
    (new QVBoxLayout(TabSheet1))->addWidget(RzCheckTree1);
    for (const Group &g : backOfficeGroups()) addGroup(RzCheckTree1, g);

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *v2 = new QVBoxLayout(TabSheet2);
    RzCheckTree2 = new QTreeWidget(TabSheet2);
    RzCheckTree2->setObjectName(QStringLiteral("RzCheckTree2"));
    RzCheckTree2->setHeaderHidden(true);
    addGroup(RzCheckTree2, counterGroup());
    RzCheckTree2->expandAll();
    v2->addWidget(RzCheckTree2, 1);
    auto *form = new QFormLayout;
    AdvComboBox1 = new QComboBox(TabSheet2);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvEdit4 = new TMoneyEdit(TabSheet2);
    AdvEdit4->setObjectName(QStringLiteral("AdvEdit4"));
    AdvEdit4->setText(QStringLiteral("0.00"));
    form->addRow(QStringLiteral("前台默认经办人："), AdvComboBox1);
    form->addRow(QStringLiteral("前台最高优惠："), AdvEdit4);
    v2->addLayout(form);
    v2->addWidget(new QLabel(QStringLiteral("该操作员登录后默认显示的经办人；前台结账时最高\r\n可优惠的金额。"), TabSheet2));
    PageControl1->addTab(TabSheet1, QStringLiteral("后台操作权限"));
    PageControl1->addTab(TabSheet2, QStringLiteral("前台操作权限"));
    v->addWidget(PageControl1, 1);

    auto *h = new QHBoxLayout;
    RzMenuButton1 = new QToolButton(this);
    RzMenuButton1->setObjectName(QStringLiteral("RzMenuButton1"));
    RzMenuButton1->setText(QStringLiteral("复制权限"));
    RzMenuButton1->setToolTip(QStringLiteral("复制其它操作员的权限"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    RzMenuButton1->setMenu(PopupMenu1);
    RzMenuButton1->setPopupMode(QToolButton::InstantPopup);
    // room for the caption beside the menu arrow
    RzMenuButton1->setStyleSheet(QStringLiteral("QToolButton { padding-right: 20px; padding-left: 8px; }"));
    RzMenuButton1->setMinimumWidth(RzMenuButton1->fontMetrics().horizontalAdvance(RzMenuButton1->text()) + 40);
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    h->addWidget(RzMenuButton1);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &TF_Set_Use_qx::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    AdvComboBox1->addItem(QStringLiteral("无"));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select Personnel_Name from PersonnelBasic where Personnel_Stop=0"));
    q.OpenQuery();
    for (; !q.Eof(); q.Next()) AdvComboBox1->addItem(q.Fields(0).AsString());
    AdvComboBox1->setCurrentIndex(0);
}

void TF_Set_Use_qx::LoadOperator(const QString &id)
{
    UserId = id;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select U_Name,U_Ht,U_Qt from Users where id=:v0"));
    q.setParam(0, id);
    q.OpenQuery();
    if (q.IsEmpty()) return;
    PageControl1->setTabVisible(0, q.Fields(1).AsBoolean());
    PageControl1->setTabVisible(1, q.Fields(2).AsBoolean());
    setWindowTitle(QStringLiteral("[") + q.Fields(0).AsString() + QStringLiteral("]的权限"));
    LoadTrees(Operators::LoadRights(id));
    const Operators::CounterSettings c = Operators::LoadCounterSettings(id);
    const int staff = c.mryg.isEmpty() ? -1 : AdvComboBox1->findText(c.mryg);
    AdvComboBox1->setCurrentIndex(staff > 0 ? staff : 0);
    AdvEdit4->setValue(c.yhje);

    TMyADOQuery others;
    others.SQL.Add(QStringLiteral("select U_Name,id from Users where id<>:v0 order by id"));
    others.setParam(0, id);
    others.OpenQuery();
    for (; !others.Eof(); others.Next()) {
        const QString otherId = others.Fields(1).AsString();
        QAction *a = PopupMenu1->addAction(QStringLiteral("操作员：[") + others.Fields(0).AsString() + QStringLiteral("]"));
        a->setData(otherId);
        connect(a, &QAction::triggered, this, [this, otherId] { AddMenuClick(otherId); });
    }
}

void TF_Set_Use_qx::LoadTrees(const Operators::RightsStrings &r)
{
    for (int k = 1; k <= 7 && k <= RzCheckTree1->topLevelItemCount(); ++k)
        loadGroup(RzCheckTree1->topLevelItem(k - 1), r[size_t(k)], true);
    // the counter string is at most nine characters; children beyond it keep their state
    loadGroup(RzCheckTree2->topLevelItem(0), r[0], false);
}

Operators::RightsStrings TF_Set_Use_qx::BuildStrings() const
{
    Operators::RightsStrings r;
    for (int k = 1; k <= 7; ++k) r[size_t(k)] = buildGroup(RzCheckTree1->topLevelItem(k - 1));
    r[0] = buildGroup(RzCheckTree2->topLevelItem(0));
    return r;
}

void TF_Set_Use_qx::AddMenuClick(const QString &id) { LoadTrees(Operators::LoadRights(id)); }

void TF_Set_Use_qx::Button1Click()
{
    const bool counter = PageControl1->isTabVisible(1);
    Operators::CounterSettings c;
    c.mryg = AdvComboBox1->currentIndex() <= 0 ? QString() : AdvComboBox1->currentText();
    c.yhje = AdvEdit4->value();
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        Operators::SaveRights(UserId, BuildStrings(), counter, c);
    })) return;
    accept();
}

void TF_Set_Use_qx::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
