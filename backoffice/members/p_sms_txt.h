#pragma once
// "导入手机号" from a text file: the file's numbers, split at the chosen separator,
// one per line. The SMS form takes the list when the dialog ends with "确定".
#include "backoffice/members/smsphonedialog.h"

class QLineEdit;
class QRadioButton;

class TF_SMS_Txt : public TSmsPhoneDialog {
    Q_OBJECT
public:
    explicit TF_SMS_Txt(QWidget *parent = nullptr);
    ~TF_SMS_Txt() override;
    // Loads a file as "选择文件" does after its dialog; false (with a message) when
    // it cannot be read.
    bool loadFile(const QString &path);

    QRadioButton *RadioButton[5];  // 回车, 逗号(,), 分号(;), 空格( ), 其它
    QLineEdit *AdvEdit1;           // the other separator
public slots:
    void Button1Click();
    void SeparatorClick(int i);
    void AdvEdit1Exit();
private:
    void rebuild(const QString &separator);
    QString m_source;
};
