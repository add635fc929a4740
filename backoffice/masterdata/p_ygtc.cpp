#include "backoffice/masterdata/p_ygtc.h"
#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/rmohelper.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/saveexitrow.h"
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_ygtc)

namespace {
const char *const ModeCaptions[5] = {"该员不参与提成", "按商品销售提成", "按销售额分等级百分比提成", "按销售利润百分比提成",
                                     "按销售额分等级固定金额提成"};
// Page of each mode in the page control (pages "1" to "4" are modes 1 to 4, "5" is mode 0).
int pageOf(int mode) { return mode == 0 ? 4 : mode - 1; }
constexpr int ValueRole = Qt::UserRole;

QString money(Currency c) { return c.format(2); }
}

TF_ygtc::TF_ygtc(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ygtc"));
    setWindowTitle(QStringLiteral("员工提成设置"));
    auto *v = new QVBoxLayout(this);
    auto *info = new QGroupBox(QStringLiteral("员工信息"), this);
    auto *ih = new QHBoxLayout(info);
    auto label = [this, ih](const char *caption, const char *name) {
        ih->addWidget(new QLabel(QString::fromUtf8(caption), this));
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        ih->addWidget(l, 1);
        return l;
    };
    Label2 = label("员工编号：", "Label2");
    Label4 = label("员工姓名：", "Label4");
    Label6 = label("所在部门：", "Label6");
    v->addWidget(info);

    auto *modes = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    for (int m : {1, 2, 3, 4, 0}) {
        ModeButtons[m] = new QRadioButton(QString::fromUtf8(ModeCaptions[m]), this);
        ModeButtons[m]->setObjectName(QStringLiteral("RadioButton%1").arg(m == 0 ? 5 : m));
        group->addButton(ModeButtons[m], m);
        modes->addWidget(ModeButtons[m]);
    }
    v->addLayout(modes);
    connect(group, &QButtonGroup::idClicked, this, &TF_ygtc::setMode);

    GroupBox2 = new QGroupBox(this);
    auto *gv = new QVBoxLayout(GroupBox2);
    PageControl1 = new QStackedWidget(GroupBox2);
    gv->addWidget(PageControl1);
    auto *p1 = new QLabel(QStringLiteral("按商品销售提成：按每个商品设置的提成方式计算提成，\n"
                                         "商品的提成方式有：不提成、按销售数量提成、\n"
                                         "按销售金额的百分比提成、按销售利润的百分比提成。\n"
                                         "商品的提成方式在：系统设置-->商品设置-->添加或修改商品中设置"),
                          PageControl1);
    PageControl1->addWidget(p1);
    ListView1 = new QTreeWidget(PageControl1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    PageControl1->addWidget(tierPage(ListView1, QStringLiteral("提成比例(%)")));
    auto *p3 = new QWidget(PageControl1);
    auto *p3h = new QHBoxLayout(p3);
    p3h->addWidget(new QLabel(QStringLiteral("按销售利润的"), p3));
    AdvEdit18 = new TMoneyEdit(p3);
    AdvEdit18->setObjectName(QStringLiteral("AdvEdit18"));
    p3h->addWidget(AdvEdit18);
    p3h->addWidget(new QLabel(QStringLiteral("%提成"), p3));
    p3h->addStretch();
    PageControl1->addWidget(p3);
    ListView2 = new QTreeWidget(PageControl1);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    PageControl1->addWidget(tierPage(ListView2, QStringLiteral("提成金额")));
    PageControl1->addWidget(new QLabel(QStringLiteral("该员工不参与任何提成"), PageControl1));
    v->addWidget(GroupBox2, 1);

    // the tier panel
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pf = new QFormLayout(Panel1);
    AdvEdit1 = new TMoneyEdit(Panel1);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit2 = new TMoneyEdit(Panel1);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit3 = new TMoneyEdit(Panel1);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    pf->addRow(QStringLiteral("等级上限："), AdvEdit1);
    pf->addRow(QStringLiteral("等级下限："), AdvEdit2);
    auto *valueRow = new QWidget(Panel1);
    auto *vh = new QHBoxLayout(valueRow);
    vh->setContentsMargins(0, 0, 0, 0);
    vh->addWidget(AdvEdit3, 1);
    Label11 = new QLabel(QStringLiteral("%"), valueRow);
    vh->addWidget(Label11);
    Label10 = new QLabel(QStringLiteral("提成比例："), Panel1);
    pf->addRow(Label10, valueRow);
    auto *ph = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("保存"), Panel1);
    ok->setObjectName(QStringLiteral("Button3"));
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("取消"), Panel1);
    cancel->setObjectName(QStringLiteral("Button4"));
    cancel->setAutoDefault(false);
    ph->addStretch();
    ph->addWidget(ok);
    ph->addWidget(cancel);
    pf->addRow(ph);
    connect(ok, &QPushButton::clicked, this, &TF_ygtc::SaveTier);
    connect(cancel, &QPushButton::clicked, this, &TF_ygtc::CancelTier);
    v->addWidget(Panel1);
    Panel1->hide();
    EnterMovesOn *enter = EnterMovesOn::install(Panel1);
    enter->setAction(AdvEdit3, [this] { SaveTier(); });

    const SaveExitRow row = SaveExitRow::add(this, v, [this] { Button1Click(); });
    Button1 = row.save;
    Button2 = row.exit;
    setMode(0);
    resize(640, 420);
}

