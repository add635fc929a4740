#include "backoffice/members/p_remind.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/engine/reminders.h"
#include "backoffice/members/p_sms.h"
#include "backoffice/members/reporttools.h"
#include "backoffice/stock/engine/expiry.h"
#include "backoffice/stock/engine/stockalarm.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/waitcursor.h"
#include "core/reportui/documentprinter.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;
const QString Section = QStringLiteral("F_Remind");

template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
QLineEdit *daysEdit(const char *name)
{
    auto *e = named(new QLineEdit, name);
    e->setValidator(new QIntValidator(0, 99999, e));
    e->setText(QStringLiteral("0"));
    e->setMaximumWidth(60);
    return e;
}
QPushButton *button(const char *name, const QString &text)
{
    auto *b = named(new QPushButton(text), name);
    b->setAutoDefault(false);
    return b;
}
int daysOf(const QLineEdit *e) { return e->text().trimmed().toInt(); }
} // namespace

TF_Remind::TF_Remind(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Remind"));
    setWindowTitle(QStringLiteral("提醒查询"));
    resize(900, 560);
    auto *v = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    auto tool = [&](const char *name, const char *text, QStyle::StandardPixmap icon, void (TF_Remind::*slot)()) {
        QToolButton *b = ReportTools::toolButton(this, tools, name, text, icon);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    SpeedButton1 = tool("SpeedButton1", "导出(F2)", QStyle::SP_DialogSaveButton, &TF_Remind::ExportClick);
    SpeedButton2 = tool("SpeedButton2", "打印(F3)", QStyle::SP_FileIcon, &TF_Remind::PrintClick);
    SpeedButton3 = tool("SpeedButton3", "查看单据(F4)", QStyle::SP_FileDialogContentsView, &TF_Remind::DocumentClick);
    SpeedButton4 = ReportTools::toolButton(this, tools, "SpeedButton4", "退出(Esc)", QStyle::SP_DialogCloseButton);
    connect(SpeedButton4, &QToolButton::clicked, this, &QDialog::reject);
    tools->addStretch();
    CheckBox1 = named(new QCheckBox(QStringLiteral("系统启动时显示该窗口"), this), "CheckBox1");
    CheckBox1->setChecked(SettingsFiles::remindAfterStart());
    connect(CheckBox1, &QCheckBox::clicked, this,
            [](bool on) { SettingsFiles::sysSetup().WriteBool(Section, QStringLiteral("CheckBox1"), on); });
    tools->addWidget(CheckBox1);
    v->addLayout(tools);

    AdvPageControl1 = named(new QTabWidget(this), "AdvPageControl1");
    v->addWidget(AdvPageControl1, 1);
    auto page = [this](const QString &caption, QHBoxLayout *&row, TKvGrid *&grid, const char *gridName) {
        auto *w = new QWidget;
        auto *l = new QVBoxLayout(w);
        row = new QHBoxLayout;
        l->addLayout(row);
        grid = new TKvGrid(w, QLatin1String(gridName));
        l->addWidget(grid, 1);
        AdvPageControl1->addTab(w, caption);
    };
    // the Enter key in a field runs its page's query
    auto onEnter = [this](QLineEdit *e, void (TF_Remind::*q)()) {
        connect(e, &QLineEdit::returnPressed, this, [this, q] { run(q); });
    };

    QHBoxLayout *row;
    // ---- 客户还款提醒
    page(QStringLiteral("客户还款提醒"), row, DBGridEh1, "DBGridEh1");
    RadioButton1 = named(new QRadioButton(QStringLiteral("显示当天还款客户")), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("显示超期还款客户")), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("显示所有还款客户")), "RadioButton3");
    RadioButton4 = named(new QRadioButton(QStringLiteral("显示近")), "RadioButton4");
    AdvEdit1 = daysEdit("AdvEdit1");
    Button1 = button("Button1", QStringLiteral("查询"));
    Button2 = button("Button2", QStringLiteral("群发短信"));
    for (QWidget *w : {static_cast<QWidget *>(RadioButton1), static_cast<QWidget *>(RadioButton2),
                       static_cast<QWidget *>(RadioButton3), static_cast<QWidget *>(RadioButton4),
                       static_cast<QWidget *>(AdvEdit1)})
        row->addWidget(w);
    row->addWidget(new QLabel(QStringLiteral("天还款的客户")));
    row->addWidget(Button1);
    row->addWidget(Button2);
    row->addStretch();
    RadioButton1->setChecked(true);
    AdvEdit1->setEnabled(false);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        connect(r, &QRadioButton::clicked, this, [this] { AdvEdit1->setEnabled(false); run(&TF_Remind::QueryRepayments); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] {
        AdvEdit1->setEnabled(true);
        AdvEdit1->setFocus();
        run(&TF_Remind::QueryRepayments);
    });
    onEnter(AdvEdit1, &TF_Remind::QueryRepayments);
    connect(Button1, &QPushButton::clicked, this, [this] { run(&TF_Remind::QueryRepayments); });
    connect(Button2, &QPushButton::clicked, this, &TF_Remind::SendSms);
    DBGridEh1->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 150),
                           C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140),
                           C(QStringLiteral("C_Name"), QStringLiteral("客户名称"), C::Text, 140),
                           C(QStringLiteral("C_Tel"), QStringLiteral("电话"), C::Text, 100),
                           C(QStringLiteral("C_Linkman"), QStringLiteral("联系人"), C::Text, 80),
                           C(QStringLiteral("C_Address"), QStringLiteral("地址"), C::Text, 160).hidden(),
                           C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 80),
                           C(QStringLiteral("qk"), QStringLiteral("欠款金额"), C::Money, 90).withSum(),
                           C(QStringLiteral("HK_Date_Time"), QStringLiteral("还款日期"), C::Text, 90),
                           C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 140),
                           C(QStringLiteral("Dj_zt"), QStringLiteral("单据类型"), C::Integer, 60).hidden()});

    // ---- 客户销售提醒
    page(QStringLiteral("客户销售提醒"), row, DBGridEh2, "DBGridEh2");
    CheckBox2 = named(new QCheckBox(QStringLiteral("显示超过")), "CheckBox2");
    AdvEdit2 = daysEdit("AdvEdit2");
    CheckBox3 = named(new QCheckBox(QStringLiteral("显示消费总额少于")), "CheckBox3");
    AdvEdit3 = named(new TMoneyEdit, "AdvEdit3");
    AdvEdit3->setValue(Currency());
    AdvEdit3->setMaximumWidth(90);
    Button3 = button("Button3", QStringLiteral("查询"));
    Button4 = button("Button4", QStringLiteral("群发短信"));
    row->addWidget(CheckBox2);
    row->addWidget(AdvEdit2);
    row->addWidget(new QLabel(QStringLiteral(" 天未销售的客户")));
    row->addSpacing(12);
    row->addWidget(CheckBox3);
    row->addWidget(AdvEdit3);
    row->addWidget(new QLabel(QStringLiteral(" 元的客户")));
    row->addWidget(Button3);
    row->addWidget(Button4);
    row->addStretch();
    AdvEdit2->setEnabled(false);
    AdvEdit3->setEnabled(false);
    connect(CheckBox2, &QCheckBox::toggled, AdvEdit2, &QWidget::setEnabled);
    connect(CheckBox3, &QCheckBox::toggled, AdvEdit3, &QWidget::setEnabled);
    onEnter(AdvEdit2, &TF_Remind::QueryCustomerSales);
    onEnter(AdvEdit3, &TF_Remind::QueryCustomerSales);
    connect(Button3, &QPushButton::clicked, this, [this] { run(&TF_Remind::QueryCustomerSales); });
    connect(Button4, &QPushButton::clicked, this, &TF_Remind::SendSms);
    DBGridEh2->setColumns({C(QStringLiteral("C_ID"), QStringLiteral("客户编号"), C::Text, 90),
                           C(QStringLiteral("C_Name"), QStringLiteral("客户名称"), C::Text, 150),
                           C(QStringLiteral("rq"), QStringLiteral("最后消费时间"), C::Text, 140),
                           C(QStringLiteral("zje"), QStringLiteral("消费总额"), C::Money, 100).withSum(),
                           C(QStringLiteral("C_Linkman"), QStringLiteral("联系人"), C::Text, 80),
                           C(QStringLiteral("C_Tel"), QStringLiteral("电话"), C::Text, 100),
                           C(QStringLiteral("C_Address"), QStringLiteral("地址"), C::Text, 160),
                           C(QStringLiteral("C_BZ"), QStringLiteral("备注"), C::Text, 140)});

    // ---- 库存报警提醒
    page(QStringLiteral("库存报警提醒"), row, DBGridEh3, "DBGridEh3");
    AdvEdit4 = named(new QLineEdit, "AdvEdit4");
    AdvComboBox1 = named(new QComboBox, "AdvComboBox1");
    AdvComboBox1->addItems({QStringLiteral("所有报警"), QStringLiteral("上限报警"), QStringLiteral("下限报警")});
    Button5 = button("Button5", QStringLiteral("查询"));
    row->addWidget(new QLabel(QStringLiteral("商品编码或名称：")));
    row->addWidget(AdvEdit4);
    row->addWidget(new QLabel(QStringLiteral("报警类型：")));
    row->addWidget(AdvComboBox1);
    row->addWidget(Button5);
    row->addStretch();
    connect(AdvComboBox1, &QComboBox::activated, this, [this] { run(&TF_Remind::QueryAlarms); });
    onEnter(AdvEdit4, &TF_Remind::QueryAlarms);
    connect(Button5, &QPushButton::clicked, this, [this] { run(&TF_Remind::QueryAlarms); });
    DBGridEh3->setColumns({C(QStringLiteral("p_id"), QStringLiteral("商品编码"), C::Text, 100),
                           C(QStringLiteral("p_name"), QStringLiteral("商品名称"), C::Text, 160),
                           C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 60),
                           C(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 90),
                           C(QStringLiteral("sl"), QStringLiteral("库存数量"), C::Quantity, 90),
                           C(QStringLiteral("P_StockUp"), QStringLiteral("库存上限"), C::Quantity, 90),
                           C(QStringLiteral("P_StockDown"), QStringLiteral("库存下限"), C::Quantity, 90),
                           C(QStringLiteral("lx"), QStringLiteral("报警类型"), C::Text, 90)});

    // ---- 商品过期提醒
    page(QStringLiteral("商品过期提醒"), row, DBGridEh4, "DBGridEh4");
    AdvComboBox2 = named(new QComboBox, "AdvComboBox2");
    AdvComboBox2->addItem(QStringLiteral("所有仓库"));
    AdvComboBox2->addItems(Globals::UserWareList);
    RadioButton5 = named(new QRadioButton(QStringLiteral("还有")), "RadioButton5");
    AdvEdit5 = daysEdit("AdvEdit5");
    AdvEdit5->setText(QString::number(SettingsFiles::sysSetup().ReadInteger(Section, QStringLiteral("AdvEdit5"), 0)));
    RadioButton6 = named(new QRadioButton(QStringLiteral("所有已到期的商品")), "RadioButton6");
    Button6 = button("Button6", QStringLiteral("查询"));
    row->addWidget(new QLabel(QStringLiteral("仓库名称：")));
    row->addWidget(AdvComboBox2);
    row->addWidget(RadioButton5);
    row->addWidget(AdvEdit5);
    row->addWidget(new QLabel(QStringLiteral("天到期的商品")));
    row->addWidget(RadioButton6);
    row->addWidget(Button6);
    row->addStretch();
    RadioButton5->setChecked(true);
    connect(RadioButton5, &QRadioButton::clicked, this, [this] {
        AdvEdit5->setEnabled(true);
        AdvEdit5->setFocus();
    });
    connect(RadioButton6, &QRadioButton::clicked, this, [this] {
        AdvEdit5->setEnabled(false);
        run(&TF_Remind::QueryExpiry);
    });
    connect(AdvEdit5, &QLineEdit::textChanged, this, [this] {
        SettingsFiles::sysSetup().WriteInteger(Section, QStringLiteral("AdvEdit5"), daysOf(AdvEdit5));
    });
    connect(AdvComboBox2, &QComboBox::activated, this, [this] { run(&TF_Remind::QueryExpiry); });
    onEnter(AdvEdit5, &TF_Remind::QueryExpiry);
    connect(Button6, &QPushButton::clicked, this, [this] { run(&TF_Remind::QueryExpiry); });
    DBGridEh4->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 150),
                           C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140),
                           C(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), C::Text, 100),
                           C(QStringLiteral("P_ID"), QStringLiteral("商品编号"), C::Text, 100),
                           C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 160),
                           C(QStringLiteral("Unit_SL"), QStringLiteral("数量"), C::Quantity, 80).withSum(),
                           C(QStringLiteral("Useful_Life"), QStringLiteral("有效期至"), C::Text, 100)});

    // ---- 会员生日提醒
    page(QStringLiteral("会员生日提醒"), row, DBGridEh5, "DBGridEh5");
    RadioButton7 = named(new QRadioButton(QStringLiteral("显示当天过生日的会员")), "RadioButton7");
    RadioButton8 = named(new QRadioButton(QStringLiteral("显示近")), "RadioButton8");
    AdvEdit6 = daysEdit("AdvEdit6");
    Button7 = button("Button7", QStringLiteral("查询"));
    Button8 = button("Button8", QStringLiteral("群发短信"));
    row->addWidget(RadioButton7);
    row->addWidget(RadioButton8);
    row->addWidget(AdvEdit6);
    row->addWidget(new QLabel(QStringLiteral("天过生日的会员")));
    row->addWidget(Button7);
    row->addWidget(Button8);
    row->addStretch();
    RadioButton7->setChecked(true);
    AdvEdit6->setEnabled(false);
    connect(RadioButton7, &QRadioButton::clicked, this, [this] {
        AdvEdit6->setEnabled(false);
        run(&TF_Remind::QueryBirthdays);
    });
    connect(RadioButton8, &QRadioButton::clicked, this, [this] {
        AdvEdit6->setEnabled(true);
        AdvEdit6->setFocus();
    });
    onEnter(AdvEdit6, &TF_Remind::QueryBirthdays);
    connect(Button7, &QPushButton::clicked, this, [this] { run(&TF_Remind::QueryBirthdays); });
    connect(Button8, &QPushButton::clicked, this, &TF_Remind::SendSms);
    DBGridEh5->setColumns({C(QStringLiteral("M_ID"), QStringLiteral("会员编号"), C::Text, 100),
                           C(QStringLiteral("M_Name"), QStringLiteral("会员姓名"), C::Text, 100),
                           C(QStringLiteral("M_Birthday"), QStringLiteral("会员生日"), C::Text, 100),
                           C(QStringLiteral("M_Tel"), QStringLiteral("电话"), C::Text, 110),
                           C(QStringLiteral("m_Address"), QStringLiteral("地址"), C::Text, 180),
                           C(QStringLiteral("M_Bz"), QStringLiteral("备注"), C::Text, 160)});

    // the grids' menus: the first four offer the column chooser, export and print;
    // the repayment, customer-sales and expiry grids also the document
    const TKvGrid *withDocs[] = {DBGridEh1, DBGridEh2, DBGridEh4};
    for (TKvGrid *g : {DBGridEh1, DBGridEh2, DBGridEh3, DBGridEh4}) {
        auto *menu = new QMenu(this);
        QAction *cols = menu->addAction(QStringLiteral("设置显示列"));
        connect(cols, &QAction::triggered, this, [this, g] { GridServices::SeTtitle(g, this); });
        menu->addAction(QStringLiteral("导    出"), this, &TF_Remind::ExportClick);
        menu->addAction(QStringLiteral("打    印"), this, &TF_Remind::PrintClick);
        if (std::find(std::begin(withDocs), std::end(withDocs), g) != std::end(withDocs))
            menu->addAction(QStringLiteral("查看单据"), this, &TF_Remind::DocumentClick);
        g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g->view(), &QWidget::customContextMenuRequested, this,
                [menu, g](const QPoint &p) { menu->popup(g->view()->viewport()->mapToGlobal(p)); });
        connect(g, &TKvGrid::rowDoubleClicked, this, [this](int) { DocumentClick(); });
        g->restoreLayout(Section);
    }
    connect(AdvPageControl1, &QTabWidget::currentChanged, this,
            [this](int i) { SpeedButton3->setEnabled(i == 0); });

    // opening: the repayment and stock-alarm lists, then the expiry list
    run(&TF_Remind::QueryRepayments);
    run(&TF_Remind::QueryAlarms);
    run(&TF_Remind::QueryExpiry);
}

