#include "backoffice/main/unit1.h"
#include "core/formkit/kvform.h"
#include "backoffice/members/engine/birthdaygreetings.h"
#include "backoffice/main/functions.h"
#include "core/platform/dbbackup.h"
#include "core/platform/email.h"
#include "backoffice/main/hubframe.h"
#include "backoffice/main/mainskin.h"
#include "core/startup/categorytree.h"
#include "core/base/datetext.h"
#include "core/db/dbconnection.h"
#include "core/admin/dmservices.h"
#include "core/base/globals.h"
#include "core/base/korvexhome.h"
#include "core/base/msg.h"
#include "core/db/rmohelper.h"
#include "core/base/settingsfiles.h"
#include "core/admin/sysparams.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/guardedapplication.h"
#include "core/formkit/modal.h"
#include "core/forms/p_login.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include "core/forms/widgetstartupui.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <limits>
#include <QVBoxLayout>

namespace {
const QString kUploadTitle = QStringLiteral("移动客户端数据上传");
const QString kHelpDoc = QStringLiteral("岚拓超市管理系统操作说明.doc");
}

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    resize(1280, 800);
    // a shop screen of 1024x768 holds the whole window, task bar included
    setMinimumSize(800, 560);

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    setCentralWidget(central);
    buildToolBar();
    v->addWidget(AdvPanel1);
    AdvPageControl1 = new QTabWidget(central);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    AdvPageControl1->setDocumentMode(true);
    v->addWidget(AdvPageControl1, 1);
    buildFirstPage();
    m_host = new FormHost(AdvPageControl1, this);
    buildMenus();
    buildStatusBar();
    buildStartPage();

    RzTreeView1 = new QTreeWidget(this);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->hide();
    RzTreeView2 = new QTreeWidget(this);
    RzTreeView2->setObjectName(QStringLiteral("RzTreeView2"));
    RzTreeView2->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    Timer2->setSingleShot(true);
    Timer5 = new QTimer(this);
    Timer5->setObjectName(QStringLiteral("Timer5"));
    Timer5->setInterval(7000);
    Timer5->setSingleShot(true);
    // The reminder window opens once after the main window shows (when built).
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer5, &QTimer::timeout, this, &TForm1::Timer5Timer);
    connect(Timer2, &QTimer::timeout, this, [this] {
        // opened by the program, not chosen by the operator: not a recent function
        if (KvFunctions::available(QStringLiteral("F_Remind"))) OpenFunction(QStringLiteral("F_Remind"), false);
    });

    qApp->installEventFilter(this);
    applySkin();
    applyOemName();
    refreshAvailability();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    if (m_upload) {
        m_upload->disconnect(this);
        if (m_upload->state() != QProcess::NotRunning) DmServices::TerminateApp(m_upload->processId(), 0);
        m_upload->waitForFinished(1000);
    }
}

// ---------------------------------------------------------------- creation

void TForm1::applySkin()
{
    // A style sheet "Skins.qss" (or "Skins.skn") in the data folder or beside the
    // program replaces the built-in look.
    QString sheet = MainSkin::builtIn();
    for (const QString &dir : {KorvexHome::path(), KorvexHome::resourceDir()})
        for (const char *name : {"Skins.qss", "Skins.skn"}) {
            QFile f(dir + u'/' + QLatin1String(name));
            if (f.exists() && f.open(QIODevice::ReadOnly)) {
                sheet = QString::fromUtf8(f.readAll());
                goto found;
            }
        }
found:
    setStyleSheet(sheet);
}

