#pragma once
// The shelf-life dialog: asks for the production date of goods with a shelf life
// and shows the expiry date ("yyyy-MM-dd") the caller stores with the inbound line.
#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

class TF_Yxq : public QDialog {
    Q_OBJECT
public:
    explicit TF_Yxq(QWidget *parent = nullptr);
    // Fills the labels: code, name, shelf-life text, model and brand; the day count.
    void setGoods(const QString &code, const QString &name, const QString &lifeText, const QString &modelBrand, int days);
    int Days = 0;
    QString expiryText() const;
    QLabel *Label2, *Label4, *Label6, *Label8, *Label11;
    QDateEdit *DateTimePicker1;
    QPushButton *Button1, *Button2;
public slots:
    void DateTimePicker1Change();
protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