TKvGrid *TF_Remind::currentGrid() const
{
    TKvGrid *grids[] = {DBGridEh1, DBGridEh2, DBGridEh3, DBGridEh4, DBGridEh5};
    const int i = AdvPageControl1->currentIndex();
    return i >= 0 && i < 5 ? grids[i] : nullptr;
}

void TF_Remind::run(void (TF_Remind::*query)())
{
    FormGuard::run(this, [&] {
        WaitCursor wait;
        (this->*query)();
    });
}

void TF_Remind::QueryRepayments()
{
    Reminders::Due due = Reminders::Due::Today;
    if (RadioButton2->isChecked()) due = Reminders::Due::Overdue;
    else if (RadioButton3->isChecked()) due = Reminders::Due::All;
    else if (RadioButton4->isChecked()) due = Reminders::Due::NextDays;
    TMyADOQuery q;
    Reminders::Repayments(q, due, daysOf(AdvEdit1), QDate::currentDate());
    q.OpenQuery();
    DBGridEh1->model()->load(q);
}

void TF_Remind::QueryCustomerSales()
{
    if (AdvEdit2->text().trimmed().isEmpty()) AdvEdit2->setText(QStringLiteral("0"));
    if (AdvEdit3->text().trimmed().isEmpty()) AdvEdit3->setValue(Currency());
    TMyADOQuery q;
    Reminders::CustomerSales(q, CheckBox2->isChecked(), daysOf(AdvEdit2), CheckBox3->isChecked(), AdvEdit3->value(),
                             QDate::currentDate());
    q.OpenQuery();
    DBGridEh2->model()->load(q);
}

