#pragma once
// The entry dialog of an expense ("添加支出费用", TF_Money_OutAdd) or of other income
// ("添加其它收入", TF_Money_InAdd): item, amount, handler, account, day and remark.
// The lists take choices from the list only; the item, handler and account last
// chosen are kept per workstation under the dialog's Name. Enter moves from the item
// to the amount, the handler, the account, the remark and saves. The amount takes a
// sign first only, one point and two decimals. Tag 0 adds a record; setRecord edits
// one (caption "修改费用支出" / "修改其它收入"). A save is one engine call; the dialog
// closes with OK after it.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TMoneyEdit;

class TMoneyRecordDialog : public QDialog {
    Q_OBJECT
public:
    TMoneyRecordDialog(int zt, QWidget *parent);
    int kind() const { return m_zt; }
    int Tag = 0; // the record edited, 0 for a new one

    // Opens the dialog on a record: the lists select its names where they still
    // stand in them, a day that cannot be read leaves today.
    void setRecord(int id, const QString &item, const QString &amount, const QString &handler, const QString &account,
                   const QString &remark, const QString &rq);

    QGroupBox *GroupBox1;
    QComboBox *AdvComboBox1; // item
    QToolButton *SpeedButton1; // the item list of the kind
    TMoneyEdit *AdvEdit1;    // amount
    QComboBox *AdvComboBox2; // 经办人
    QComboBox *AdvComboBox3; // account
    QDateEdit *DateTimePicker1;
    QLineEdit *AdvEdit2;     // 备注信息
    QPushButton *Button1, *Button2;

public slots:
    void Button1Click();
    void SpeedButton1Click();

private:
    void fillItems();
    int m_zt;
};

class TF_Money_OutAdd : public TMoneyRecordDialog {
    Q_OBJECT
public:
    explicit TF_Money_OutAdd(QWidget *parent = nullptr) : TMoneyRecordDialog(0, parent) {}
};

class TF_Money_InAdd : public TMoneyRecordDialog {
    Q_OBJECT
public:
    explicit TF_Money_InAdd(QWidget *parent = nullptr) : TMoneyRecordDialog(1, parent) {}
};
