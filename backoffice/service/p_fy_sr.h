#pragma once
// The item editor of the expense and income lists ("费用设置" / "收入设置"): the name
// (label: the kind word and "名称：") and the remark. Saving checks the name and
// writes through the engine; a refused name keeps the dialog open on the name.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TF_Fy_Sr : public QDialog {
    Q_OBJECT
public:
    // `zt` the kind; `id` 0 for a new item, else the item edited with its name and remark.
    TF_Fy_Sr(int zt, int id = 0, const QString &name = {}, const QString &remark = {}, QWidget *parent = nullptr);
    int savedId() const { return m_id; }

    QLabel *Label1;
    QLineEdit *AdvEdit1; // 名称
    QLineEdit *AdvEdit2; // 备    注
    QPushButton *Button1, *Button2;

public slots:
    void Button1Click();

private:
    int m_zt;
    int m_id;
};
