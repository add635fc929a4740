#include "backoffice/service/p_wx_cx.h"
#include "backoffice/service/engine/repairqueries.h"
#include "core/base/datetext.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/reportui/documentprinter.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_wx_cx)

namespace {
const QString Titles[4] = {QStringLiteral("维修单查询"), QStringLiteral("维修项目查询"), QStringLiteral("维修用料查询"),
                           QStringLiteral("维修员工业绩")};
using C = KvGridColumn;
C first(const char *field, const char *title, int w) { return C(QLatin1String(field), QString::fromUtf8(title), C::Text, w).withFooter(C::FooterText, QStringLiteral("记录数：")); }
C count(const char *field, const char *title, int w) { return C(QLatin1String(field), QString::fromUtf8(title), C::Text, w).withFooter(C::FooterCount); }
C text(const char *field, const char *title, int w) { return C(QLatin1String(field), QString::fromUtf8(title), C::Text, w); }
C money(const char *field, const char *title, int w) { return C(QLatin1String(field), QString::fromUtf8(title), C::Money, w); }
C sum(const char *field, const char *title, C::Kind k = C::Money, int w = 80) { return C(QLatin1String(field), QString::fromUtf8(title), k, w).withFooter(C::FooterSum); }

QLineEdit *edit(const char *name, const QString &hint = {})
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setToolTip(hint);
    e->setMinimumWidth(90);
    return e;
}
QComboBox *names(const char *name, const QStringList &items, const QString &hint = {})
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setCurrentText(QString());
    c->setToolTip(hint);
    c->setMinimumContentsLength(8);
    return c;
}
QString day(const QDateEdit *d) { return d->date().toString(QStringLiteral("yyyy-MM-dd")); }
// The chosen entry of a list whose entry 0 means "all"; empty for all.
QString chosen(const QComboBox *c) { return c->currentIndex() > 0 ? c->currentText() : QString(); }
} // namespace

TF_wx_cx::TF_wx_cx(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_wx_cx"));
    setCaption(QStringLiteral("维修查询"));
    setDateMode(NoDates);
    if (auto *band = findChild<QWidget *>(QStringLiteral("Panel1"))) band->hide(); // each page has its own
    buildPages();
    setActivePage(0);
    BitBtn1Click();
}