void TForm1::applyOemName()
{
    QString oem;
    try {
        oem = DmServices::ReadOEMName();
    } catch (const std::exception &) {
        oem.clear();
    }
    m_bracketedName = QStringLiteral("[") + oem + QStringLiteral("]");
    Globals::HasOemName = m_bracketedName != QLatin1String("[]");
    if (!Globals::HasOemName) m_bracketedName = QStringLiteral("[岚拓]");
    if (Globals::HasOemName) {
        m_toolButtons[QStringLiteral("AdvShapeButton8")]->setEnabled(false);
        m_toolButtons[QStringLiteral("AdvShapeButton17")]->setEnabled(false);
        m_toolButtons[QStringLiteral("AdvPOS")]->hide();
        if (QAction *a = menuItem(QStringLiteral("N77"))) a->setVisible(false);
        if (QAction *a = menuItem(QStringLiteral("N78"))) a->setVisible(false);
    }
    setWindowTitle(m_bracketedName + QStringLiteral("超市管理系统 v7.3"));
    // the program's title for its own messages; no display name is set for Qt, which
    // would append it to every window title and cut small dialogs' captions
    Globals::ApplicationTitle = m_bracketedName + QStringLiteral("超市管理");
}

bool TForm1::FormCreate()
{
    m_dm = std::make_unique<TDM>();
    WidgetStartupUi ui;
    if (!m_dm->DataModuleCreate(ui)) return false;
    return AfterConnect();
}

bool TForm1::AfterConnect()
{
    if (!TF_Login::Execute(this, false)) return false;
    return AfterLogin();
}

bool TForm1::AfterLogin()
{
    RzStatusPane1->setText(QStringLiteral("当前操作员：") + Globals::CurrentUserName);
    RzStatusPane2->setText(QStringLiteral("当前账套：") + Globals::AccountSetName);

    try {
        SysParams::LoadSysSetup();
        SysParams::LoadCompany();
    } catch (const std::exception &) {
        Msg::error(QStringLiteral("程序在运行中出现异常，将退出系统！"), QStringLiteral("系统信息"));
        return false;
    }
    LoadClassTrees();

    armTimers();
    refreshAvailability();
    return true;
}

// ---------------------------------------------------------------- timers

namespace {
std::function<QDateTime()> g_clock;
}

void TForm1::setClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }

QDateTime TForm1::now() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

void TForm1::armTimers()
{
    // Birthday greetings once, seven seconds after start, when switched on at login.
    if (Globals::SmsHysr) Timer5->start();
    else Timer5->stop();
    // The automatic backup is due every N hours. The timer's interval is a 32-bit
    // number of milliseconds: longer spans tick hourly and wait for the due time.
    const qint64 hours = SettingsFiles::backupHours();
    if (SettingsFiles::autoBackupOn() && hours > 0) {
        const qint64 ms = hours * 3600000;
        Timer1->setInterval(ms <= std::numeric_limits<int>::max() ? int(ms) : 3600000);
        m_nextBackup = now().addSecs(hours * 3600);
        Timer1->start();
    } else {
        Timer1->stop();
        m_nextBackup = QDateTime();
    }
}

void TForm1::Timer1Timer()
{
    const QDateTime t = now();
    if (!m_nextBackup.isValid() || t < m_nextBackup) return;
    const qint64 hours = qMax(1, SettingsFiles::backupHours());
    while (m_nextBackup <= t) m_nextBackup = m_nextBackup.addSecs(hours * 3600);
    if (m_backupRun) return; // the previous backup still runs
    QString file;
    try {
        file = DbBackup::BackupFilePath(SettingsFiles::backupFolder(), t);
    } catch (const BackupError &e) {
        DmServices::WriteUseLog(QStringLiteral("自动备份数据库失败：") + e.message());
        return;
    }
    m_backupRun = new DbToolRun(DM()->server(), this);
    connect(m_backupRun, &DbToolRun::finished, this, [this, file](bool ok, const QString &error) {
        m_backupRun->deleteLater();
        m_backupRun = nullptr;
        if (!ok) DmServices::WriteUseLog(QStringLiteral("自动备份数据库失败：") + error);
        if (SettingsFiles::mailEachBackup()) {
            auto *mail = new TEmail;
            mail->SetMailbox(MailSettings::Load());
            mail->SetToAddress(SettingsFiles::backupRecipients());
            mail->SetFileName(file);
            mail->start();
        }
        emit backupFinished(ok);
    });
    m_backupRun->startBackup(Globals::DatabaseName, file);
}

