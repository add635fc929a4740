#include "backoffice/members/memberpanels.h"
#include "backoffice/members/engine/memberstore.h"
#include "backoffice/members/p_integral_add.h"
#include "backoffice/members/p_m_money.h"
#include "backoffice/members/p_m_typebasic.h"
#include "core/admin/rights.h"
#include "core/base/datetext.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include "core/platform/cardreading.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kAllTypes = QStringLiteral("所有类型");

QList<KvGridColumn> memberColumns(bool full)
{
    using C = KvGridColumn;
    QList<C> c{C(QStringLiteral("M_ID"), QStringLiteral("会员编号"), C::Text, 100),
               C(QStringLiteral("M_Name"), QStringLiteral("会员姓名"), C::Text, 90),
               C(QStringLiteral("M_Type"), QStringLiteral("会员类型"), C::Text, 80),
               C(QStringLiteral("M_Integral"), QStringLiteral("会员积分"), C::Integer, 70),
               C(QStringLiteral("M_Money"), QStringLiteral("卡内金额"), C::Money, 90).withSum(),
               C(QStringLiteral("M_Consume"), QStringLiteral("累计消费"), C::Money, 90).withSum()};
    if (full)
        c << C(QStringLiteral("M_State"), QStringLiteral("会员状态"), C::Check, 60)
          << C(QStringLiteral("Add_RQ"), QStringLiteral("加入日期"), C::Text, 90)
          << C(QStringLiteral("M_Sex"), QStringLiteral("性别"), C::Text, 40)
          << C(QStringLiteral("M_Birthday"), QStringLiteral("会员生日"), C::Text, 70)
          << C(QStringLiteral("End_Data"), QStringLiteral("到期日期"), C::Text, 90);
    c << C(QStringLiteral("M_Tel"), QStringLiteral("联系电话"), C::Text, 100)
      << C(QStringLiteral("M_Credentials"), QStringLiteral("证件号码"), C::Text, 120)
      << C(QStringLiteral("M_Address"), QStringLiteral("联系地址"), C::Text, 160)
      << C(QStringLiteral("M_Bz"), QStringLiteral("备注"), C::Text, 120);
    return c;
}
}

TMemberListPanel::TMemberListPanel(bool full, QWidget *parent) : QWidget(parent), m_full(full)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("查询条件："), this));
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setPlaceholderText(QStringLiteral("会员编号、姓名、简码或电话"));
    AdvEdit1->setMaximumWidth(220);
    h->addWidget(AdvEdit1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(110);
    h->addWidget(ComboBox1);
    CheckBox1 = new QCheckBox(QStringLiteral("显示禁用会员"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setVisible(full);
    h->addWidget(CheckBox1);
    Button7 = new QPushButton(QStringLiteral("查询"), this);
    Button7->setObjectName(QStringLiteral("Button7"));
    h->addWidget(Button7);
    h->addStretch();
    v->addLayout(h);
    DBGridEh1 = new TKvGrid(this, QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(memberColumns(full));
    v->addWidget(DBGridEh1, 1);
    reloadTypes();
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TMemberListPanel::Query);
    connect(Button7, &QPushButton::clicked, this, &TMemberListPanel::Query);
    connect(ComboBox1, &QComboBox::activated, this, &TMemberListPanel::Query);
    connect(CheckBox1, &QCheckBox::clicked, this, &TMemberListPanel::Query);
}

void TMemberListPanel::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // typing goes into the search from the start
    if (!m_shown) AdvEdit1->setFocus();
    m_shown = true;
}

void TMemberListPanel::reloadTypes()
{
    const QString chosen = ComboBox1->currentText();
    ComboBox1->clear();
    ComboBox1->addItem(kAllTypes);
    ComboBox1->addItems(MemberTypes::names());
    const int i = ComboBox1->findText(chosen);
    ComboBox1->setCurrentIndex(i < 0 ? 0 : i);
}

void TMemberListPanel::Query()
{
    WaitCursor wait;
    Members::ListFilter f;
    f.text = AdvEdit1->text();
    f.type = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    f.withDisabled = m_full && CheckBox1->isChecked();
    DBGridEh1->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) {
        Members::Store().OpenListPage(q, f, after, limit);
    }, QStringLiteral("M_ID"));
}

