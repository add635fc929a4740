#include "core/forms/p_send_sms.h"
#include "core/formkit/formguard.h"
#include "core/admin/sysparams.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/modal.h"
#include "core/formkit/saveexitrow.h"
#include "core/platform/sms.h"
#include "core/platform/smsrecord.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TF_Send_SMS::TF_Send_SMS(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Send_SMS"));
    setWindowTitle(QStringLiteral("发送短信"));
    auto *v = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("会员信息"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QGridLayout(GroupBox1);
    auto label = [this](const char *name, const QString &text = {}) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("会员卡号："));
    Label2 = label("Label2");
    Label3 = label("Label3", QStringLiteral("会员姓名："));
    Label4 = label("Label4");
    Label5 = label("Label5", QStringLiteral("联系电话："));
    Label6 = label("Label6");
    Label6->setToolTip(QStringLiteral("点击修改联系电话"));
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->setMinimumWidth(140);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();
    auto *phoneRow = new QHBoxLayout;
    phoneRow->addWidget(Label6);
    phoneRow->addWidget(Edit1);
    phoneRow->addStretch();
    g->addWidget(Label1, 0, 0);
    g->addWidget(Label2, 0, 1);
    g->addWidget(Label3, 1, 0);
    g->addWidget(Label4, 1, 1);
    g->addWidget(Label5, 2, 0);
    g->addLayout(phoneRow, 2, 1);
    g->setColumnStretch(1, 1);
    v->addWidget(GroupBox1);
    v->addWidget(new QLabel(QStringLiteral("短信内容："), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    v->addWidget(Memo1, 1);
    Label7 = label("Label7");
    v->addWidget(Label7);
    const auto row = SaveExitRow::add(this, v, [this] { Button1Click(); }, QStringLiteral("发送(F5)"), QStringLiteral("取消(Esc)"));
    Button1 = row.save;
    Button2 = row.exit;
    CheckBox1 = new QCheckBox(QStringLiteral("不再显示该窗口"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    row.layout->insertWidget(0, CheckBox1);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Send_SMS::CheckBox1Click);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TF_Send_SMS::Memo1Change);
    Label6->installEventFilter(this);
    Edit1->installEventFilter(this);
    Memo1Change();
    resize(420, 340);
}

void TF_Send_SMS::setCustomerCaptions()
{
    GroupBox1->setTitle(QStringLiteral("客户信息"));
    Label1->setText(QStringLiteral("客户编号："));
    Label3->setText(QStringLiteral("客户名称："));
}

void TF_Send_SMS::setRecipient(const QString &number, const QString &name, const QString &phone)
{
    Label2->setText(number);
    Label4->setText(name);
    Label6->setText(phone);
}

void TF_Send_SMS::setContent(const QString &text) { Memo1->setPlainText(text); }
QString TF_Send_SMS::content() const { return Memo1->toPlainText().trimmed(); }

QString TF_Send_SMS::phone()
{
    endPhoneEdit();
    return Label6->text();
}

void TF_Send_SMS::setCounterCount(bool on)
{
    m_counterCount = on;
    Memo1Change();
}

void TF_Send_SMS::Memo1Change()
{
    Label7->setText(m_counterCount ? Sms::CounterCharsLeftText(content()) : Sms::CharsLeftText(content()));
}

bool TF_Send_SMS::Button1Click()
{
    endPhoneEdit();
    const QString text = Memo1->toPlainText();
    if (text.trimmed().isEmpty()) {
        Msg::information(QStringLiteral("短信内容不能为空,请重新输入！"));
        Memo1->setFocus();
        return false;
    }
    if (const auto bad = Sms::FirstRefusedChar(text); bad.at >= 0) {
        Msg::information(Sms::RefusedCharText(bad.c));
        QTextCursor cur = Memo1->textCursor();
        cur.setPosition(bad.at);
        cur.setPosition(bad.at + 1, QTextCursor::KeepAnchor);
        Memo1->setTextCursor(cur);
        Memo1->setFocus();
        return false;
    }
    accept();
    return true;
}

void TF_Send_SMS::CheckBox1Click()
{
    // takes effect at once, whether the message is then sent or cancelled
    FormGuard::run(this, [&] {
        SysParams::SetSmsConfirm(!CheckBox1->isChecked());
    });
}

void TF_Send_SMS::editPhone()
{
    Edit1->setText(Label6->text());
    Label6->hide();
    Edit1->show();
    Edit1->setFocus();
    Edit1->selectAll();
}

void TF_Send_SMS::endPhoneEdit()
{
    if (Edit1->isHidden()) return;
    Label6->setText(Edit1->text().trimmed());
    Edit1->hide();
    Label6->show();
}

bool TF_Send_SMS::eventFilter(QObject *o, QEvent *e)
{
    if (o == Label6 && e->type() == QEvent::MouseButtonPress) {
        editPhone();
        return true;
    }
    if (o == Edit1) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Memo1->setFocus(); // leaving the field copies the phone back
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            endPhoneEdit();
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TF_Send_SMS::Confirm(QWidget *parent, const Message &m, QString *status)
{
    QString text = m.content.trimmed(), tel = m.phone.trimmed();
    if (Globals::SysSMS_Tx) {
        TF_Send_SMS d(parent);
        if (m.customer) d.setCustomerCaptions();
        d.setCounterCount(m.counter);
        d.setRecipient(m.number, m.name, m.phone);
        d.setContent(m.content);
        if (Modal::exec(&d) != QDialog::Accepted) return false;
        text = d.content();
        tel = d.phone().trimmed();
    }
    QString result;
    const bool sent = Sms::SMS_Send(tel, text, result);
    SmsRecord::Write(tel, text, m.unnamedRecord ? QString() : m.name, result, m.kind);
    if (status) *status = result;
    return sent;
}