QWidget *TF_ygtc::tierPage(QTreeWidget *list, const QString &valueTitle)
{
    auto *page = new QWidget(PageControl1);
    auto *h = new QHBoxLayout(page);
    list->setParent(page);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("等级上限"), QStringLiteral("等级下限"), valueTitle, QStringLiteral("提成说明")});
    h->addWidget(list, 1);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { EditTier(); });
    auto *bv = new QVBoxLayout;
    for (auto [text, slot] : {std::pair{"添加", &TF_ygtc::AddTier}, std::pair{"修改", &TF_ygtc::EditTier},
                              std::pair{"删除", &TF_ygtc::DeleteTier}}) {
        auto *b = new QPushButton(QString::fromUtf8(text), page);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bv->addWidget(b);
    }
    bv->addStretch();
    h->addLayout(bv);
    return page;
}

int TF_ygtc::mode() const
{
    for (int m = 0; m < 5; ++m)
        if (ModeButtons[m]->isChecked()) return m;
    return 0;
}

void TF_ygtc::setMode(int m)
{
    if (m < 0 || m > 4) m = 0;
    ModeButtons[m]->setChecked(true);
    PageControl1->setCurrentIndex(pageOf(m));
    if (m != 0) GroupBox2->setTitle(ModeButtons[m]->text());
    Panel1->hide();
}

void TF_ygtc::LoadStaff(const StaffRow &row)
{
    m_id = row.id;
    m_name = row.name;
    Label2->setText(row.id);
    Label4->setText(row.name);
    Label6->setText(row.section);
    ListView1->clear();
    ListView2->clear();
    Commission::Scheme s;
    FormGuard::run(this, [&] {
        s = Commission::Load(row.id);
    });
    setMode(s.mode);
    QTreeWidget *list = s.mode == Commission::TieredPercent ? ListView1 : s.mode == Commission::TieredFixed ? ListView2 : nullptr;
    if (list)
        for (const Commission::Tier &t : s.tiers) {
            auto *item = new QTreeWidgetItem(list, {money(t.start), money(t.end), money(t.value), t.remark});
            item->setData(0, ValueRole, QVariant::fromValue(t.start.raw()));
            item->setData(1, ValueRole, QVariant::fromValue(t.end.raw()));
            item->setData(2, ValueRole, QVariant::fromValue(t.value.raw()));
        }
    AdvEdit18->setValue(s.mode == Commission::ProfitPercent ? s.profitPercent : Currency());
}

