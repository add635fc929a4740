#pragma once
// The restore dialog "数据恢复": replaces the current account set's data by a backup
// file (plain or ".zipx"). The account set is replaced only when the backup has
// been restored completely; otherwise it stays as it was.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

class TF_Restore : public QDialog {
    Q_OBJECT
public:
    explicit TF_Restore(QWidget *parent = nullptr);
    QLineEdit *AdvEdit1;       // 请选择恢复的文件：
    QToolButton *SpeedButton1;
    QPushButton *Button1;      // 开始恢复
    QPushButton *Button2;      // 退出
public slots:
    void SpeedButton1Click();
    void Button1Click();
};
