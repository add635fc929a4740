#include "backoffice/members/pointsscheme.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/engine/memberstore.h"
#include "backoffice/members/p_m_typebasic.h"
#include "backoffice/members/p_splxjf.h"
#include "backoffice/members/p_tssp.h"
#include "core/admin/rights.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_member_jffa)

namespace {
const char *const kWeekdays[7] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
constexpr int kCodeRole = Qt::UserRole + 10;
constexpr int kPointsRole = Qt::UserRole + 11;

QHBoxLayout *line(std::initializer_list<QWidget *> items)
{
    auto *h = new QHBoxLayout;
    for (QWidget *w : items) h->addWidget(w);
    h->addStretch();
    return h;
}
}

TPointsSchemePanel::TPointsSchemePanel(bool guarded, QWidget *parent) : QWidget(parent), m_guarded(guarded)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);

    // how points are earned
    auto *g1 = new QGroupBox(QStringLiteral("积分设置"), this);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    auto *v1 = new QVBoxLayout(g1);
    RadioButton1 = new QRadioButton(QStringLiteral("每消费"), g1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    AdvEdit1 = new TMoneyEdit(g1);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit2 = new TMoneyEdit(g1);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    for (TMoneyEdit *e : {AdvEdit1, AdvEdit2}) e->setMaximumWidth(80);
    v1->addLayout(line({RadioButton1, AdvEdit1, new QLabel(QStringLiteral("元积"), g1), AdvEdit2, new QLabel(QStringLiteral("分"), g1)}));
    RadioButton2 = new QRadioButton(QStringLiteral("根据会员类型积分(双击修改积分规则)"), g1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    v1->addWidget(RadioButton2);
    DBGridEh4 = new TKvGrid(g1, QStringLiteral("DBGridEh4"));
    MemberTypes::setColumns(DBGridEh4);
    DBGridEh4->setFooterVisible(false);
    v1->addWidget(DBGridEh4, 1);
    RadioButton3 = new QRadioButton(QStringLiteral("根据商品类别积分(双击修改积分规则)"), g1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    v1->addWidget(RadioButton3);
    TreeView1 = new QTreeWidget(g1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderLabels({QStringLiteral("类型名称"), QStringLiteral("多少元积一分")});
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    v1->addWidget(TreeView1, 1);
    CheckBox1 = new QCheckBox(QStringLiteral("特价商品不参与积分"), g1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    v1->addWidget(CheckBox1);
    auto *note = new QLabel(QStringLiteral("即是特价商品又是特殊商品的商品也不参与积分。"), g1);
    note->setObjectName(QStringLiteral("Label3"));
    Button1 = new QPushButton(QStringLiteral("保存"), g1);
    Button1->setObjectName(QStringLiteral("Button1"));
    v1->addLayout(line({note, Button1}));
    grid->addWidget(g1, 0, 0, 4, 1);

    // multiplied points
    auto *g2 = new QGroupBox(QStringLiteral("双倍积分"), this);
    g2->setObjectName(QStringLiteral("GroupBox2"));
    auto *v2 = new QVBoxLayout(g2);
    CheckBox2 = new QCheckBox(QStringLiteral("启用双倍积分"), g2);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    v2->addWidget(CheckBox2);
    RadioButton4 = new QRadioButton(QStringLiteral("指定日期"), g2);
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    const QDate today = DateText::currentDateTime().date();
    DateTimePicker1 = new QDateEdit(today, g2);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(today, g2);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    v2->addLayout(line({RadioButton4, DateTimePicker1, new QLabel(QStringLiteral("至"), g2), DateTimePicker2}));
    RadioButton5 = new QRadioButton(QStringLiteral("指定星期"), g2);
    RadioButton5->setObjectName(QStringLiteral("RadioButton5"));
    v2->addWidget(RadioButton5);
    auto *days = new QHBoxLayout;
    // shown Monday first, Sunday last; stored Sunday first
    for (int i : {1, 2, 3, 4, 5, 6, 0}) {
        Weekday[i] = new QCheckBox(QString::fromUtf8(kWeekdays[i]), g2);
        Weekday[i]->setObjectName(QStringLiteral("CheckBox1%1").arg(i + 1));
        days->addWidget(Weekday[i]);
    }
    days->addStretch();
    v2->addLayout(days);
    auto *kind = new QButtonGroup(g2);
    kind->addButton(RadioButton4);
    kind->addButton(RadioButton5);
    CheckBox3 = new QCheckBox(QStringLiteral("会员生日当天成倍积分"), g2);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    v2->addWidget(CheckBox3);
    AdvEdit3 = new QLineEdit(QStringLiteral("2"), g2);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setValidator(new QIntValidator(0, 99, AdvEdit3));
    AdvEdit3->setMaximumWidth(50);
    Button2 = new QPushButton(QStringLiteral("保存"), g2);
    Button2->setObjectName(QStringLiteral("Button2"));
    v2->addLayout(line({new QLabel(QStringLiteral("满足以上条件的会员积"), g2), AdvEdit3, new QLabel(QStringLiteral("倍积分"), g2), Button2}));
    grid->addWidget(g2, 0, 1);

    // points payment
    auto *g3 = new QGroupBox(QStringLiteral("会员积分消费"), this);
    g3->setObjectName(QStringLiteral("GroupBox3"));
    auto *v3 = new QVBoxLayout(g3);
    CheckBox4 = new QCheckBox(guarded ? QStringLiteral("POS端会员使用积分消费") : QStringLiteral("启用POS端会员使用积分消费"), g3);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    AdvEdit4 = new TMoneyEdit(g3);
    AdvEdit4->setObjectName(QStringLiteral("AdvEdit4"));
    AdvEdit4->setMaximumWidth(80);
    Button3 = new QPushButton(QStringLiteral("保存"), g3);
    Button3->setObjectName(QStringLiteral("Button3"));
    v3->addLayout(line({CheckBox4, AdvEdit4, new QLabel(QStringLiteral("积分抵一元"), g3), Button3}));
    grid->addWidget(g3, 1, 1);

    auto *g4 = new QGroupBox(QStringLiteral("特殊商品积分"), this);
    g4->setObjectName(QStringLiteral("GroupBox4"));
    auto *v4 = new QVBoxLayout(g4);
    Button4 = new QPushButton(QStringLiteral("特殊商品积分设置"), g4);
    Button4->setObjectName(QStringLiteral("Button4"));
    v4->addLayout(line({Button4}));
    grid->addWidget(g4, 2, 1);

    auto *g5 = new QGroupBox(QStringLiteral("清除会员信息"), this);
    g5->setObjectName(QStringLiteral("GroupBox5"));
    auto *v5 = new QVBoxLayout(g5);
    CheckBox5 = new QCheckBox(QStringLiteral("清除会员积分"), g5);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    CheckBox6 = new QCheckBox(QStringLiteral("清除会员消费金额"), g5);
    CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
    Button5 = new QPushButton(QStringLiteral("清除"), g5);
    Button5->setObjectName(QStringLiteral("Button5"));
    v5->addLayout(line({CheckBox5, CheckBox6, Button5}));
    grid->addWidget(g5, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);

    connect(Button1, &QPushButton::clicked, this, &TPointsSchemePanel::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TPointsSchemePanel::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TPointsSchemePanel::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TPointsSchemePanel::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TPointsSchemePanel::Button5Click);
    connect(DBGridEh4, &TKvGrid::rowDoubleClicked, this, &TPointsSchemePanel::EditType);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &TPointsSchemePanel::EditClass);
    connect(CheckBox4, &QCheckBox::toggled, AdvEdit4, &QWidget::setEnabled);
    if (guarded) {
        connect(AdvEdit4, &QLineEdit::returnPressed, this, &TPointsSchemePanel::Button3Click);
        for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
            connect(r, &QRadioButton::toggled, this, &TPointsSchemePanel::earningModeChanged);
    }
    Load();
}

void TPointsSchemePanel::Load()
{
    const Members::Scheme s = Members::Store().LoadScheme();
    (s.mode == Codes::PointsMode::ByAmount ? RadioButton1 : s.mode == Codes::PointsMode::ByGoodsClass ? RadioButton3 : RadioButton2)
        ->setChecked(true);
    AdvEdit1->setValue(s.amount);
    AdvEdit2->setValue(s.points);
    CheckBox1->setChecked(s.specialPriceExcluded);
    CheckBox2->setChecked(s.doubleMode != 0);
    RadioButton4->setChecked(s.doubleMode != Codes::DoublePoints::Weekdays);
    RadioButton5->setChecked(s.doubleMode == Codes::DoublePoints::Weekdays);
    const QDate today = DateText::currentDateTime().date();
    const QDate from = DateText::parseDate(s.from), to = DateText::parseDate(s.to);
    DateTimePicker1->setDate(s.doubleMode == Codes::DoublePoints::DateRange && from.isValid() ? from : today);
    DateTimePicker2->setDate(s.doubleMode == Codes::DoublePoints::DateRange && to.isValid() ? to : today);
    for (int i = 0; i < 7; ++i) Weekday[i]->setChecked(s.doubleMode == Codes::DoublePoints::Weekdays && s.weekdays.mid(i, 1) == u"1");
    CheckBox3->setChecked(s.birthday);
    AdvEdit3->setText(QString::number(s.multiplier));
    CheckBox4->setChecked(!s.pointsPerYuan.isZero());
    AdvEdit4->setValue(s.pointsPerYuan);
    AdvEdit4->setEnabled(CheckBox4->isChecked());
    MemberTypes::load(DBGridEh4);
    loadClasses();
    earningModeChanged();
}

void TPointsSchemePanel::earningModeChanged()
{
    if (!m_guarded) return;
    AdvEdit1->setEnabled(RadioButton1->isChecked());
    AdvEdit2->setEnabled(RadioButton1->isChecked());
}

void TPointsSchemePanel::loadClasses()
{
    TreeView1->clear();
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select Father_Num,Child_Num,NoteName,coalesce(jf,0) from Part_Class order by id"));
    q.OpenQuery();
    QMultiHash<QString, std::tuple<QString, QString, int>> children;
    QStringList order;
    for (; !q.Eof(); q.Next()) {
        children.insert(q.Fields(0).AsString().trimmed(),
                        {q.Fields(1).AsString().trimmed(), q.Fields(2).AsString().trimmed(), q.Fields(3).AsInteger()});
    }
    std::function<void(const QString &, QTreeWidgetItem *)> add = [&](const QString &father, QTreeWidgetItem *parent) {
        QList<std::tuple<QString, QString, int>> rows = children.values(father);
        std::reverse(rows.begin(), rows.end()); // QMultiHash keeps the latest first
        for (const auto &[code, name, jf] : rows) {
            auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
            item->setText(0, name);
            item->setText(1, Currency::fromInt(jf).format(2));
            item->setData(0, kCodeRole, code);
            item->setData(0, kPointsRole, jf);
            if (code != father) add(code, item);
        }
    };
    add(QStringLiteral("0"), nullptr);
    if (TreeView1->topLevelItemCount() > 0) TreeView1->expandItem(TreeView1->topLevelItem(0));
}

bool TPointsSchemePanel::allowed() { return !m_guarded || Rights::Check(Rights::Member, 2, this); }

void TPointsSchemePanel::Button1Click()
{
    if (!allowed()) return;
    const int mode = RadioButton1->isChecked() ? Codes::PointsMode::ByAmount
                     : RadioButton3->isChecked() ? Codes::PointsMode::ByGoodsClass
                                                 : Codes::PointsMode::ByMemberType;
    Members::Store().SaveEarning(mode, AdvEdit1->value(), AdvEdit2->value(), CheckBox1->isChecked());
    Msg::information(QStringLiteral("保存完成！"));
}

void TPointsSchemePanel::Button2Click()
{
    if (!allowed()) return;
    const int mode = !CheckBox2->isChecked() ? 0 : RadioButton5->isChecked() ? Codes::DoublePoints::Weekdays : Codes::DoublePoints::DateRange;
    QString mask;
    for (int i = 0; i < 7; ++i) mask += Weekday[i]->isChecked() ? u'1' : u'0';
    Members::Store().SaveDoublePoints(mode, DateText::date(DateTimePicker1->date()), DateText::date(DateTimePicker2->date()), mask,
                                      CheckBox3->isChecked(), AdvEdit3->text().toInt());
    Msg::information(QStringLiteral("保存完成！"));
}

void TPointsSchemePanel::Button3Click()
{
    if (!allowed()) return;
    Members::Store().SavePointsPayment(CheckBox4->isChecked() ? AdvEdit4->value() : Currency());
    Msg::information(QStringLiteral("保存完成！"));
}

void TPointsSchemePanel::Button4Click()
{
    if (!allowed()) return;
    TF_tssp d(this);
    Modal::exec(&d);
}

void TPointsSchemePanel::Button5Click()
{
    if (Globals::CurrentUserName != Rights::AdminName) {
        Msg::information(QStringLiteral("该功能只能admin用户操作！"));
        return;
    }
    if (!Msg::question(QStringLiteral("确定要执行该功能吗?"))) return;
    if (!FormGuard::run(this, [&] {
        Members::Store().ClearAll(CheckBox5->isChecked(), CheckBox6->isChecked());
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    Msg::information(QStringLiteral("清除完成！"));
}

void TPointsSchemePanel::EditType()
{
    if (!allowed()) return;
    if (MemberTypes::edit(this, DBGridEh4).isEmpty()) return;
    MemberTypes::load(DBGridEh4);
    emit typesChanged();
}

void TPointsSchemePanel::EditClass(QTreeWidgetItem *node)
{
    if (!node || !allowed()) return;
    TF_splxjf d(this);
    d.setClass(node->data(0, kCodeRole).toString(), node->text(0), node->data(0, kPointsRole).toInt());
    if (Modal::exec(&d) != QDialog::Accepted) return;
    auto show = [&](QTreeWidgetItem *item) {
        item->setData(0, kPointsRole, d.savedAmount());
        item->setText(1, Currency::fromInt(d.savedAmount()).format(2));
    };
    show(node);
    if (d.withChildren())
        for (int i = 0; i < node->childCount(); ++i) show(node->child(i));
}

TF_member_jffa::TF_member_jffa(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_member_jffa"));
    setCaption(QStringLiteral("积分方案设置"));
    auto *v = new QVBoxLayout(this);
    m_panel = new TPointsSchemePanel(false, this);
    v->addWidget(m_panel, 1);
    Button6 = new QPushButton(QStringLiteral("退出"), this);
    Button6->setObjectName(QStringLiteral("Button6"));
    v->addLayout(line({Button6}));
    connect(Button6, &QPushButton::clicked, this, &TKvForm::closeForm);
}
