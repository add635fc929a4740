#include "pos/ui/p_dl_zt.h"
#include "core/base/inifile.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/forms/p_login.h"
#include "core/formkit/formguard.h"
#include "core/forms/widgetstartupui.h"
#include "core/platform/oemname.h"
#include "core/startup/dm.h"
#include "pos/engine/lansearch.h"
#include "pos/engine/localrefresh.h"
#include "pos/engine/pos_dm.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Pos {
namespace {
const QString kSys = QStringLiteral("SysSetup.ini");
const QString kPos = QStringLiteral("POS");
const QString kCaptions[5] = {{}, QStringLiteral("选择联网方式"), QStringLiteral("选择帐套"), QStringLiteral("更新本地数据库"),
                              QStringLiteral("用户登录")};

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *h = new QHBoxLayout;
    h->addStretch();
    for (QPushButton *b : buttons) h->addWidget(b);
    return h;
}

bool updateWanted() { return IniFile::inHome(kSys).ReadBool(kPos, QStringLiteral("Update"), true); }

class MemoLog : public RefreshLog {
public:
    MemoLog(QPlainTextEdit *m, QProgressBar *p) : m_memo(m), m_bar(p) {}
    void clear() override { m_memo->clear(); }
    void line(const QString &text) override
    {
        m_memo->appendPlainText(text);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void progress(int percent) override { m_bar->setValue(percent); }
private:
    QPlainTextEdit *m_memo;
    QProgressBar *m_bar;
};
}