void TForm1::Timer5Timer()
{
    Timer5->stop();
    if (Globals::SmsName.isEmpty() || Globals::SmsPass.isEmpty()) return;
    BirthdayGreetings::Run(now(), Globals::SmsHysrText, Globals::CurrentUserName,
                           [this](const QString &tel, const QString &text, QString &status) { return DM()->SMS_Send(tel, text, status); });
}

void TForm1::LoadClassTrees()
{
    try {
        RzTreeView1->clear();
        LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::PartClass), RzTreeView1);
        if (RzTreeView1->topLevelItemCount() > 0) RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));
        RzTreeView2->clear();
        LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::CustomerType), RzTreeView2);
        if (RzTreeView2->topLevelItemCount() > 0) RzTreeView2->expandItem(RzTreeView2->topLevelItem(0));
    } catch (const DbError &) {
        // an account set without the trees shows empty ones
    }
}

void TForm1::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    if (auto *b = m_navButtons.value(QStringLiteral("AdvShapeButton10"))) {
        b->click();
        b->setFocus(Qt::OtherFocusReason); // the keys reach the hubs without a click
    }
    if (SettingsFiles::remindAfterStart()) Timer2->start();
    LoadCustomShortcuts();
    if (!Globals::HasOemName && SettingsFiles::androidRun()) StartUploadProgram(true);
}

// ---------------------------------------------------------------- opening

THubFrame *TForm1::frame(const QString &name) const { return findChild<THubFrame *>(name); }

QAction *TForm1::menuItem(const QString &name) const { return findChild<QAction *>(name); }

QToolButton *TForm1::hubButton(const QString &frameName, const QString &button) const
{
    THubFrame *f = frame(frameName);
    return f ? f->button(button) : nullptr;
}

QWidget *TForm1::OpenFunction(const QString &name, bool recordRecent)
{
    const KvFunction *f = KvFunctions::find(name);
    if (!f || !KvFunctions::available(name)) return nullptr;
    if (f->rightK > 0 && !Rights::Check(f->rightK, f->rightN, this)) return nullptr;
    if (f->recForm && recordRecent)
        DmServices::AddOften(QString::fromUtf8(f->recForm), QString::fromUtf8(f->recSender), QString::fromUtf8(f->recCaption));
    const QString formClass = QString::fromLatin1(f->formClass);
    if (f->modal) {
        std::unique_ptr<QWidget> w;
        {
            WaitCursor wait;
            w.reset(FunctionRegistry::create(formClass, this));
        }
        auto *dlg = qobject_cast<QDialog *>(w.get());
        if (!dlg) {
            // A list form that this function shows modally runs inside a dialog frame.
            auto *form = qobject_cast<TKvForm *>(w.get());
            if (!form) return nullptr;
            w.release();
            w.reset(new TKvFormDialog(form, this));
            dlg = static_cast<QDialog *>(w.get());
        }
        if (name == QLatin1String("F_wx_SK")) dlg->setWindowTitle(QStringLiteral("收款账务")); // the repair hub's caption
        if (name == QLatin1String("F_ChangePassword"))
            if (auto *e = dlg->findChild<QLineEdit *>(QStringLiteral("AdvEdit1"))) e->setText(Globals::CurrentUserName);
        Modal::exec(dlg);
        return nullptr;
    }
    WaitCursor wait;
    return m_host->OpenInTab(name, [&] { return FunctionRegistry::create(formClass, nullptr); });
}

