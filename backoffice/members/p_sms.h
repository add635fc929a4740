#pragma once
// "短信群发": the SMS client. Five pages: the account and the automatic messages'
// switches and templates (短信设置), recipients from the members (会员短信群发) and
// the customers (客户短信群发), the list send itself (自定义短信群发) and the send log
// (短信发送查询). Rules and storage: engine/smssettings.h, engine/smsbulk.h.
//
// Other forms (member tracking, reminders, the customer reports) open it on its list
// page with their recipients through SendToList().
//
// Every gateway call runs with the wait cursor and its button disabled until the
// answer; a click made meanwhile is dropped, never run as a second call.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QDateEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKvGrid;

class TF_SMS : public QDialog {
    Q_OBJECT
public:
    explicit TF_SMS(QWidget *parent = nullptr);

    // Opens the form modally on "自定义短信群发" with `phones` (one number per line)
    // as its recipient list.
    static void SendToList(QWidget *parent, const QString &phones);
    // Shows the list page with these recipients (what SendToList does before showing).
    void setRecipients(const QString &phones);

    // Pages, in order.
    QTabWidget *AdvPageControl1;
    // 短信设置
    QLineEdit *AdvEdit1, *AdvEdit2;    // account name, password (masked)
    QComboBox *AdvComboBox1;           // 网通用户 / 电信用户
    QPushButton *Button1, *Button2, *Button3; // 登录, 显示余额, 修改密码
    QLabel *Label2;                    // remaining count "n条"
    QCheckBox *CheckBox1;              // 软件启动时自动登录
    // the four templates: birthday, top-up, member purchase, customer purchase
    QCheckBox *TplSwitch[4];
    QPlainTextEdit *TplText[4];
    QLabel *TplLeft[4];
    QPushButton *TplSave[4], *TplClear[4];
    QPlainTextEdit *Memo5;             // 参数说明
    // 会员短信群发
    QLineEdit *AdvEdit3;
    QComboBox *AdvComboBox2;
    QPushButton *Button12, *Button13;  // 查询, 群发短信
    TKvGrid *DBGridEh1;
    QMenu *PopupMenu1;
    QAction *N1, *N2, *N3;             // selected, all found, only with phone
    // 客户短信群发
    QLineEdit *AdvEdit4, *AdvEdit5;    // search text, chosen customer type
    QToolButton *SpeedButton1;         // opens the type picker
    QWidget *TypePanel;
    QTreeWidget *RzTreeView1;
    QPushButton *Button16, *Button17;  // 确定, 取消
    QPushButton *Button14, *Button15;  // 查询, 群发短信
    TKvGrid *DBGridEh2;
    QMenu *PopupMenu2;
    QAction *N4, *N5, *N6;
    // 自定义短信群发
    QPlainTextEdit *Memo6;             // recipients
    QLabel *Label10;                   // 共有n个电话
    QPushButton *Button18, *Button19, *Button20; // 导入文本文件, 导入EXCEL文件, 检查手机号
    QStackedWidget *ContentStack;      // content, or the result after a send
    QPlainTextEdit *Memo7;             // content
    QLabel *Label11;                   // 您还可以输入n个字
    QPushButton *Button21, *Button22, *Button23; // 内容检查, 发送, 退出
    QPlainTextEdit *Memo8;             // 返回信息
    QPushButton *Button24;             // 返回
    // 短信发送查询
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QToolButton *SpeedButton2;         // quick ranges
    QLineEdit *AdvEdit6;
    QPushButton *Button25, *Button26, *Button27; // 查询, 导出, 清除
    TKvGrid *DBGridEh3;
    QMenu *PopupMenu3;

public slots:
    void Button1Click();  // 登录
    void Button2Click();  // 显示余额
    void Button3Click();  // 修改密码
    void CheckBox1Click();
    void TemplateSwitchClick(int i);
    void TemplateSaveClick(int i);
    void Button12Click(); // members: 查询
    void Button13Click(); // members: 群发短信
    void MemberSelectedClick();
    void Button14Click(); // customers: 查询
    void Button15Click(); // customers: 群发短信
    void CustomerSelectedClick();
    void ChooseType(QTreeWidgetItem *item);
    void Button18Click(); // 导入文本文件
    void Button19Click(); // 导入EXCEL文件
    void Button20Click(); // 检查手机号
    bool Get_Str(bool quiet); // 内容检查
    void Button22Click(); // 发送
    void Button24Click(); // 返回
    void Button25Click(); // log: 查询
    void Button26Click(); // 导出
    void Button27Click(); // 清除
    void SetDatePreset(int preset);

private:
    void buildSettingsPage();
    void buildMemberPage();
    void buildCustomerPage();
    void buildSendPage();
    void buildLogPage();
    void loadSettings();
    void showListPage(const QString &phones);
    // The grid's recipients onto the list page (nothing for an empty grid); the
    // current row's phone alone, when it has one.
    void takeAll(TKvGrid *grid, const std::function<QString()> &recipients);
    void takeCurrent(TKvGrid *grid, const QString &phoneField);
    void selectLine(QPlainTextEdit *memo, int line);
    // True (after `message` and focusing `field`) when the trimmed text is empty.
    static bool refuseEmpty(const QString &text, const QString &message, QWidget *field);
    void selectText(QPlainTextEdit *memo, int at, int length);
    // Runs a gateway call with `button` disabled and the wait cursor; false when a
    // call is already running.
    bool gatewayCall(QPushButton *button, const std::function<void()> &call);
    bool m_busy = false;
    QStringList m_typeCodes;
    // The recipients of the list each grid shows, as its last query selected them.
    std::function<QString()> m_memberRecipients, m_customerRecipients;
};
