#pragma once
// "特殊积分设置": a goods item earns a number of points per unit sold instead of
// points by amount.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_tssp_set : public QDialog {
    Q_OBJECT
public:
    explicit TF_tssp_set(QWidget *parent = nullptr);
    // Fills the dialog from the goods row; false when the goods item is gone.
    bool LoadGoods(const QString &goods);
    QLabel *Label5, *Label6, *Label7, *Label8;
    QCheckBox *CheckBox1;
    QLineEdit *AdvEdit1;
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
private:
    QString m_goods;
};
