#pragma once
// The deposit and withdrawal dialog (TF_Money_Yh_Crk): account (with the account
// list beside it), amount, handler, date and time, remark. Tag 1 records a
// withdrawal ("出款"), 2 a deposit ("入款"); `number` (the Hint) names the movement
// edited, which keeps its number. Account and handler last chosen are kept per
// workstation. Enter moves from the account to the amount, the handler, the remark
// and saves; a save is one engine call and closes the dialog.
#include "backoffice/service/engine/moneyjournal.h"
#include <QDialog>

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TMoneyEdit;

class TF_Money_Yh_Crk : public QDialog {
    Q_OBJECT
public:
    explicit TF_Money_Yh_Crk(QWidget *parent = nullptr);
    int Tag = 1;
    QString number; // Hint
    // Withdrawal (design captions) or deposit ("入款", "入款金额", "入款金额：").
    void setKind(MoneyJournal::Kind kind);
    // Opens the dialog on a movement (`amount` as a positive number).
    void setMovement(const QString &number, const QString &account, Currency amount, const QString &handler,
                     const QString &remark, const QString &rq);

    QGroupBox *GroupBox1;
    QLabel *Label2;
    QComboBox *AdvComboBox1; // 账户名称
    QToolButton *SpeedButton1;
    TMoneyEdit *AdvEdit1;
    QComboBox *AdvComboBox2; // 经办人
    QDateTimeEdit *DateTimePicker1;
    QLineEdit *AdvEdit2;
    QPushButton *Button1, *Button2;

public slots:
    void Button1Click();
};
