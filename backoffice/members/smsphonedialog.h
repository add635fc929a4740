#pragma once
// The frame of the two phone-import dialogs ("导入手机号"): "选择文件" with the
// dialog's own options beside and below it, the resulting list with its count
// "共有n个电话", "确定" (ends with OK) and "退出". Esc closes.
#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

class TSmsPhoneDialog : public QDialog {
    Q_OBJECT
public:
    // The list as it stands (the SMS form trims it).
    QString phones() const;
    QPushButton *Button1;           // 选择文件
    QPlainTextEdit *Memo1;
    QLabel *Label1;                 // 共有n个电话
    QPushButton *Button2, *Button3; // 确定, 退出
protected:
    TSmsPhoneDialog(QWidget *parent, const QString &name);
    // A file chosen through the open dialog with `filter`; empty when cancelled.
    QString chooseFile(const QString &filter);
    QHBoxLayout *TopRow;   // "选择文件" and what follows it (insert before the final stretch)
    QVBoxLayout *Options;  // rows between the top row and the list
};
