#pragma once
// "保存单据提示": asked when a document is saved. Shows its money summary and lets the
// operator hold it ("临时保存": no effect on stock or accounts, can be reopened) or
// post it ("直接保存"). The last choice is remembered in SysSetup.ini, section F_Hint,
// key RadioButton1 (true = hold). The amounts carry the captions of the document's
// side (the caller's, or those of a purchase). Without the right to post that document kind the
// caller passes canPost = false: "直接保存" is disabled and "临时保存" checked.
//
//   TF_Hint::Setup s{payable, paid, discount, prepay, debt, Rights::Granted(Rights::Purchase, 8)};
//   switch (TF_Hint::ask(s, this).value_or(TF_Hint::Choice::Cancel)) { ... }
#include "core/base/currency.h"
#include <QDialog>
#include <QStringList>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TF_Hint : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Hold, Post };
    struct Setup {
        Currency payable, paid, discount, prepay, debt;
        bool canPost = true;
        bool showPrepay = true;   // the purchase receipt and the sale show the prepayment deducted
        // Captions of payable, paid, discount and debt as the document names them
        // (a sale: "应收金额：" ...); empty: "本单应付金额：", "本单实付金额：" ...
        QStringList captions;
    };
    explicit TF_Hint(const Setup &setup, QWidget *parent = nullptr);
    Choice choice() const;
    // The choice after OK; nothing after Cancel.
    static std::optional<Choice> ask(const Setup &setup, QWidget *parent = nullptr);
    // Tells the operator a document was held under `number`, not posted: the form is
    // ready for the next one either way, so a held document is never taken for a
    // posted one (the remembered "临时保存" holds on F5 F5 without asking).
    static void tellHeld(const QString &number);

    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit3, *AdvEdit4, *AdvEdit5;
    QRadioButton *RadioButton1, *RadioButton2;
    QPushButton *Button1, *Button2;
public slots:
    void RadioButton1Click();
    void RadioButton2Click();
protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
