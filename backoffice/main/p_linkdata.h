#pragma once
// "连接数据库": reconnects the program to the database server after a network
// failure, without restarting it.
#include <QDialog>

class QLabel;
class QPushButton;

class TF_LinkData : public QDialog {
    Q_OBJECT
public:
    explicit TF_LinkData(QWidget *parent = nullptr);
    QLabel *Label1;
    QPushButton *Button1; // 连接
    QPushButton *Button2; // 退出
public slots:
    void Button1Click();
};