TF_dl_zt::TF_dl_zt(QWidget *parent) : QDialog(parent), m_search(std::make_unique<LanSearch>(systemNetProbe()))
{
    setObjectName(QStringLiteral("F_dl_zt"));
    setWindowTitle(kCaptions[1]);
    auto *v = new QVBoxLayout(this);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    v->addWidget(Notebook1);

    // page "1"
    auto *p1 = new QWidget;
    p1->setObjectName(QStringLiteral("1"));
    auto *l1 = new QVBoxLayout(p1);
    RadioButton1 = new QRadioButton(QStringLiteral("使用联网状态(F5)"), p1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("使用断网状态(F6)"), p1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    l1->addWidget(RadioButton1);
    l1->addWidget(RadioButton2);
    GroupBox1 = new QGroupBox(QStringLiteral("联网状态配置"), p1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(GroupBox1);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumWidth(220);
    SpeedButton1 = button(QStringLiteral("SpeedButton1"), QStringLiteral("搜索"), GroupBox1);
    SpeedButton1->setToolTip(QStringLiteral("搜索局域网内的服务器"));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Label_Port = new QLabel(QStringLiteral("端口："), GroupBox1);
    Edit2 = new QLineEdit(QStringLiteral("5432"), GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaximumWidth(80);
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("测试连接(F9)"), GroupBox1);
    g->addWidget(new QLabel(QStringLiteral("服务器地址(F7)："), GroupBox1), 0, 0);
    g->addWidget(ComboBox1, 0, 1);
    g->addWidget(SpeedButton1, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("数据库密码(F8)："), GroupBox1), 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(Label_Port, 2, 0);
    g->addWidget(Edit2, 2, 1, Qt::AlignLeft);
    g->addWidget(BitBtn1, 3, 1, Qt::AlignRight);
    l1->addWidget(GroupBox1);
    l1->addStretch();
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("下一步(F4)"), p1);
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("退出(Esc)"), p1);
    l1->addLayout(buttonRow({BitBtn2, BitBtn3}));
    Notebook1->addWidget(p1);

    // page "2"
    auto *p2 = new QWidget;
    p2->setObjectName(QStringLiteral("2"));
    auto *l2 = new QVBoxLayout(p2);
    StringGrid1 = new QTableWidget(0, 3, p2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("帐套名称"), QStringLiteral("数据库名称"), QStringLiteral("帐套说明")});
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    l2->addWidget(StringGrid1);
    l2->addWidget(new QLabel(QStringLiteral("如果不选择帐套，系统将使用第一个帐套。"), p2));
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("上一步(F3)"), p2);
    BitBtn5 = button(QStringLiteral("BitBtn5"), QStringLiteral("下一步(F4)"), p2);
    BitBtn6 = button(QStringLiteral("BitBtn6"), QStringLiteral("退出(Esc)"), p2);
    l2->addLayout(buttonRow({BitBtn4, BitBtn5, BitBtn6}));
    Notebook1->addWidget(p2);

    // page "3"
    auto *p3 = new QWidget;
    p3->setObjectName(QStringLiteral("3"));
    auto *l3 = new QVBoxLayout(p3);
    auto *checks = new QGridLayout;
    QCheckBox **boxes[6] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6};
    const char *texts[6] = {"商品基本信息", "商品库存数量", "会员信息", "操作员信息", "仓库信息", "会员类型"};
    for (int i = 0; i < 6; ++i) {
        *boxes[i] = new QCheckBox(QString::fromUtf8(texts[i]), p3);
        (*boxes[i])->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        (*boxes[i])->setChecked(true);
        checks->addWidget(*boxes[i], i / 3, i % 3);
    }
    l3->addLayout(checks);
    Memo1 = new QPlainTextEdit(p3);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    l3->addWidget(Memo1, 1);
    ProgressBar1 = new QProgressBar(p3);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    l3->addWidget(ProgressBar1);
    CheckBox7 = new QCheckBox(QStringLiteral("我不使用断网状态，以后不需要更新数据(F6)"), p3);
    CheckBox7->setObjectName(QStringLiteral("CheckBox7"));
    l3->addWidget(CheckBox7);
    BitBtn7 = button(QStringLiteral("BitBtn7"), QStringLiteral("开始更新数据(F5)"), p3);
    BitBtn8 = button(QStringLiteral("BitBtn8"), QStringLiteral("跳过本次更新(F7)"), p3);
    BitBtn9 = button(QStringLiteral("BitBtn9"), QStringLiteral("上一步(F3)"), p3);
    BitBtn10 = button(QStringLiteral("BitBtn10"), QStringLiteral("下一步(F4)"), p3);
    BitBtn11 = button(QStringLiteral("BitBtn11"), QStringLiteral("退出(Esc)"), p3);
    l3->addLayout(buttonRow({BitBtn7, BitBtn8, BitBtn9, BitBtn10, BitBtn11}));
    Notebook1->addWidget(p3);

    // page "4"
    auto *p4 = new QWidget;
    p4->setObjectName(QStringLiteral("4"));
    auto *l4 = new QVBoxLayout(p4);
    auto *top = new QHBoxLayout;
    Image1 = new QLabel(p4);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    top->addWidget(Image1, 0, Qt::AlignTop);
    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("请选择或输入用户名称和密码,默认密码为空."), p4), 0, 0, 1, 2);
    ComboBox2 = new QComboBox(p4);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(false);
    Edit3 = new QLineEdit(p4);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setEchoMode(QLineEdit::Password);
    form->addWidget(new QLabel(QStringLiteral("用户名称："), p4), 1, 0);
    form->addWidget(ComboBox2, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("用户密码："), p4), 2, 0);
    form->addWidget(Edit3, 2, 1);
    Label_Refresh = new QLabel(QStringLiteral("<a href=\"#\">更新本地数据库</a>"), p4);
    Label_Refresh->setObjectName(QStringLiteral("Label_Refresh"));
    // reached by Tab from the password and opened by Enter (handleKey), as the buttons
    // are; the frame shows where the keys are
    Label_Refresh->setFocusPolicy(Qt::StrongFocus);
    Label_Refresh->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; }"
                                                " QLabel:focus { border: 1px dotted palette(highlight); }"));
    form->addWidget(Label_Refresh, 3, 1, Qt::AlignRight);
    top->addLayout(form, 1);
    l4->addLayout(top);
    l4->addStretch();
    BitBtn12 = button(QStringLiteral("BitBtn12"), QStringLiteral("上一步(F3)"), p4);
    BitBtn13 = button(QStringLiteral("BitBtn13"), QStringLiteral("登录(F4)"), p4);
    BitBtn14 = button(QStringLiteral("BitBtn14"), QStringLiteral("退出(Esc)"), p4);
    l4->addLayout(buttonRow({BitBtn12, BitBtn13, BitBtn14}));
    Notebook1->addWidget(p4);

    connect(RadioButton1, &QRadioButton::toggled, GroupBox1, &QWidget::setEnabled);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_dl_zt::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_dl_zt::LoadIP);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_dl_zt::Page1Next);
    connect(BitBtn5, &QPushButton::clicked, this, &TF_dl_zt::Page2Next);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &TF_dl_zt::Page2Next);
    connect(BitBtn7, &QPushButton::clicked, this, &TF_dl_zt::UpdateClick);
    connect(BitBtn8, &QPushButton::clicked, this, &TF_dl_zt::Page3Next);
    connect(BitBtn10, &QPushButton::clicked, this, &TF_dl_zt::Page3Next);
    for (QPushButton *b : {BitBtn4, BitBtn9, BitBtn12}) connect(b, &QPushButton::clicked, this, &TF_dl_zt::BackClick);
    for (QPushButton *b : {BitBtn3, BitBtn6, BitBtn11, BitBtn14}) connect(b, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn13, &QPushButton::clicked, this, &TF_dl_zt::LoginClick);
    connect(CheckBox7, &QCheckBox::toggled, this,
            [](bool on) { IniFile::inHome(kSys).WriteBool(kPos, QStringLiteral("Update"), !on); });
    connect(Label_Refresh, &QLabel::linkActivated, this, &TF_dl_zt::RefreshLinkClick);
    connect(m_search.get(), &LanSearch::found, this, [this](const QString &name) {
        if (ComboBox1->findText(name) < 0) ComboBox1->addItem(name);
    });
    connect(m_search.get(), &LanSearch::finished, this, [this] {
        SpeedButton1->setEnabled(true);
        if (ComboBox1->count() > 0 && ComboBox1->currentText().isEmpty()) ComboBox1->setCurrentIndex(0);
    });
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
    FormShow();
}

