#pragma once
// The backup offered when the program ends "备份数据": back up into a file the user
// names, or leave; the box switches the question off for later exits.
#include <QDialog>

class QCheckBox;
class QPushButton;

class TF_AutoBf : public QDialog {
    Q_OBJECT
public:
    explicit TF_AutoBf(QWidget *parent = nullptr);
    QCheckBox *CheckBox1;   // 软件退出时显示该窗口
    QPushButton *Button1;   // 备份
    QPushButton *Button2;   // 退出
public slots:
    void Button1Click();
};