QTreeWidget *TF_ygtc::currentList() const
{
    const int m = mode();
    return m == Commission::TieredPercent ? ListView1 : m == Commission::TieredFixed ? ListView2 : nullptr;
}

void TF_ygtc::AddTier()
{
    if (!currentList()) return;
    for (TMoneyEdit *e : {AdvEdit1, AdvEdit2, AdvEdit3}) e->setValue(Currency());
    const bool percent = mode() == Commission::TieredPercent;
    Label10->setText(percent ? QStringLiteral("提成比例：") : QStringLiteral("提成金额："));
    Label11->setText(percent ? QStringLiteral("%") : QStringLiteral("元"));
    m_newTier = true;
    Panel1->show();
    AdvEdit1->setFocus();
}

void TF_ygtc::EditTier()
{
    QTreeWidget *list = currentList();
    QTreeWidgetItem *item = list ? list->currentItem() : nullptr;
    if (!item) return;
    AdvEdit1->setValue(Currency::fromRaw(item->data(0, ValueRole).toLongLong()));
    AdvEdit2->setValue(Currency::fromRaw(item->data(1, ValueRole).toLongLong()));
    AdvEdit3->setValue(Currency::fromRaw(item->data(2, ValueRole).toLongLong()));
    const bool percent = mode() == Commission::TieredPercent;
    Label10->setText(percent ? QStringLiteral("提成比例：") : QStringLiteral("提成金额："));
    Label11->setText(percent ? QStringLiteral("%") : QStringLiteral("元"));
    m_newTier = false;
    Panel1->show();
    AdvEdit1->setFocus();
}

void TF_ygtc::DeleteTier()
{
    QTreeWidget *list = currentList();
    if (list && list->currentItem()) delete list->currentItem();
}

void TF_ygtc::SaveTier()
{
    QTreeWidget *list = currentList();
    if (!list) return;
    for (TMoneyEdit *e : {AdvEdit1, AdvEdit2, AdvEdit3})
        if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("0.00"));
    const Currency start = AdvEdit1->value(), end = AdvEdit2->value(), value = AdvEdit3->value();
    if (!Commission::TierRangeAccepted(start, end)) {
        Msg::information(QStringLiteral("等级上限不能大于等级下限！"));
        AdvEdit1->setFocus();
        return;
    }
    QTreeWidgetItem *item = m_newTier ? nullptr : list->currentItem();
    if (!item) item = new QTreeWidgetItem(list);
    const QStringList texts = {AdvEdit1->text(), AdvEdit2->text(), AdvEdit3->text(),
                               Commission::TierRemark(AdvEdit1->text(), AdvEdit2->text(), AdvEdit3->text(),
                                                      list == ListView1)};
    for (int c = 0; c < 4; ++c) item->setText(c, texts[c]);
    item->setData(0, ValueRole, QVariant::fromValue(start.raw()));
    item->setData(1, ValueRole, QVariant::fromValue(end.raw()));
    item->setData(2, ValueRole, QVariant::fromValue(value.raw()));
    Panel1->hide();
}

void TF_ygtc::CancelTier() { Panel1->hide(); }

Commission::Scheme TF_ygtc::scheme() const
{
    Commission::Scheme s;
    s.mode = mode();
    s.profitPercent = AdvEdit18->value();
    if (QTreeWidget *list = currentList())
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = list->topLevelItem(i);
            s.tiers << Commission::Tier{Currency::fromRaw(it->data(0, ValueRole).toLongLong()),
                                        Currency::fromRaw(it->data(1, ValueRole).toLongLong()),
                                        Currency::fromRaw(it->data(2, ValueRole).toLongLong()), it->text(3)};
        }
    return s;
}

bool TF_ygtc::Button1Click()
{
    TRmoHelper &h = RmoHelper();
    if (!FormGuard::run(this, [&] {
        TransactionGuard tx(h);
        Commission::Save(m_id, m_name, scheme());
        tx.commit();
    }, {.errorCaption = QStringLiteral("保存失败")})) return false;
    accept();
    return true;
}

void TF_ygtc::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