TF_dl_zt::~TF_dl_zt() = default;

void TF_dl_zt::setNetProbe(std::unique_ptr<NetProbe> probe)
{
    m_search->cancel();
    auto fresh = std::make_unique<LanSearch>(std::move(probe));
    connect(fresh.get(), &LanSearch::found, this, [this](const QString &name) {
        if (ComboBox1->findText(name) < 0) ComboBox1->addItem(name);
    });
    connect(fresh.get(), &LanSearch::finished, this, [this] { SpeedButton1->setEnabled(true); });
    m_search = std::move(fresh);
}

int TF_dl_zt::page() const { return Notebook1->currentIndex() + 1; }

void TF_dl_zt::showPage(int n)
{
    Notebook1->setCurrentIndex(n - 1);
    setWindowTitle(kCaptions[n]);
    switch (n) {
    case 1: (RadioButton1->isChecked() ? static_cast<QWidget *>(ComboBox1) : RadioButton2)->setFocus(); break;
    case 2: StringGrid1->setFocus(); break;
    case 3: BitBtn7->setFocus(); break;
    case 4: (BitBtn13->isEnabled() ? static_cast<QWidget *>(Edit3) : BitBtn14)->setFocus(); break;
    }
}

void TF_dl_zt::FormShow()
{
    QString server, password, port;
    m_portHidden = TDM::GetPort(&server, &password, &port);
    ComboBox1->clear();
    ComboBox1->setEditText(server);
    Edit1->setText(password);
    Label_Port->setVisible(!m_portHidden);
    Edit2->setVisible(!m_portHidden);
    if (!m_portHidden) Edit2->setText(port);
    RadioButton1->setChecked(true);
    GroupBox1->setEnabled(true);
    bool oem = false;
    try {
        oem = !DmServices::ReadOEMName().isEmpty();
    } catch (const std::exception &) {
    }
    Image1->setVisible(!oem);
    showPage(1);
}

bool TF_dl_zt::portShown() const { return !m_portHidden; }

ServerSettings TF_dl_zt::typedServer() const
{
    return TDM::ServerFor(ComboBox1->currentText(), portShown() ? Edit2->text() : QString(), Edit1->text());
}

bool TF_dl_zt::startService(const ServerSettings &s)
{
    if (!portShown() || !s.privateCluster) return false;
    ServerSettings settings = s;
    WidgetStartupUi ui;
    return DM()->core().Run_MSDE(true, settings, ui);
}

void TF_dl_zt::BitBtn1Click()
{
    const ServerSettings s = typedServer();
    const QString error = DbConnection::probe(s, QStringLiteral("postgres"));
    if (error.isEmpty()) {
        Msg::information(QStringLiteral("连接服务器数据库正常！"), QStringLiteral("连接成功"));
        return;
    }
    if (startService(s)) {
        Msg::information(QStringLiteral("启动数据服务完成，请重新测试！"), QStringLiteral("系统提示"));
        return;
    }
    Msg::information(error, QStringLiteral("连接失败"));
    (ComboBox1->isEnabled() ? static_cast<QWidget *>(ComboBox1) : Edit1)->setFocus();
}

