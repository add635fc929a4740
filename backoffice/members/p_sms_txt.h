#pragma once
// "导入手机号" from a text file: the file's numbers, split at the chosen separator,
// one per line. The SMS form takes the list when the dialog ends with "确定".
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TF_SMS_Txt : public QDialog {
    Q_OBJECT
public:
    explicit TF_SMS_Txt(QWidget *parent = nullptr);
    QString phones() const;
    // Loads a file as "选择文件" does after its dialog; false (with a message) when
    // it cannot be read.
    bool loadFile(const QString &path);

    QPushButton *Button1;          // 选择文件
    QRadioButton *RadioButton[5];  // 回车, 逗号(,), 分号(;), 空格( ), 其它
    QLineEdit *AdvEdit1;           // the other separator
    QPlainTextEdit *Memo1;
    QLabel *Label1;                // 共有n个电话
    QPushButton *Button2, *Button3; // 确定, 退出
public slots:
    void Button1Click();
    void SeparatorClick(int i);
    void AdvEdit1Exit();
private:
    void rebuild(const QString &separator);
    QString m_source;
};
