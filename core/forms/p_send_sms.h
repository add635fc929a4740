#pragma once
// Confirmation of one automatic message (a top-up, a sale to a member or customer):
// the operator sees the recipient and the filled template, may correct the phone
// and the text, and sends with F5. The dialog sends nothing itself; Confirm below
// runs the whole round for the callers.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TF_Send_SMS : public QDialog {
    Q_OBJECT
public:
    explicit TF_Send_SMS(QWidget *parent = nullptr);
    // Captions for a customer instead of a member.
    void setCustomerCaptions();
    // Recipient and the filled template.
    void setRecipient(const QString &number, const QString &name, const QString &phone);
    void setContent(const QString &text);
    QString content() const; // trimmed
    QString phone(); // ends a phone correction in progress
    // Counts what is left of the text as the counter program does ("…个汉字", half
    // the GBK bytes) instead of by characters.
    void setCounterCount(bool on);

    // What a caller hands over: recipient, template text and the kind of message
    // the send log records.
    struct Message {
        bool customer = false;
        QString number, name, phone, content, kind;
        bool unnamedRecord = false; // the send log keeps no name (a sale's customer message)
        bool counter = false;       // shown by the counter program: its own count of what is left
    };
    // Shows the dialog while the confirmation switch is on (otherwise takes the
    // message as confirmed), sends the confirmed text to the confirmed phone and
    // logs the send. False when cancelled or when nothing could be sent;
    // `status` receives the service's result text.
    static bool Confirm(QWidget *parent, const Message &m, QString *status = nullptr);

    QGroupBox *GroupBox1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QLineEdit *Edit1;          // over the phone while it is being corrected
    QPlainTextEdit *Memo1;
    QCheckBox *CheckBox1;
    QPushButton *Button1, *Button2;
public slots:
    // Checks the text: empty or holding a character the service refuses keeps the
    // dialog open with a message; otherwise closes with OK.
    bool Button1Click();
    void CheckBox1Click();
    void Memo1Change();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    void editPhone();
    void endPhoneEdit();
    bool m_counterCount = false;
};