void TF_Remind::QueryAlarms()
{
    // the first screen at once, the rest as the grid scrolls; the footer counts the whole list
    const auto kind = StockAlarm::Kind(AdvComboBox1->currentIndex());
    const QString text = AdvEdit4->text();
    DBGridEh3->model()->loadPaged([kind, text](TMyADOQuery &q, const QVariant &after, int limit) {
        StockAlarm::OpenPage(q, kind, text, after, limit);
    }, QStringLiteral("kv_key"));
    DBGridEh3->setFooterTotals(StockAlarm::Count(kind, text), {});
}

void TF_Remind::QueryExpiry()
{
    Expiry::Filter f;
    f.today = QDate::currentDate();
    f.expired = RadioButton6->isChecked();
    f.days = daysOf(AdvEdit5);
    if (AdvComboBox2->currentIndex() > 0) f.warehouse = AdvComboBox2->currentText();
    f.byBranch = false;
    TMyADOQuery q;
    Expiry::Prepare(q, f);
    q.OpenQuery();
    DBGridEh4->model()->load(q);
}

void TF_Remind::QueryBirthdays()
{
    TMyADOQuery q;
    Reminders::Birthdays(q, QDate::currentDate(), RadioButton8->isChecked() ? daysOf(AdvEdit6) : 0);
    q.OpenQuery();
    DBGridEh5->model()->load(q);
}

