#pragma once
// The batch price change of the goods listed in the goods list: each of the nine
// prices may become a percentage of any of them.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;
class QSpinBox;

class TF_SetPrice : public QDialog {
    Q_OBJECT
public:
    explicit TF_SetPrice(QWidget *parent = nullptr);
    QStringList Codes; // the goods of the list
    QComboBox *Source[9];
    QSpinBox *Percent[9];
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
};
