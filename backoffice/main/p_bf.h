#pragma once
// The backup dialog "数据备份": a backup now into a chosen folder, and the settings
// of the automatic backup (folder, hours, mailing) and of the question at exit.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TF_Bf : public QDialog {
    Q_OBJECT
public:
    explicit TF_Bf(QWidget *parent = nullptr);
    QLineEdit *AdvEdit1;        // 请选择备份的路径：
    QToolButton *SpeedButton1;  // folder of the backup now
    QPushButton *Button1;       // 开始备份
    QCheckBox *CheckBox1;       // 启用自动备份功能
    QLineEdit *AdvEdit2;        // folder of the automatic backups
    QToolButton *SpeedButton2;
    QLineEdit *AdvEdit3;        // hours between automatic backups
    QCheckBox *CheckBox3;       // 备份后上传备份文件至邮箱
    QLineEdit *AdvEdit8;        // 接收邮箱地址：
    QPushButton *Button2;       // 保存
    QPushButton *Button3;       // 保存并测试发送
    QCheckBox *CheckBox2;       // 软件退出时提示备份
    QPushButton *Button4;       // 退出(Esc)
public slots:
    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
private:
    QString chooseFolder(const QString &start);
};

// Runs one backup of the current account set into `filePath` with a progress
// window; returns the error text, empty on success.
QString BackupCurrentAccountSet(QWidget *parent, const QString &filePath);
