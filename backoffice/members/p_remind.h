#pragma once
// "提醒查询": the modal reminder dialog. Five pages of what needs attention today:
// repayments due (客户还款提醒), customers who stopped buying (客户销售提醒), stock
// alarms (库存报警提醒), batches nearing their expiry (商品过期提醒) and members'
// birthdays (会员生日提醒). F2 exports and F3 prints the grid of the page shown, F4
// (only on the repayment page) shows the document, Esc closes. Three pages hand
// their phones to the SMS form. Queries: engine/reminders.h and the stock engine's
// alarm and expiry lists. Settings (SysSetup.ini, section F_Remind): CheckBox1
// "系统启动时显示该窗口" and AdvEdit5, the expiry page's day count.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QTabWidget;
class QToolButton;
class TKvGrid;
class TMoneyEdit;

class TF_Remind : public QDialog {
    Q_OBJECT
public:
    explicit TF_Remind(QWidget *parent = nullptr);

    QTabWidget *AdvPageControl1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4; // 导出 打印 查看单据 退出
    QCheckBox *CheckBox1;
    // 客户还款提醒
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QLineEdit *AdvEdit1;
    QPushButton *Button1, *Button2;
    // 客户销售提醒
    QCheckBox *CheckBox2, *CheckBox3;
    QLineEdit *AdvEdit2;
    TMoneyEdit *AdvEdit3;
    QPushButton *Button3, *Button4;
    // 库存报警提醒
    QLineEdit *AdvEdit4;
    QComboBox *AdvComboBox1;
    QPushButton *Button5;
    // 商品过期提醒
    QComboBox *AdvComboBox2;
    QRadioButton *RadioButton5, *RadioButton6;
    QLineEdit *AdvEdit5;
    QPushButton *Button6;
    // 会员生日提醒
    QRadioButton *RadioButton7, *RadioButton8;
    QLineEdit *AdvEdit6;
    QPushButton *Button7, *Button8;
    TKvGrid *DBGridEh1, *DBGridEh2, *DBGridEh3, *DBGridEh4, *DBGridEh5;

    TKvGrid *currentGrid() const;

public slots:
    void QueryRepayments();
    void QueryCustomerSales();
    void QueryAlarms();
    void QueryExpiry();
    void QueryBirthdays();
    void ExportClick();
    void PrintClick();
    void DocumentClick();
    void SendSms(); // 群发短信 of the page shown

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void run(void (TF_Remind::*query)());
    bool m_shown = false;
    bool m_closed = false;
};