void TF_Remind::ExportClick()
{
    if (TKvGrid *g = currentGrid()) GridIO::Export(*g, this);
}

void TF_Remind::PrintClick()
{
    static const char *titles[] = {"客户还款提醒", "客户销售提醒", "库存报警", "商品过期提醒", "会员生日提醒"};
    if (TKvGrid *g = currentGrid()) GridIO::PrintPreview(*g, QString::fromUtf8(titles[AdvPageControl1->currentIndex()]), this);
}

void TF_Remind::DocumentClick()
{
    const int page = AdvPageControl1->currentIndex();
    TKvGrid *g = currentGrid();
    if (!g || g->rowCount() == 0 || g->currentRow() < 0) return;
    FormGuard::run(this, [&] {
        DocumentPrinter printer(this);
        const QString id = g->currentValue(QStringLiteral("id")).toString();
        if (page == 0) {
            const int kind = g->currentValue(QStringLiteral("Dj_zt")).toInt();
            if (kind == 1) printer.PrintXS(id);
            else if (kind == 4) printer.PrintWXD(id);
        } else if (page == 3) {
            printer.PrintRK(id);
        }
    });
}

void TF_Remind::SendSms()
{
    const int page = AdvPageControl1->currentIndex();
    TKvGrid *g = currentGrid();
    if (!g || g->rowCount() == 0 || (page != 0 && page != 1 && page != 4)) return;
    const QString field = page == 4 ? QStringLiteral("M_Tel") : QStringLiteral("C_Tel");
    TF_SMS::SendToList(this, ReportTools::phonesOf(*g, field));
}

void TF_Remind::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return QDialog::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: ExportClick(); break;
    case Qt::Key_F3: PrintClick(); break;
    case Qt::Key_F4: if (AdvPageControl1->currentIndex() == 0) DocumentClick(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: break; // the fields run their own queries; never close the dialog
    default: return QDialog::keyPressEvent(e);
    }
    e->accept();
}

void TF_Remind::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        run(&TF_Remind::QueryBirthdays);
    }
}

void TF_Remind::done(int r)
{
    if (!m_closed) {
        m_closed = true;
        for (TKvGrid *g : {DBGridEh1, DBGridEh2, DBGridEh3, DBGridEh4}) g->saveLayout(Section);
    }
    QDialog::done(r);
}

KORVEX_REGISTER_FORM(TF_Remind)
