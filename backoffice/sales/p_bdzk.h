#pragma once
// The whole-document discount dialog: asks one rate (a factor, 0 to 1) that the
// calling sale or return form writes into every line of its document.
#include "core/base/currency.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_bdzk : public QDialog {
    Q_OBJECT
public:
    explicit TF_bdzk(QWidget *parent = nullptr);
    // The confirmed rate: an empty box gives 1; never below 0 nor above 1.
    Currency Rate() const;
    QLineEdit *AdvEdit1;
    QLabel *Label1;
    QPushButton *Button1, *Button2;
public slots:
    // Confirms when the box holds a rate from 0 to 1 (or nothing); otherwise says
    // why, puts the cursor back into the box and keeps the dialog open.
    bool Button1Click();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    // The box's rate; nullopt for text that is no number. Empty text is 1.
    std::optional<Currency> typedRate() const;
};