void TF_dl_zt::Page1Next()
{
    IniFile ini = IniFile::inHome(kSys);
    if (RadioButton2->isChecked()) {
        ini.WriteInteger(kPos, QStringLiteral("ZT"), Offline);
        m_server = TDM::StoredServer();
        m_database = ini.ReadString(kPos, QStringLiteral("DateZT_Name"));
        refreshDecision();
        return;
    }
    if (ComboBox1->currentText().trimmed().isEmpty()) {
        Msg::information(QStringLiteral("请选择服务器名称"), QStringLiteral("系统提示"));
        ComboBox1->setFocus();
        return;
    }
    const ServerSettings s = typedServer();
    QList<AccountSetRow> rows;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        DM()->core().setServer(s);
        DM()->core().OpenCatalogue(DbConnection::catalogueDatabase());
        rows = DM()->core().AccountSets();
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        if (startService(s)) Msg::information(QStringLiteral("启动数据服务完成，请重新登录！"), QStringLiteral("系统提示"));
        else Msg::information(e.message(), QStringLiteral("连接失败"));
        return;
    }
    QApplication::restoreOverrideCursor();
    m_server = s;
    StringGrid1->setRowCount(0);
    int chosen = -1;
    for (const AccountSetRow &r : rows) {
        const int n = StringGrid1->rowCount();
        StringGrid1->insertRow(n);
        StringGrid1->setItem(n, 0, new QTableWidgetItem(r.DB_Name));
        StringGrid1->setItem(n, 1, new QTableWidgetItem(r.S_Name));
        StringGrid1->setItem(n, 2, new QTableWidgetItem(r.DB_Bz));
        if (r.DB_ZT == 1 && chosen < 0) chosen = n;
    }
    StringGrid1->setCurrentCell(chosen >= 0 ? chosen : 0, 0);
    TDM::StoreServer(s);
    ini.WriteInteger(kPos, QStringLiteral("ZT"), Online);
    showPage(2);
    if (chosen >= 0) Page2Next();
}

void TF_dl_zt::Page2Next()
{
    if (StringGrid1->rowCount() == 0) {
        Msg::information(QStringLiteral("没有可供选择的帐套，请在管理端添加帐套！"));
        return;
    }
    const int row = std::max(0, StringGrid1->currentRow());
    const QString db = StringGrid1->item(row, 1)->text();
    const QString name = StringGrid1->item(row, 0)->text();
    try {
        DM()->OpenServer(m_server, db, name);
    } catch (const DbError &e) {
        Msg::information(QStringLiteral("连接数据库失败：") + e.message());
        showPage(1);
        return;
    }
    m_database = db;
    IniFile::inHome(kSys).WriteString(kPos, QStringLiteral("DateZT_Name"), db);
    refreshDecision();
}

void TF_dl_zt::refreshDecision()
{
    const bool update = updateWanted();
    CheckBox7->blockSignals(true);
    CheckBox7->setChecked(!update);
    CheckBox7->blockSignals(false);
    if (update) showPage(3);
    else Page3Next();
}