void TF_wx_cx::buildPages()
{
    const RepairQueries::Lists lists = RepairQueries::lists();
    const QString any = QStringLiteral("所有员工");
    AdvComboBox1 = choiceList("AdvComboBox1", any, lists.handlers);
    AdvComboBox5 = names("AdvComboBox5", lists.customers);
    AdvEdit1 = edit("AdvEdit1");
    AdvEdit2 = edit("AdvEdit2");
    AdvComboBox6 = choiceList("AdvComboBox6", QStringLiteral("所有类型"), lists.carTypes);
    CheckBox1 = new QCheckBox(QStringLiteral("显示所有欠款单据"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    AdvComboBox2 = choiceList("AdvComboBox2", any, lists.technicians);
    AdvComboBox7 = choiceList("AdvComboBox7", QStringLiteral("所有类型"), lists.carTypes);
    AdvComboBox8 = names("AdvComboBox8", lists.customers, QStringLiteral("可以输入客户编号、名称、名称简码进行查询"));
    AdvEdit3 = edit("AdvEdit3");
    AdvEdit4 = edit("AdvEdit4");
    AdvEdit5 = edit("AdvEdit5", QStringLiteral("可以输入维修项目编码、名称、名称简码查询"));
    AdvComboBox3 = choiceList("AdvComboBox3", any, lists.handlers);
    AdvComboBox9 = choiceList("AdvComboBox9", QStringLiteral("所有类型"), lists.carTypes);
    AdvComboBox10 = names("AdvComboBox10", lists.customers, QStringLiteral("可以输入客户编号、名称、名称简码进行查询"));
    AdvEdit6 = edit("AdvEdit6");
    AdvEdit7 = edit("AdvEdit7");
    AdvEdit8 = edit("AdvEdit8", QStringLiteral("可以输入配件编码、名称、名称简码查询"));
    AdvComboBox4 = choiceList("AdvComboBox4", any, lists.technicians);

    TKvGrid *g1 = addResultPage(Titles[0]);
    DBGridEh2 = addResultPage(Titles[1], QStringLiteral("DBGridEh2"));
    DBGridEh3 = addResultPage(Titles[2], QStringLiteral("DBGridEh3"));
    DBGridEh4 = addResultPage(Titles[3], QStringLiteral("DBGridEh4"));
    g1->setColumns({first("id", "单据号", 150), count("Date_Time", "维修日期", 140), text("C_Name", "客户名称", 110),
                    text("W_Name", "仓库名称", 80).hidden(), text("Personnel_Name", "经办人", 70), text("CarNO", "车牌号码", 90),
                    text("CType", "品牌车型", 90), sum("PJ_JE", "配件费用").hidden(), sum("WX_JE", "维修费用").hidden(),
                    sum("Other_je", "其它费用").hidden(), sum("YS_je", "应收金额"), sum("SS_je", "实收金额"), sum("YH_je", "优惠金额"),
                    sum("qk", "欠款金额"), sum("lr", "本单利润"), text("Settlement", "付款方式", 70), text("InvoiceNO", "发票号", 80),
                    text("BZ", "备注", 120)});
    DBGridEh2->setColumns({first("id", "单据号", 150), count("Date_Time", "维修日期", 140), text("DW_Name", "客户名称", 110),
                           text("P_ID", "项目编码", 80).hidden(), text("R_Name", "维修项目名称", 130),
                           sum("sl", "标准工时", C::Quantity), sum("ze", "工时费"), text("Personnel_Name_wx", "主修人", 70),
                           text("CarNO", "车牌号码", 90), text("CType", "品牌车型", 90)});
    DBGridEh3->setColumns({first("id", "单据号", 150), count("Date_Time", "维修日期", 140), text("DW_Name", "客户名称", 110),
                           text("W_Name", "仓库名称", 80).hidden(), text("P_ID", "配件编码", 90), text("P_Name", "配件名称", 130),
                           text("P_Unit", "单位", 50), money("dj", "售价", 70), sum("sl", "销售数量", C::Quantity),
                           sum("zje", "总金额"), sum("lr", "利润"), text("Personnel_Name", "经办人", 70), text("CarNO", "车牌号码", 90),
                           text("CType", "品牌车型", 90)});
    DBGridEh4->setColumns({text("Personnel_Name_wx", "维修员工", 110), sum("cs", "维修次数", C::Integer),
                           sum("zsl", "标准工时", C::Quantity), sum("zje", "工时费"), sum("tcje", "提成金额")});

    // each page: its filters over its grid
    const QList<QList<QPair<QString, QWidget *>>> filters = {
        {{QStringLiteral("经办人："), AdvComboBox1}, {QStringLiteral("客户名称："), AdvComboBox5},
         {QStringLiteral("车牌号码："), AdvEdit1}, {QStringLiteral("单据号码："), AdvEdit2},
         {QStringLiteral("品牌车型："), AdvComboBox6}, {QString(), CheckBox1}},
        {{QStringLiteral("主修人："), AdvComboBox2}, {QStringLiteral("品牌车型："), AdvComboBox7},
         {QStringLiteral("客户名称："), AdvComboBox8}, {QStringLiteral("车牌号码："), AdvEdit3},
         {QStringLiteral("维修单号："), AdvEdit4}, {QStringLiteral("维修项目："), AdvEdit5}},
        {{QStringLiteral("经办人："), AdvComboBox3}, {QStringLiteral("品牌车型："), AdvComboBox9},
         {QStringLiteral("客户名称："), AdvComboBox10}, {QStringLiteral("车牌号码："), AdvEdit6},
         {QStringLiteral("维修单号："), AdvEdit7}, {QStringLiteral("配件名称："), AdvEdit8}},
        {{QStringLiteral("维修员工："), AdvComboBox4}}};
    TKvGrid *grids[4] = {g1, DBGridEh2, DBGridEh3, DBGridEh4};
    QTabWidget *tabs = pageControl();
    for (int i = 0; i < 4; ++i) {
        auto *w = new QWidget;
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(2, 2, 2, 2);
        auto *rows = new QGridLayout;
        Dates &d = page[i];
        d.from = new QDateEdit(DateText::currentDateTime().date());
        d.to = new QDateEdit(DateText::currentDateTime().date());
        for (QDateEdit *e : {d.from, d.to}) {
            e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            e->setCalendarPopup(true);
        }
        d.from->setObjectName(QStringLiteral("DateTimePicker%1").arg(3 + 2 * i));
        d.to->setObjectName(QStringLiteral("DateTimePicker%1").arg(4 + 2 * i));
        d.picks = QuickPicks::button(w, d.from, d.to, QuickPicks::Days, [this] { BitBtn1Click(); });
        d.picks->setObjectName(QStringLiteral("SpeedButton%1").arg(20 + i));
        d.query = new QPushButton(QStringLiteral("查询"));
        d.query->setObjectName(QStringLiteral("BitBtn%1").arg(20 + i));
        d.query->setAutoDefault(false);
        connect(d.query, &QPushButton::clicked, this, &TF_wx_cx::BitBtn1Click);
        auto *dates = new QHBoxLayout;
        dates->addWidget(new QLabel(QStringLiteral("查询日期：")));
        dates->addWidget(d.from);
        dates->addWidget(new QLabel(QStringLiteral("至")));
        dates->addWidget(d.to);
        dates->addWidget(d.picks);
        dates->addStretch(1);
        rows->addLayout(dates, 0, 0, 1, 6);
        const auto &list = filters[i];
        for (int k = 0; k < list.size(); ++k) {
            auto *cell = new QHBoxLayout;
            if (!list[k].first.isEmpty()) cell->addWidget(new QLabel(list[k].first));
            cell->addWidget(list[k].second, 1);
            rows->addLayout(cell, 1 + k / 3, k % 3);
        }
        rows->addWidget(d.query, 1, 3);
        rows->setColumnStretch(4, 1);
        v->addLayout(rows);
        const int index = tabs->indexOf(grids[i]);
        tabs->removeTab(index);
        grids[i]->setParent(w);
        v->addWidget(grids[i], 1);
        grids[i]->show(); // a new parent hides a widget
        tabs->insertTab(index, w, Titles[i]);
    }
    tabs->setCurrentIndex(0);
    setMinimumSize(1000, 600);

    // a query runs on Enter in the texts and on a change of the lists
    for (QLineEdit *e : {AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit6, AdvEdit7, AdvEdit8})
        connect(e, &QLineEdit::returnPressed, this, &TF_wx_cx::BitBtn1Click);
    for (QComboBox *c : {AdvComboBox5, AdvComboBox8, AdvComboBox10})
        connect(c->lineEdit(), &QLineEdit::returnPressed, this, &TF_wx_cx::BitBtn1Click);
    for (QComboBox *c : {AdvComboBox1, AdvComboBox6, AdvComboBox2, AdvComboBox7, AdvComboBox3, AdvComboBox9, AdvComboBox4})
        connect(c, &QComboBox::activated, this, &TF_wx_cx::BitBtn1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_wx_cx::BitBtn1Click);

    auto add = [this](TKvGrid *g, const char *caption, void (TF_wx_cx::*slot)()) {
        QMenu *m = popupMenu(g);
        m->addSeparator();
        m->addAction(QString::fromUtf8(caption), this, slot);
    };
    add(g1, "查看该单的维修项目", &TF_wx_cx::ItemsOfOrder);
    add(g1, "查看该单的用料", &TF_wx_cx::PartsOfOrder);
    add(DBGridEh2, "查看该单的用料", &TF_wx_cx::PartsOfOrder);
    add(DBGridEh3, "查看该单的维修项目", &TF_wx_cx::ItemsOfOrder);
    add(DBGridEh4, "查看该员工的维修项目", &TF_wx_cx::ItemsOfTechnician);
    if (QAction *view = popupMenu(DBGridEh4)->findChild<QAction *>(QStringLiteral("N3"))) view->setEnabled(false);
    connect(DBGridEh4, &TKvGrid::rowDoubleClicked, this, [this](int) { ItemsOfTechnician(); });
}

void TF_wx_cx::Query()
{
    const int p = activePage();
    const QString from = day(page[p].from), to = day(page[p].to);
    constexpr int PageSize = 200;
    switch (p) {
    case 0: {
        RepairQueries::OrderFilter f;
        f.from = from;
        f.to = to;
        f.customer = AdvComboBox5->currentText();
        f.carNo = AdvEdit1->text();
        f.number = AdvEdit2->text();
        f.handler = chosen(AdvComboBox1);
        f.carType = chosen(AdvComboBox6);
        f.owing = CheckBox1->isChecked();
        grid()->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { RepairQueries::openOrders(q, f, after, limit); },
                                   QStringLiteral("kv_key"), PageSize);
        const RepairQueries::Totals t = RepairQueries::orderTotals(f);
        grid()->setFooterTotals(t.count, t.sums);
        break;
    }
    case 1: {
        RepairQueries::ItemFilter f;
        f.from = from;
        f.to = to;
        if (AdvComboBox2->currentIndex() != 0) f.technician = AdvComboBox2->currentIndex() > 0 ? AdvComboBox2->currentText() : QString();
        f.carType = chosen(AdvComboBox7);
        f.customer = AdvComboBox8->currentText();
        f.carNo = AdvEdit3->text();
        f.number = AdvEdit4->text();
        f.item = AdvEdit5->text();
        DBGridEh2->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { RepairQueries::openItems(q, f, after, limit); },
                                      QStringLiteral("kv_key"), PageSize);
        const RepairQueries::Totals t = RepairQueries::itemTotals(f);
        DBGridEh2->setFooterTotals(t.count, t.sums);
        break;
    }
    case 2: {
        RepairQueries::PartFilter f;
        f.from = from;
        f.to = to;
        f.handler = chosen(AdvComboBox3);
        f.carType = chosen(AdvComboBox9);
        f.customer = AdvComboBox10->currentText();
        f.carNo = AdvEdit6->text();
        f.number = AdvEdit7->text();
        f.goods = AdvEdit8->text();
        DBGridEh3->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { RepairQueries::openParts(q, f, after, limit); },
                                      QStringLiteral("kv_key"), PageSize);
        const RepairQueries::Totals t = RepairQueries::partTotals(f);
        DBGridEh3->setFooterTotals(t.count, t.sums);
        break;
    }
    default: {
        TMyADOQuery q;
        RepairQueries::openStaff(q, from, to, chosen(AdvComboBox4));
        DBGridEh4->model()->load(q);
    }
    }
}