void TMemberListPanel::requery(const QString &id, bool last)
{
    Query();
    TKvGridModel *m = DBGridEh1->model();
    if (last) {
        m->fetchAll();
        if (DBGridEh1->rowCount() > 0) DBGridEh1->setCurrentRow(DBGridEh1->sourceRow(DBGridEh1->rowCount() - 1));
        return;
    }
    if (id.isEmpty()) return;
    while (!DBGridEh1->locate(QStringLiteral("M_ID"), id) && m->canFetchMore()) m->fetchMore();
}

bool TMemberListPanel::current(MemberRow *row) const
{
    if (DBGridEh1->currentRow() < 0) return false;
    auto v = [this](const char *f) { return DBGridEh1->currentValue(QLatin1String(f)); };
    row->id = v("M_ID").toString();
    row->name = v("M_Name").toString();
    row->type = v("M_Type").toString();
    row->tel = v("M_Tel").toString();
    row->points = v("M_Integral").toInt();
    row->money = Currency::fromVariant(v("M_Money"));
    row->consume = Currency::fromVariant(v("M_Consume"));
    return true;
}

TJournalPanel::TJournalPanel(Kind kind, bool weekFromMonday, const QString &printTitle, bool printPeriod, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_weekFromMonday(weekFromMonday), m_title(printTitle), m_period(printPeriod)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    auto *h = new QHBoxLayout;
    const QDate today = DateText::currentDateTime().date();
    DateTimePicker1 = new QDateEdit(today, this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(today, this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    AdvEdit2 = new QLineEdit(this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setPlaceholderText(QStringLiteral("会员编号、姓名或简码"));
    AdvEdit2->setMaximumWidth(200);
    Button1 = new QPushButton(QStringLiteral("查询"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("更多查询"));
    SpeedButton1->setPopupMode(QToolButton::InstantPopup);
    auto *presets = new QMenu(SpeedButton1);
    const QStringList names{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
                            QStringLiteral("本月"), QStringLiteral("本年"), QStringLiteral("所有")};
    for (int i = 0; i < names.size(); ++i) presets->addAction(names[i], this, [this, i] { SetPreset(i); });
    SpeedButton1->setMenu(presets);
    Button2 = new QPushButton(QStringLiteral("导出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("打印"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    h->addWidget(new QLabel(QStringLiteral("日期："), this));
    h->addWidget(DateTimePicker1);
    h->addWidget(new QLabel(QStringLiteral("至"), this));
    h->addWidget(DateTimePicker2);
    h->addWidget(AdvEdit2);
    h->addWidget(Button1);
    h->addWidget(SpeedButton1);
    h->addWidget(Button2);
    h->addWidget(Button3);
    h->addStretch();
    v->addLayout(h);
    DBGridEh2 = new TKvGrid(this, kind == Money ? QStringLiteral("DBGridEh2") : QStringLiteral("DBGridEh3"));
    using C = KvGridColumn;
    if (kind == Money)
        DBGridEh2->setColumns({C(QStringLiteral("M_ID"), QStringLiteral("会员编号"), C::Text, 100),
                               C(QStringLiteral("M_Name"), QStringLiteral("会员姓名"), C::Text, 90),
                               C(QStringLiteral("M_DataTime"), QStringLiteral("交费日期"), C::Text, 140),
                               C(QStringLiteral("M_M_Money"), QStringLiteral("交费金额"), C::Money, 90).withSum(),
                               C(QStringLiteral("M_Yh_Money"), QStringLiteral("优惠金额"), C::Money, 90).withSum(),
                               C(QStringLiteral("zje"), QStringLiteral("实际存入"), C::Money, 90).withSum(),
                               C(QStringLiteral("Settlement"), QStringLiteral("收款账户"), C::Text, 90),
                               C(QStringLiteral("U_Name"), QStringLiteral("操作员"), C::Text, 70),
                               C(QStringLiteral("M_M_bz"), QStringLiteral("备注"), C::Text, 160)});
    else
        DBGridEh2->setColumns({C(QStringLiteral("M_ID"), QStringLiteral("会员编号"), C::Text, 100),
                               C(QStringLiteral("M_Name"), QStringLiteral("会员姓名"), C::Text, 90),
                               C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140),
                               C(QStringLiteral("Integral"), QStringLiteral("积分变动"), C::Money, 90).withSum().withDecimals(0),
                               C(QStringLiteral("U_Name"), QStringLiteral("操作员"), C::Text, 70),
                               C(QStringLiteral("Integral_bz"), QStringLiteral("备注"), C::Text, 180)});
    v->addWidget(DBGridEh2, 1);
    connect(Button1, &QPushButton::clicked, this, &TJournalPanel::Query);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TJournalPanel::Query);
    connect(Button2, &QPushButton::clicked, this, &TJournalPanel::Export);
    connect(Button3, &QPushButton::clicked, this, &TJournalPanel::Print);
}

void TJournalPanel::Query()
{
    WaitCursor wait;
    TMyADOQuery q;
    Members::Store store;
    if (m_kind == Money) store.OpenMoneyJournal(q, DateTimePicker1->date(), DateTimePicker2->date(), AdvEdit2->text());
    else store.OpenPointsJournal(q, DateTimePicker1->date(), DateTimePicker2->date(), AdvEdit2->text());
    DBGridEh2->model()->load(q);
}

void TJournalPanel::SetPreset(int preset)
{
    const QDate today = DateText::currentDateTime().date();
    DateText::Range r = DateText::quickRange(preset, today);
    if (preset == 2 && !m_weekFromMonday) r.from = today.addDays(-6);
    DateTimePicker1->setDate(r.from);
    DateTimePicker2->setDate(r.to);
    Query();
}

void TJournalPanel::Export()
{
    if (DBGridEh2->rowCount() == 0) return;
    GridIO::Export(*DBGridEh2, this);
}

void TJournalPanel::Print()
{
    if (DBGridEh2->rowCount() == 0) return;
    QStringList lines;
    if (m_period)
        lines << QStringLiteral("查询时间：%1至%2").arg(DateText::date(DateTimePicker1->date()), DateText::date(DateTimePicker2->date()));
    GridIO::PrintPreview(*DBGridEh2, m_title, this, lines);
}

namespace MemberActions {

bool TopUp(QWidget *parent, TMemberListPanel *list)
{
    if (!Rights::Check(Rights::Member, 7, parent)) return false;
    MemberRow m;
    if (!list->current(&m)) return false;
    TF_M_Money d(parent);
    d.setMember(m.id, m.name, m.type, m.money, m.tel);
    if (Modal::exec(&d) != QDialog::Accepted) return false;
    list->requery(m.id);
    return true;
}

bool Points(QWidget *parent, TMemberListPanel *list, bool deduct)
{
    if (!Rights::Check(Rights::Member, 8, parent)) return false;
    MemberRow m;
    if (!list->current(&m)) return false;
    std::unique_ptr<TIntegralDialog> d;
    if (deduct) d = std::make_unique<TF_Integral_Dec>(parent);
    else d = std::make_unique<TF_Integral_Add>(parent);
    d->setMember(m.id, m.name, m.consume.format(2), m.points);
    if (Modal::exec(d.get()) != QDialog::Accepted) return false;
    list->requery(m.id);
    return true;
}

void Export(QWidget *parent, TMemberListPanel *list)
{
    if (!Rights::Check(Rights::Member, 6, parent)) return;
    if (list->grid()->rowCount() == 0) return;
    list->grid()->model()->fetchAll();
    GridIO::Export(*list->grid(), parent);
}

void Print(QWidget *parent, TMemberListPanel *list)
{
    if (!Rights::Check(Rights::Member, 6, parent)) return;
    list->grid()->model()->fetchAll();
    GridIO::PrintPreview(*list->grid(), QStringLiteral("会员信息"), parent);
}

void ReadCard(QLineEdit *search, const std::function<void()> &query)
{
    QString no;
    if (!CardReading::Read_IC(&no)) return;
    search->setText(no);
    query();
}
}