void TF_dl_zt::UpdateClick()
{
    if (m_database.isEmpty()) {
        Msg::information(QStringLiteral("连接服务器数据库时遇到错误，请先使用联网状态登录，然后再更新数据！"));
        return;
    }
    const QList<QPushButton *> buttons{BitBtn10, BitBtn11, BitBtn9, BitBtn8, BitBtn7};
    for (QPushButton *b : buttons) b->setEnabled(false);
    RefreshChoice c;
    c.goods = CheckBox1->isChecked();
    c.stock = CheckBox2->isChecked();
    c.members = CheckBox3->isChecked();
    c.operators = CheckBox4->isChecked();
    c.warehouses = CheckBox5->isChecked();
    c.memberTypes = CheckBox6->isChecked();
    MemoLog log(Memo1, ProgressBar1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = UpdateLocalData(m_server, m_database, c, log);
    QApplication::restoreOverrideCursor();
    for (QPushButton *b : buttons) b->setEnabled(true);
    if (ok) Page3Next();
    else Msg::information(QStringLiteral("更新数据时出现错误，请查看日志，或点击“下一步”忽略错误！"));
}

void TF_dl_zt::Page3Next()
{
    if (RadioButton2->isChecked()) {
        try {
            DM()->OpenLocal();
        } catch (const DbError &e) {
            Msg::information(QStringLiteral("打开数据库错误：") + e.message());
            return;
        }
    }
    if (!FormGuard::run(this, [&] { m_ops = LoadCounterOperators(); }, {.errorIcon = Msg::Icon::Information})) return;
    ComboBox2->clear();
    for (const CounterOperator &o : m_ops) ComboBox2->addItem(o.name);
    BitBtn13->setEnabled(!m_ops.isEmpty());
    if (m_ops.isEmpty()) Msg::information(QStringLiteral("请在后台操作员设置中添加有[前台权限]的操作员！"));
    else ComboBox2->setCurrentIndex(OfferedOperator(m_ops));
    showPage(4);
}

void TF_dl_zt::BackClick()
{
    const bool online = RadioButton1->isChecked();
    switch (page()) {
    case 2: showPage(1); break;
    case 3: showPage(online ? 2 : 1); break;
    case 4: showPage(updateWanted() ? 3 : online ? 2 : 1); break;
    default: break;
    }
}

void TF_dl_zt::LoginClick()
{
    const int i = ComboBox2->currentIndex();
    if (i < 0 || i >= m_ops.size() || !BitBtn13->isEnabled()) return;
    if (RunLogin([&] { return CounterLogIn(m_ops[i], Edit3->text(), LoginKind::First); }, ComboBox2, Edit3)) {
        accept();
    }
}

void TF_dl_zt::RefreshLinkClick()
{
    CheckBox7->blockSignals(true);
    CheckBox7->setChecked(!updateWanted());
    CheckBox7->blockSignals(false);
    showPage(3);
}

void TF_dl_zt::LoadIP()
{
    SpeedButton1->setEnabled(false);
    const int port = Edit2->isVisible() ? Edit2->text().toInt() : 5432;
    m_search->start(quint16(port > 0 ? port : 5432));
}

bool TF_dl_zt::handleKey(QKeyEvent *k)
{
    auto press = [](QPushButton *b) {
        if (b->isEnabled() && b->isVisible()) b->click();
        return true;
    };
    const int key = k->key();
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    switch (page()) {
    case 1:
        if (key == Qt::Key_F4) return press(BitBtn2);
        if (key == Qt::Key_F5) return RadioButton1->setChecked(true), ComboBox1->setFocus(), true;
        if (key == Qt::Key_F6) return RadioButton2->setChecked(true), RadioButton2->setFocus(), true;
        if (key == Qt::Key_F7) return GroupBox1->isEnabled() && ComboBox1->isEnabled() ? (ComboBox1->setFocus(), true) : true;
        if (key == Qt::Key_F8) return GroupBox1->isEnabled() ? (Edit1->setFocus(), true) : true;
        if (key == Qt::Key_F9) return GroupBox1->isEnabled() ? press(BitBtn1) : true;
        if (enter) {
            QWidget *f = focusWidget();
            if (f && (f == ComboBox1 || ComboBox1->isAncestorOf(f))) return Edit1->setFocus(), true;
            if (f == Edit1 || f == Edit2 || f == RadioButton1 || f == RadioButton2) return press(BitBtn2);
        }
        return false;
    case 2:
        if (key == Qt::Key_F3) return press(BitBtn4);
        if (key == Qt::Key_F4 || (enter && focusWidget() == StringGrid1)) return press(BitBtn5);
        return false;
    case 3:
        if (key == Qt::Key_F3) return press(BitBtn9);
        if (key == Qt::Key_F4) return press(BitBtn10);
        if (key == Qt::Key_F5) return press(BitBtn7);
        if (key == Qt::Key_F6) return CheckBox7->toggle(), true;
        if (key == Qt::Key_F7) return press(BitBtn8);
        return false;
    case 4:
        if (key == Qt::Key_F3) return press(BitBtn12);
        if (key == Qt::Key_F4) return press(BitBtn13);
        if (enter && focusWidget() == ComboBox2) return Edit3->setFocus(), true;
        if (enter && focusWidget() == Edit3) return press(BitBtn13);
        if (enter && focusWidget() == Label_Refresh) return RefreshLinkClick(), true;
        return false;
    }
    return false;
}

bool TF_dl_zt::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void TF_dl_zt::keyPressEvent(QKeyEvent *e)
{
    if (!handleKey(e)) QDialog::keyPressEvent(e);
}
}