void TForm1::AdvShapeButton7Click()
{
    Globals::LoginTime = SettingsFiles::shiftStart();
    if (FormHost::FindForm(QStringLiteral("F_jb"))) {
        m_host->OpenInTab(QStringLiteral("F_jb"), [] { return nullptr; });
        return;
    }
    if (!KvFunctions::available(QStringLiteral("F_jb"))) return;
    WaitCursor wait;
    QWidget *form = FunctionRegistry::create(QStringLiteral("TF_jb"), nullptr);
    if (!form) return;
    QDateTime start;
    try {
        start = DmServices::ChangeDateTime(Globals::LoginTime);
    } catch (const std::exception &) {
        start = DateText::currentDateTime();
    }
    if (auto *p1 = form->findChild<QDateTimeEdit *>(QStringLiteral("AdvDateTimePicker1"))) p1->setDateTime(start);
    if (auto *p2 = form->findChild<QDateTimeEdit *>(QStringLiteral("AdvDateTimePicker2"))) p2->setDateTime(DateText::currentDateTime());
    if (auto *c = form->findChild<QComboBox *>(QStringLiteral("AdvComboBox2")))
        if (int i = c->findText(Globals::CurrentUserName); i >= 0) c->setCurrentIndex(i);
    if (auto *b = form->findChild<QAbstractButton *>(QStringLiteral("Button1"))) b->click();
    m_host->Dock(form, QStringLiteral("F_jb"));
}

void TForm1::StartPOS()
{
    // by its absolute path in the program's own folder, never through the search path
    const QString program = KorvexHome::programDir() + QStringLiteral("/KVCs_POS");
    if (!QFile::exists(program)) {
        Msg::information(QStringLiteral("没有找到前台POS程序：") + program);
        return;
    }
    if (!QProcess::startDetached(program, {})) Msg::error(QStringLiteral("前台POS程序启动失败：") + program);
}

void TForm1::StartUploadProgram(bool hidden)
{
    Q_UNUSED(hidden);
    if (m_upload && m_upload->state() != QProcess::NotRunning) return;
    const QString program = KorvexHome::programDir() + QStringLiteral("/Pocket_Relay");
    if (!QFile::exists(program)) return;
    if (!m_upload) m_upload = new QProcess(this);
    const ServerSettings &s = m_dm ? m_dm->server() : ServerSettings();
    // the connection without its password on the command line; the password on standard input
    const QString connection = QStringLiteral("host=%1;port=%2;user=%3;dbname=%4").arg(s.host).arg(s.port).arg(s.user, Globals::DatabaseName);
    m_upload->start(program, {connection});
    if (!m_upload->waitForStarted(3000)) return;
    m_upload->write((s.password + u'\n').toUtf8());
    m_upload->closeWriteChannel();
}

void TForm1::OpenHelp()
{
    const QString doc = KorvexHome::resourceDir() + u'/' + kHelpDoc;
    if (!QFile::exists(doc)) {
        Msg::information(QStringLiteral("没有找到帮助文件：") + doc);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(doc));
}

void TForm1::OpenVendorPage()
{
    const QString url = SettingsFiles::sysSetup().ReadString(QStringLiteral("Form1"), QStringLiteral("WebAddress"));
    if (url.trimmed().isEmpty()) {
        Msg::information(QStringLiteral("没有设置官方网站的地址（SysSetup.ini 中 [Form1] WebAddress）。"));
        return;
    }
    QDesktopServices::openUrl(QUrl(url.trimmed()));
}

// ---------------------------------------------------------------- keys

