#include "backoffice/members/p_m_money.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/engine/memberstore.h"
#include "backoffice/members/inforows.h"
#include "backoffice/members/engine/membersms.h"
#include "backoffice/members/p_m_basicmoney.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/forms/p_send_sms.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/saveexitrow.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/waitcursor.h"
#include "core/platform/smsrecord.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TF_M_Money::TF_M_Money(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_M_Money"));
    setWindowTitle(QStringLiteral("会员交费"));
    setMinimumWidth(340);
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    const QList<QLabel *> info = addInfoRows(f, this, {"会员编号：", "会员姓名：", "会员类型：", "卡内金额："});
    Label6 = info[0];
    Label7 = info[1];
    Label8 = info[2];
    Label9 = info[3];
    AdvEdit1 = new TMoneyEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit2 = new TMoneyEdit(this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit3 = new TMoneyEdit(this);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setEnabled(false);
    for (TMoneyEdit *e : {AdvEdit1, AdvEdit2, AdvEdit3}) e->setText(QStringLiteral("0.00"));
    f->addRow(QStringLiteral("实收金额："), AdvEdit1);
    f->addRow(QStringLiteral("优惠金额："), AdvEdit2);
    f->addRow(QStringLiteral("实际存入："), AdvEdit3);
    auto *acct = new QHBoxLayout;
    AdvComboBox1 = new QComboBox(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    acct->addWidget(AdvComboBox1, 1);
    acct->addWidget(SpeedButton1);
    f->addRow(QStringLiteral("收款账户："), acct);
    AdvEdit4 = new QLineEdit(this);
    AdvEdit4->setObjectName(QStringLiteral("AdvEdit4"));
    AdvEdit4->setMaxLength(250);
    f->addRow(QStringLiteral("交费备注："), AdvEdit4);
    v->addLayout(f);
    const SaveExitRow row = SaveExitRow::add(this, v, [this] { Button1Click(); }, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"));
    Button1 = row.save;
    Button2 = row.exit;
    AccountChoice::setup(AdvComboBox1, SpeedButton1);
    connect(AdvEdit1, &QLineEdit::textChanged, this, &TF_M_Money::AmountChange);
    connect(AdvEdit2, &QLineEdit::textChanged, this, &TF_M_Money::AmountChange);
    EnterMovesOn *enter = EnterMovesOn::install(this);
    enter->setAction(AdvComboBox1, [this] { AdvEdit4->setFocus(); });
    enter->setAction(AdvEdit4, [this] { Button1->setFocus(); });
    AdvEdit1->setFocus();
}

void TF_M_Money::setMember(const QString &id, const QString &name, const QString &type, Currency money, const QString &tel)
{
    m_id = id;
    m_name = name;
    m_tel = tel;
    Label6->setText(id);
    Label7->setText(name);
    Label8->setText(type);
    Label9->setText(money.format(2));
}

void TF_M_Money::AmountChange() { AdvEdit3->setValue(AdvEdit1->value() + AdvEdit2->value()); }


void TF_M_Money::Button1Click()
{
    if (AdvComboBox1->currentText().trimmed().isEmpty()) {
        Msg::information(QStringLiteral("请先选择收款账户！"));
        AdvComboBox1->setFocus();
        return;
    }
    for (TMoneyEdit *e : {AdvEdit1, AdvEdit2})
        if (e->text().trimmed().isEmpty()) e->setText(QStringLiteral("0"));
    const QString question = QStringLiteral("会员编号：%1\r实收金额：%2\r优惠金额：%3\r收款账户：%4\r请确定以前的交费信息是否正确？")
                                 .arg(m_id, AdvEdit1->text(), AdvEdit2->text(), AdvComboBox1->currentText());
    if (!Msg::question(question)) return;
    const Currency received = AdvEdit1->value(), bonus = AdvEdit2->value();
    Members::Balance after;
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        after = Members::Store().TopUp(m_id, received, bonus, AdvComboBox1->currentText(), AdvEdit4->text());
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    // the top-up stands whatever becomes of its message
    if (Globals::SmsHyjf && !m_tel.trimmed().isEmpty() && !Globals::SmsName.isEmpty() && !Globals::SmsPass.isEmpty()) {
        TF_Send_SMS::Message m;
        m.number = m_id;
        m.name = m_name;
        m.phone = m_tel.trimmed();
        m.content = MemberSms::TopUpText(Globals::SmsHyjfText, m_id, m_name, received, bonus, after.points, after.money,
                                         DateText::currentDateTime());
        m.kind = SmsRecord::MemberTopUp;
        try {
            TF_Send_SMS::Confirm(this, m);
        } catch (...) {
        }
    }
    accept();
}
