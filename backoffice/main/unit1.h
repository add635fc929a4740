#pragma once
// The back-office main window: start-up after the data module (login, system
// parameters, company data, timers), the menus, tool bar, navigation column and
// hub pages of the first page, the tabbed work area, the function keys and the
// shut-down questions. Every function opens through OpenFunction: rights test,
// recently-used entry, then a tab (FormHost::OpenInTab) or a modal dialog.
#include "core/reportui/documentprinter.h"
#include "core/startup/dm.h"
#include <QHash>
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class FormHost;
class QAction;
class QButtonGroup;
class QLabel;
class QProcess;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class THubFrame;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Creates the data module and opens the account set, then AfterConnect().
    // False ends the program (exit code 0).
    bool FormCreate();
    // Shows the window with the size and state it had when it last closed (the first
    // time maximized).
    void ShowAsLastTime();
    // The part of the creation that follows the connection: login, system
    // parameters, card settings, company data, class trees, timers.
    bool AfterConnect();
    // What follows a successful login: status panes, system parameters, card
    // settings, company data, class trees, timers. False ends the program.
    bool AfterLogin();
    TDM *dm() const { return m_dm.get(); }
    // The print operations of every document kind (PrintRK ... PrintBYD_HC) that
    // the query, history and money forms call with a document number.
    DocumentPrinter &printer() { return m_printer; }

    // Opens a function of the table in functions.cpp by its form Name. Returns the
    // form for a tab, null for a modal dialog, a refused right or an unbuilt form.
    // The operator's recent list records it unless `recordRecent` is false (what the
    // program opens by itself, such as the reminders after the start).
    QWidget *OpenFunction(const QString &name, bool recordRecent = true);
    // Business history (经营历程), called by the hubs too.
    void jylc() { OpenFunction(QStringLiteral("Fzhcx")); }
    FormHost *host() const { return m_host; }
    QTabWidget *pages() const { return AdvPageControl1; }
    THubFrame *frame(const QString &name) const;
    QAction *menuItem(const QString &name) const;
    // Enables every menu item and button whose form is registered.
    void refreshAvailability();
    // The account-set switch (status-bar link and the settings hub). True when the
    // program now works in another set.
    bool SwitchAccountSet();
    // The start page and its shortcut buttons (1 favourites, 2 recently used).
    class TF_Often *startPage() const { return m_often; }
    void LoadCustomShortcuts();
    void LoadRecentShortcuts();
    void ClearShortcutButtons(int kind);
    // Brings the start page up (menu 其它操作 → 常用功能, Ctrl+0), the focus on its first shortcut.
    void ShowStartPage();
    // Runs the function a shortcut stands for; a pair no function has does nothing.
    void ActivateShortcut(const QString &form, const QString &sender);
    // Loads the goods class and customer type trees again from the account set.
    void ReloadClassTrees() { LoadClassTrees(); }

    // Shows an exception that reached the message loop.
    static void ApplicationEvents1Exception(const std::exception &e);

    QTabWidget *AdvPageControl1;
    QWidget *AdvPanel1;        // tool bar
    QWidget *AdvPanel2;        // navigation column
    QStackedWidget *Frames;    // hub pages
    QLabel *RzClockStatus1, *RzStatusPane1, *RzStatusPane2, *RzStatusPane3, *Label1;
    QTreeWidget *RzTreeView1, *RzTreeView2; // goods classes, customer types (hidden)
    QTimer *Timer1, *Timer2, *Timer5;

    // The clock of the timers (tests set their own); the system time by default.
    static void setClock(std::function<QDateTime()> clock);
    static QDateTime now();
    // When the next automatic backup is due (invalid while switched off).
    QDateTime nextBackup() const { return m_nextBackup; }

public slots:
    void FormShow();
    // Automatic backup: due every AdvEdit3 hours; runs without blocking the window.
    void Timer1Timer();
    // Birthday greetings, once after start.
    void Timer5Timer();
    void AdvShapeButton7Click(); // F7: shift data
    void StartPOS();
    void StartUploadProgram(bool hidden);
    void OpenHelp();
    void OpenVendorPage();

signals:
    // An automatic backup ended.
    void backupFinished(bool ok);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool FormCloseQuery();
    void FormClose();

private:
    void buildToolBar();
    void buildFirstPage();
    void buildMenus();
    void buildStatusBar();
    void applySkin();
    void applyOemName();
    void LoadClassTrees();
    // Binds a button to a function: clicking opens it; enabled when available.
    void bind(QToolButton *b, const QString &function);
    // A menu item that presses `button` (of a hub or the tool bar).
    QAction *pressItem(QMenu *menu, const QString &name, const QString &caption, QToolButton *button);
    QAction *functionItem(QMenu *menu, const QString &name, const QString &caption, const QString &function);
    QToolButton *hubButton(const QString &frame, const QString &button) const;
    bool routeKey(QKeyEvent *e);
    bool pressFocusedButton(QWidget *focus, QKeyEvent *e);
    void armTimers();
    // The start page's shortcuts and the setup frame's buttons that press menu items.
    void buildStartPage();
    void buildReportCentre(class TF_ReportBB *page);

    std::unique_ptr<TDM> m_dm;
    DocumentPrinter m_printer{this};
    FormHost *m_host = nullptr;
    QButtonGroup *m_nav = nullptr;
    QHash<QString, QToolButton *> m_navButtons;
    QList<QPair<QToolButton *, QString>> m_bound;               // button -> function
    QList<QPair<QAction *, QToolButton *>> m_pressItems;        // menu item -> button it presses
    QList<QPair<QAction *, QString>> m_functionItems;           // menu item -> function
    QHash<QString, QToolButton *> m_toolButtons;
    QProcess *m_upload = nullptr;
    bool m_shown = false;
    bool m_closing = false;
    QString m_bracketedName;
    class TF_Often *m_often = nullptr;
    QDateTime m_nextBackup;
    class DbToolRun *m_backupRun = nullptr;
};
