#include "backoffice/members/p_sms_excel.h"
#include "backoffice/members/engine/smsbulk.h"
#include "core/base/msg.h"
#include "core/formkit/waitcursor.h"
#include "core/platform/sheetreader.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString kOpenFailed = QStringLiteral("打开EXCEL失败,错误信息:");
}

TF_SMS_Excel::TF_SMS_Excel(QWidget *parent) : TSmsPhoneDialog(parent, QStringLiteral("F_SMS_Excel"))
{
    AdvEdit1 = new QLineEdit(QStringLiteral("1"), this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), AdvEdit1));
    AdvEdit1->setMaximumWidth(60);
    TopRow->insertSpacing(1, 12);
    TopRow->insertWidget(2, new QLabel(QStringLiteral("选择的EXCEL文件中第"), this));
    TopRow->insertWidget(3, AdvEdit1);
    TopRow->insertWidget(4, new QLabel(QStringLiteral("列为要导入的手机号"), this));
    connect(Button1, &QPushButton::clicked, this, &TF_SMS_Excel::Button1Click);
    connect(AdvEdit1, &QLineEdit::textChanged, this, &TF_SMS_Excel::Insert_SMS);
}

void TF_SMS_Excel::Button1Click()
{
    const QString path = chooseFile(QStringLiteral("*.xls *.xlsx"));
    if (!path.isEmpty()) loadFile(path);
}

bool TF_SMS_Excel::loadFile(const QString &path)
{
    QString error;
    {
        WaitCursor wait;
        try {
            SheetReader::read(path, 1, 1); // refuses what is no readable workbook
        } catch (const SheetError &e) {
            error = e.message();
        }
    }
    if (!error.isEmpty()) {
        m_path.clear();
        Msg::error(kOpenFailed + error);
        return false;
    }
    m_path = path;
    Insert_SMS();
    return true;
}

void TF_SMS_Excel::Insert_SMS()
{
    const int column = AdvEdit1->text().toInt();
    if (m_path.isEmpty() || column <= 0) return;
    QString lines, error;
    {
        WaitCursor wait;
        try {
            lines = SmsBulk::ColumnLines(SheetReader::read(m_path, column), column);
        } catch (const SheetError &e) {
            error = e.message();
        }
    }
    if (!error.isEmpty()) {
        Msg::error(kOpenFailed + error);
        return;
    }
    Memo1->setPlainText(lines);
}
