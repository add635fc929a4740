#include "backoffice/members/p_sms_txt.h"
#include "backoffice/members/engine/smsbulk.h"
#include "core/base/msg.h"
#include <QFile>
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

TF_SMS_Txt::TF_SMS_Txt(QWidget *parent) : TSmsPhoneDialog(parent, QStringLiteral("F_SMS_Txt"))
{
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
    Options->addLayout(seps);
    connect(Button1, &QPushButton::clicked, this, &TF_SMS_Txt::Button1Click);
    connect(AdvEdit1, &QLineEdit::editingFinished, this, &TF_SMS_Txt::AdvEdit1Exit);
}

// Hiding the dialog takes the focus from the separator field, whose leaving would
// otherwise reach this part of the dialog after it is gone.
TF_SMS_Txt::~TF_SMS_Txt() { AdvEdit1->disconnect(this); }

void TF_SMS_Txt::Button1Click()
{
    const QString path = chooseFile(QStringLiteral("*.txt"));
    if (!path.isEmpty()) loadFile(path);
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