void TF_wx_cx::OpenDocument()
{
    if (activePage() > 2) return;
    DocumentPrinter(this).PrintWXD(activeGrid()->currentValue(QStringLiteral("id")).toString());
}

void TF_wx_cx::jump(int target, const QString &number)
{
    const int from = activePage();
    page[target].from->setDate(page[from].from->date());
    page[target].to->setDate(page[from].to->date());
    (target == 1 ? AdvEdit4 : AdvEdit7)->setText(number);
    setActivePage(target);
    BitBtn1Click();
}

void TF_wx_cx::ItemsOfOrder()
{
    const int p = activePage();
    if ((p != 0 && p != 2) || activeGrid()->currentRow() < 0) return;
    jump(1, activeGrid()->currentValue(QStringLiteral("id")).toString());
}

void TF_wx_cx::PartsOfOrder()
{
    const int p = activePage();
    if ((p != 0 && p != 1) || activeGrid()->currentRow() < 0) return;
    jump(2, activeGrid()->currentValue(QStringLiteral("id")).toString());
}

void TF_wx_cx::ItemsOfTechnician()
{
    if (activePage() != 3 || DBGridEh4->currentRow() < 0) return;
    const QString name = DBGridEh4->currentValue(QStringLiteral("Personnel_Name_wx")).toString();
    page[1].from->setDate(page[3].from->date());
    page[1].to->setDate(page[3].to->date());
    // by its position in the list; none when the technician is not there
    const int i = name.isEmpty() ? -1 : AdvComboBox2->findText(name);
    AdvComboBox2->setCurrentIndex(i < 1 ? -1 : i);
    setActivePage(1);
}

QString TF_wx_cx::printTitle() const { return Titles[qBound(0, activePage(), 3)]; }

QStringList TF_wx_cx::printHeadingLines() const
{
    const Dates &d = page[qBound(0, activePage(), 3)];
    return {QStringLiteral("查询日期：") + day(d.from) + QStringLiteral("至") + day(d.to)};
}

void TF_wx_cx::showEvent(QShowEvent *e)
{
    TKvQueryForm::showEvent(e);
    if (!m_focused) {
        m_focused = true;
        AdvEdit1->setFocus();
    }
}
