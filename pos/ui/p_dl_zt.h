#pragma once
// The counter's start-up wizard "选择联网方式": online on an account set of a
// server, or offline on the local file; the account-set choice, the refresh of the
// local copies, and the cashier's first login. Accepted only after a successful
// login (the login state is then in Pos::DM()); rejected when the user quits, after
// which the program ends.
#include "pos/engine/counterlogin.h"
#include "core/db/dbconnection.h"
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace Pos {
class LanSearch;
class NetProbe;

class TF_dl_zt : public QDialog {
    Q_OBJECT
public:
    explicit TF_dl_zt(QWidget *parent = nullptr);
    ~TF_dl_zt() override;
    // The network search's probe (tests give their own).
    void setNetProbe(std::unique_ptr<NetProbe> probe);

    QStackedWidget *Notebook1;
    // page "1"
    QRadioButton *RadioButton1, *RadioButton2;
    QGroupBox *GroupBox1;
    QComboBox *ComboBox1;       // server
    QPushButton *SpeedButton1;  // search the network
    QLineEdit *Edit1;           // database password
    QLabel *Label_Port;
    QLineEdit *Edit2;           // port
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;   // 测试连接, 下一步, 退出
    // page "2"
    QTableWidget *StringGrid1;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn6;   // 上一步, 下一步, 退出
    // page "3"
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6;
    QPlainTextEdit *Memo1;
    QProgressBar *ProgressBar1;
    QPushButton *BitBtn7, *BitBtn8, *BitBtn9, *BitBtn10, *BitBtn11; // 开始更新数据, 跳过本次更新, 上一步, 下一步, 退出
    QCheckBox *CheckBox7;
    // page "4"
    QComboBox *ComboBox2;       // operator
    QLineEdit *Edit3;           // password
    QLabel *Label_Refresh;      // link "更新本地数据库"
    QLabel *Image1;             // the maker's image
    QPushButton *BitBtn12, *BitBtn13, *BitBtn14; // 上一步, 登录, 退出

    // The page shown: 1 to 4.
    int page() const;

public slots:
    void FormShow();
    void BitBtn1Click();  // 测试连接(F9)
    void Page1Next();
    void Page2Next();
    void Page3Next();
    void UpdateClick();   // 开始更新数据(F5)
    void BackClick();
    void RefreshLinkClick(); // the link "更新本地数据库": the refresh page
    void LoginClick();
    void LoadIP();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
private:
    void showPage(int n);
    void refreshDecision();
    ServerSettings typedServer() const;
    bool portShown() const;
    bool startService(const ServerSettings &s);
    bool handleKey(QKeyEvent *k);

    bool m_portHidden = false;
    ServerSettings m_server;
    QString m_database;
    QList<CounterOperator> m_ops;
    std::unique_ptr<LanSearch> m_search;
};
}
