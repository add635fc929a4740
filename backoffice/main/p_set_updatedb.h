#pragma once
// "升级数据库": applies every schema upgrade step to the current account set again,
// a repair when a screen misses a column or procedure.
#include <QDialog>

class QLabel;
class QPushButton;

class TF_SET_UpdateDB : public QDialog {
    Q_OBJECT
public:
    explicit TF_SET_UpdateDB(QWidget *parent = nullptr);
    QLabel *Label1;
    QPushButton *Button1; // 开始升级数据库
public slots:
    void Button1Click();
};
