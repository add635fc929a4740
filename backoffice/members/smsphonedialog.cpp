#include "backoffice/members/smsphonedialog.h"
#include "backoffice/members/engine/smsbulk.h"
#include "core/formkit/modal.h"
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSmsPhoneDialog::TSmsPhoneDialog(QWidget *parent, const QString &name) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("导入手机号"));
    auto *v = new QVBoxLayout(this);
    auto button = [this](const QString &text, const char *objectName) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(objectName));
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button(QStringLiteral("选择文件"), "Button1");
    TopRow = new QHBoxLayout;
    TopRow->addWidget(Button1);
    TopRow->addStretch();
    v->addLayout(TopRow);
    Options = new QVBoxLayout;
    v->addLayout(Options);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    v->addWidget(Memo1, 1);
    auto *bottom = new QHBoxLayout;
    Label1 = new QLabel(SmsBulk::CountText({}), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Button2 = button(QStringLiteral("确定"), "Button2");
    Button3 = button(QStringLiteral("退出"), "Button3");
    bottom->addWidget(Label1, 1);
    bottom->addWidget(Button2);
    bottom->addWidget(Button3);
    v->addLayout(bottom);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Label1->setText(SmsBulk::CountText(Memo1->toPlainText())); });
    resize(480, 400);
}

QString TSmsPhoneDialog::phones() const { return Memo1->toPlainText(); }

QString TSmsPhoneDialog::chooseFile(const QString &filter)
{
    QFileDialog dlg(this, QStringLiteral("选择文件"), QString(), filter);
    dlg.setObjectName(QStringLiteral("OpenDialog1"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (Modal::exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}
