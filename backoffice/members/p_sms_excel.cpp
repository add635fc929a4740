#include "backoffice/members/p_sms_excel.h"
#include "backoffice/members/engine/smsbulk.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include "core/platform/sheetreader.h"
#include <QFileDialog>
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

TF_SMS_Excel::TF_SMS_Excel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SMS_Excel"));
    setWindowTitle(QStringLiteral("导入手机号"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("选择文件"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    AdvEdit1 = new QLineEdit(QStringLiteral("1"), this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), AdvEdit1));
    AdvEdit1->setMaximumWidth(60);
    top->addWidget(Button1);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("选择的EXCEL文件中第"), this));
    top->addWidget(AdvEdit1);
    top->addWidget(new QLabel(QStringLiteral("列为要导入的手机号"), this));
    top->addStretch();
    v->addLayout(top);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    v->addWidget(Memo1, 1);
    auto *bottom = new QHBoxLayout;
    Label3 = new QLabel(SmsBulk::CountText({}), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Button2 = new QPushButton(QStringLiteral("确定"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("退出"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    bottom->addWidget(Label3, 1);
    bottom->addWidget(Button2);
    bottom->addWidget(Button3);
    v->addLayout(bottom);
    for (QPushButton *b : {Button1, Button2, Button3}) b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TF_SMS_Excel::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit1, &QLineEdit::textChanged, this, &TF_SMS_Excel::Insert_SMS);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Label3->setText(SmsBulk::CountText(Memo1->toPlainText())); });
    resize(480, 400);
}

QString TF_SMS_Excel::phones() const { return Memo1->toPlainText(); }

void TF_SMS_Excel::Button1Click()
{
    QFileDialog dlg(this, QStringLiteral("选择文件"), QString(), QStringLiteral("*.xls *.xlsx"));
    dlg.setObjectName(QStringLiteral("OpenDialog1"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (Modal::exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    loadFile(dlg.selectedFiles().first());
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