bool TForm1::eventFilter(QObject *o, QEvent *e)
{
    if (o == Label1 && e->type() == QEvent::MouseButtonRelease) {
        SwitchAccountSet();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(o);
        // only keys meant for this window (not for its dialogs), seen once at the focus widget
        if (w && w->window() == this && (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w == this))) {
            if (routeKey(static_cast<QKeyEvent *>(e))) return true;
            if (pressFocusedButton(w, static_cast<QKeyEvent *>(e))) return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

bool TForm1::routeKey(QKeyEvent *e)
{
    const int k = e->key();
    static const QList<int> handed{Qt::Key_Escape, Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5,
                                   Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12};
    if (!handed.contains(k)) return false;
    const bool modified = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // a docked form gets its function keys with or without Shift, Ctrl or Alt
    if (modified && (k == Qt::Key_Escape || !m_host->activeForm())) return false;
    if (QWidget *form = m_host->activeForm()) {
        const int slot = form->metaObject()->indexOfMethod("FormKeyDown(QKeyEvent*)");
        // The docked form's key handler gets the key once, and the key ends there: were
        // it to travel on to the parents, the focus may have moved meanwhile (a dialog
        // the key opened has closed, the list reloaded) and the key would act again.
        if (slot >= 0) QMetaObject::invokeMethod(form, "FormKeyDown", Qt::DirectConnection, Q_ARG(QKeyEvent *, e));
        return slot >= 0;
    }
    switch (k) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_F2: m_toolButtons[QStringLiteral("AdvShapeButton2")]->click(); return true;
    case Qt::Key_F3: m_toolButtons[QStringLiteral("AdvShapeButton3")]->click(); return true;
    case Qt::Key_F4: m_toolButtons[QStringLiteral("AdvShapeButton4")]->click(); return true;
    case Qt::Key_F6: m_toolButtons[QStringLiteral("AdvShapeButton6")]->click(); return true;
    case Qt::Key_F7: m_toolButtons[QStringLiteral("AdvShapeButton7")]->click(); return true;
    default: return false;
    }
}

// Return or Enter on a focused button of the first page (navigation column, hub
// buttons and links) presses it, as Space does.
bool TForm1::pressFocusedButton(QWidget *focus, QKeyEvent *e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    if (e->modifiers() & ~Qt::KeypadModifier) return false;
    auto *b = qobject_cast<QToolButton *>(focus);
    QWidget *first = AdvPageControl1->widget(0);
    if (!b || !first || !first->isAncestorOf(b) || !b->isEnabled()) return false;
    b->click();
    return true;
}

// ---------------------------------------------------------------- closing

bool TForm1::FormCloseQuery()
{
    if (!Msg::question(QStringLiteral("是否要退出该系统?"), QStringLiteral("系统提示"), false)) return false;
    if (m_upload && m_upload->state() != QProcess::NotRunning) {
        DmServices::TerminateApp(m_upload->processId(), 0);
        m_upload->waitForFinished(2000);
    }
    if (SettingsFiles::backupOnExit() && KvFunctions::available(QStringLiteral("F_AutoBf")))
        OpenFunction(QStringLiteral("F_AutoBf"));
    return true;
}

void TForm1::ShowAsLastTime()
{
    // the window as the user left it; the first time maximized
    const QByteArray saved = QByteArray::fromBase64(
        SettingsFiles::sysSetup().ReadString(QStringLiteral("Form1"), QStringLiteral("WindowGeometry")).toLatin1());
    if (!saved.isEmpty() && restoreGeometry(saved)) show();
    else showMaximized();
}

void TForm1::FormClose()
{
    SettingsFiles::sysSetup().WriteString(QStringLiteral("Form1"), QStringLiteral("WindowGeometry"),
                                          QString::fromLatin1(saveGeometry().toBase64()));
    DmServices::WriteUseLog(QStringLiteral("退出程序"));
    Globals::CompanyLogoStream.clear();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    if (m_closing) { e->accept(); return; }
    if (!FormCloseQuery()) { e->ignore(); return; }
    m_closing = true;
    FormClose();
    e->accept();
}

void TForm1::ApplicationEvents1Exception(const std::exception &e) { GuardedApplication::showUncaught(e); }

void TForm1::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // on a narrow screen the tool buttons need the subtitle's room
    if (auto *sub = findChild<QLabel *>(QStringLiteral("AppSubtitle"))) sub->setVisible(width() >= 1200);
}
