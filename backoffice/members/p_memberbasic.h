#pragma once
// The member editor ("添加会员信息" / "修改会员信息"). An initial deposit is
// confirmed in "收费确认" before the save; the save is one call of the member store.
// The consumption password is kept as a password record: the two fields start empty,
// leaving both empty keeps the stored password, and "清除消费密码" (editing) removes it.
#include "core/base/currency.h"
#include "core/formkit/editordialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TMoneyEdit;

class TF_MemberBasic : public TKvEditorDialog {
    Q_OBJECT
public:
    explicit TF_MemberBasic(QWidget *parent = nullptr);
    // Edit mode for that member (caption "修改会员信息"); false when it is gone.
    bool LoadMember(const QString &id);
    QString SavedId() const { return m_saved; }

    QLineEdit *AdvEdit1, *AdvEdit2;      // number, name
    QComboBox *AdvComboBox1;             // type
    QToolButton *SpeedButton1;           // 设置会员类型
    QLineEdit *AdvEdit3;                 // points
    TMoneyEdit *AdvEdit4, *AdvEdit5;     // card amount, consumption
    QLineEdit *AdvEdit6, *AdvEdit7;      // password, confirmation
    QCheckBox *CheckBox5;                // 清除消费密码 (editing)
    QDateEdit *DateTimePicker1;          // joined
    QComboBox *AdvComboBox2;             // sex
    QComboBox *AdvComboBox3;             // state
    QCheckBox *CheckBox1;                // 到期日期
    QDateEdit *DateTimePicker2;
    QCheckBox *CheckBox2;                // automatic upgrade
    QComboBox *AdvComboBox4;             // 公历 / 农历
    QLineEdit *AdvEdit8, *AdvEdit9;      // month, day
    QLineEdit *AdvEdit10, *AdvEdit11, *AdvEdit12; // phone, document, address
    QPlainTextEdit *Memo1;

signals:
    // A type was added from the editor: type lists elsewhere are out of date.
    void typesChanged();

public slots:
    void SpeedButton1Click();
    void CheckBox1Click();

protected:
    void SaveData() override;
    void ClearForNext() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void loadTypes(const QString &select);
    bool confirmDeposit();
    QString m_saved;
    bool m_countersEditable = true;
    int m_shownPoints = 0;
    Currency m_shownConsume;
    std::optional<std::pair<Currency, QString>> m_deposit; // received, account
};
