#include "backoffice/members/p_sms_txt.h"
#include "backoffice/members/engine/smsbulk.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const char *const kCaptions[5] = {"回车", "逗号(,)", "分号(;)", "空格( )", "其它"};
const char *const kSeparators[4] = {"", ",", ";", " "};
}

TF_SMS_Txt::TF_SMS_Txt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SMS_Txt"));
    setWindowTitle(QStringLiteral("导入手机号"));
    auto *v = new QVBoxLayout(this);
    Button1 = new QPushButton(QStringLiteral("选择文件"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *top = new QHBoxLayout;
    top->addWidget(Button1);
    top->addStretch();
    v->addLayout(top);
    auto *seps = new QHBoxLayout;
    seps->addWidget(new QLabel(QStringLiteral("分隔符："), this));
    for (int i = 0; i < 5; ++i) {
        RadioButton[i] = new QRadioButton(QString::fromUtf8(kCaptions[i]), this);
        RadioButton[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        seps->addWidget(RadioButton[i]);
        connect(RadioButton[i], &QRadioButton::clicked, this, [this, i] { SeparatorClick(i); });
    }
    RadioButton[0]->setChecked(true);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setMaximumWidth(60);
    seps->addWidget(AdvEdit1);
    seps->addStretch();
    v->addLayout(seps);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    v->addWidget(Memo1, 1);
    auto *bottom = new QHBoxLayout;
    Label1 = new QLabel(SmsBulk::CountText({}), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Button2 = new QPushButton(QStringLiteral("确定"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("退出"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    bottom->addWidget(Label1, 1);
    bottom->addWidget(Button2);
    bottom->addWidget(Button3);
    v->addLayout(bottom);
    for (QPushButton *b : {Button1, Button2, Button3}) b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TF_SMS_Txt::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit1, &QLineEdit::editingFinished, this, &TF_SMS_Txt::AdvEdit1Exit);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Label1->setText(SmsBulk::CountText(Memo1->toPlainText())); });
    resize(480, 400);
}

QString TF_SMS_Txt::phones() const { return Memo1->toPlainText(); }

void TF_SMS_Txt::Button1Click()
{
    QFileDialog dlg(this, QStringLiteral("选择文件"), QString(), QStringLiteral("*.txt"));
    dlg.setObjectName(QStringLiteral("OpenDialog1"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (Modal::exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    loadFile(dlg.selectedFiles().first());
}

bool TF_SMS_Txt::loadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        Msg::error(QStringLiteral("打开文件失败：") + f.errorString());
        return false;
    }
    const QString text = SmsBulk::DecodeText(f.readAll());
    Memo1->setPlainText(text);
    m_source = text.trimmed();
    return true;
}

void TF_SMS_Txt::SeparatorClick(int i)
{
    if (i == 4) {
        AdvEdit1->setFocus();
        return;
    }
    rebuild(QString::fromLatin1(kSeparators[i]));
}

void TF_SMS_Txt::AdvEdit1Exit()
{
    if (RadioButton[4]->isChecked()) rebuild(AdvEdit1->text());
}

void TF_SMS_Txt::rebuild(const QString &separator) { Memo1->setPlainText(SmsBulk::SplitBySeparator(m_source, separator)); }
