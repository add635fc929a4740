#pragma once
// The new-account-set wizard "新增账套": names, first options, confirmation.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QFrame;

class TF_AccountAddSQL : public QDialog {
    Q_OBJECT
public:
    explicit TF_AccountAddSQL(QWidget *parent = nullptr);
    int Tag = 0; // 0 from the choice dialog, 1 from the account-set administration

    // The set made by "完成" (valid after the dialog accepted).
    QString createdName() const { return m_name; }
    QString createdDbName() const { return m_dbName; }
    QString createdRemark() const { return m_remark; }

    QStackedWidget *Notebook1;
    // page "1"
    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit3;
    QCheckBox *CheckBox8;
    QPushButton *HelpButton;
    QFrame *Panel1;
    QPushButton *PanelClose;
    QPushButton *Button1, *Button2; // 下一步, 退出
    // page "2"
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7;
    QLineEdit *AdvEdit4, *AdvEdit5;
    QPushButton *Button3, *Button4, *Button5; // 下一步, 退出, 上一步
    // page "3"
    QLabel *Label11, *Label12, *Label13;
    QPushButton *Button6, *Button7; // 完成, 退出
public slots:
    void Button1Click();
    void Button3Click();
    void Button5Click();
    void Button6Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
private:
    QString m_name, m_dbName, m_remark;
};
