#pragma once
// "修改库存上限" / "修改库存下限" (TF_KC_BJSL): a new whole-number limit of one goods
// item. "确定" (or Enter in the entry) writes it; "退出" or Esc leaves it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_KC_BJSL : public QDialog {
    Q_OBJECT
public:
    TF_KC_BJSL(const QString &goods, const QString &name, const QString &stock, bool upper, int limit,
               QWidget *parent = nullptr);
    QLabel *Label2, *Label4, *Label6; // name, stock, current limit
    QLineEdit *AdvEdit1;              // the new limit
    QPushButton *Button1, *Button2;
public slots:
    void Button1Click();
private:
    QString m_goods;
    bool m_upper;
};
