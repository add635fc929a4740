#pragma once
// "导入手机号" from a workbook: one column of the first sheet, from row 1 down to
// the first empty cell, one number per line. The SMS form takes the list when the
// dialog ends with "确定".
#include "backoffice/members/smsphonedialog.h"

class QLineEdit;

class TF_SMS_Excel : public TSmsPhoneDialog {
    Q_OBJECT
public:
    explicit TF_SMS_Excel(QWidget *parent = nullptr);
    // Opens a workbook as "选择文件" does after its dialog and reads the column;
    // false (with "打开EXCEL失败,错误信息:" and the reason) when it cannot be read.
    bool loadFile(const QString &path);

    QLineEdit *AdvEdit1;            // column number
public slots:
    void Button1Click();
    // Reads the chosen column into the list (nothing without a column or with 0).
    void Insert_SMS();
private:
    QString m_path;
};
