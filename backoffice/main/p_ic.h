#pragma once
// Member-card settings: card use, card type, reader port and card password, kept
// in the account set (Sys_Setup) and in this computer's Sys_Setup.ini. The password
// is stored scrambled with the card key. Shown modally from the main window, or
// embedded in the member management form (setEmbedded: no exit button). The
// password is shown and the settings saved only for operators holding the right
// of the card settings.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_ic : public QDialog {
    Q_OBJECT
public:
    explicit TF_ic(QWidget *parent = nullptr);
    Q_INVOKABLE void setEmbedded(bool embedded);
    QCheckBox *CheckBox23;
    QComboBox *ComboBox1, *ComboBox2;
    QLineEdit *Edit1;
    QLabel *Label14, *Label16;
    QPushButton *Button5, *Button1;
public slots:
    void FormCreate();
    void Button5Click();
    void ComboBox1Change();
protected:
    void keyPressEvent(QKeyEvent *e) override;
private:
    bool m_mayEdit = false;
};
