#pragma once
// The payment document of one partner: the supplier payment "付款单" (TF_FK_FKD) and
// the customer receipt "收款单" (TF_SK_SKD) are this dialog over their document side.
// The operator ticks open documents; the amount and the discount are spread over them
// in the form (SettleSpread), and "保存(F5)" (F5 from any field) asks, then saves in
// one transaction.
#include "backoffice/documents/engine/settlement.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TKvGrid;
class TMoneyEdit;

class TSettleDialog : public QDialog {
    Q_OBJECT
public:
    TSettleDialog(const DocumentSide &side, QWidget *parent);
    const DocumentSide &side() const { return m_side; }

    // Loads a partner as the ledger does (its figures and open documents).
    void LoadPartner(const QString &partnerId);
    const SettleSpread &spread() const { return m_spread; }
    QString savedNumber() const { return m_saved; }

    QLineEdit *AdvEdit1;      // partner name
    QToolButton *SpeedButton1;
    QLineEdit *AdvEdit2, *AdvEdit3;                       // telephone, contact
    QLineEdit *AdvEdit4, *AdvEdit5, *AdvEdit13, *AdvEdit6; // due, paid, prepay, discount totals
    QLabel *BalanceLabel;
    QLineEdit *AdvEdit7;      // balance
    TKvGrid *DBGridEh2;
    QCheckBox *CheckBox3;     // 选择全部欠款单据
    QLabel *CountLabel, *TotalLabel;
    TMoneyEdit *AdvEdit8;     // amount
    QComboBox *AdvComboBox3;  // payment method
    QComboBox *AdvComboBox2;  // handler
    TMoneyEdit *AdvEdit9;     // discount
    QDateEdit *DateTimePicker1;
    QLineEdit *AdvEdit10;     // note
    QCheckBox *CheckBox1;     // print after saving
    QPushButton *Button1, *Button2, *Button3;

public slots:
    void SpeedButton1Click();
    void CheckBox3Click();
    void Button1Click();
    void Button2Click();
    // Ticks or unticks the document of grid row `row` (the 状态 column, Space).
    void ToggleRow(int row);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void showPartner(const Settlement::PartnerInfo &p);
    void reloadDocuments();
    void refreshGrid(const QString &keepId = {});
    void refreshLabels();
    void amountLeft();
    void saveByKey();
    void discountLeft();
    bool checkInput();
    void print(const QString &number);

    const DocumentSide &m_side;
    QString m_partnerId;
    SettleSpread m_spread;
    QString m_saved;
};

class TF_FK_FKD : public TSettleDialog {
    Q_OBJECT
public:
    explicit TF_FK_FKD(QWidget *parent = nullptr);
};

class TF_SK_SKD : public TSettleDialog {
    Q_OBJECT
public:
    explicit TF_SK_SKD(QWidget *parent = nullptr);
};

namespace PartnerPicker {
// The partner picker of the side (supplier or customer): the chosen partner's id, or
// nothing when the operator cancels or no picker is built.
std::optional<QString> choose(const DocumentSide &side, QWidget *parent);
bool available(const DocumentSide &side);
}
