#include "backoffice/members/p_sms.h"
#include "backoffice/members/engine/smsbulk.h"
#include "backoffice/members/engine/smssettings.h"
#include "backoffice/members/p_sms_pass.h"
#include "core/base/datetext.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include "core/platform/sms.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_SMS)

namespace {
using Occasion = SmsSettings::Occasion;
const Occasion kOccasions[4] = {Occasion::Birthday, Occasion::TopUp, Occasion::MemberSale, Occasion::CustomerSale};
const char *const kSwitchCaptions[4] = {"会员生日提醒发送短信", "会员交费时发送短信", "会员消费时发送短信", "客户消费时发送短信"};

const char *const kPlaceholders =
    "<会员卡号>：会员卡号\n<会员姓名>：会员姓名\n<交费金额>：交费金额\n<消费金额>：本次消费金额\n"
    "<累计消费>：累计消费金额\n<本次积分>：本次积分\n<当前积分>：当前积分\n<卡内余额>：卡内余额\n"
    "<当前日期>：当前日期\n<当前时间>：当前时间\n<生日日期>：会员生日\n<优惠金额>：优惠金额\n"
    "<客户名称>：客户名称\n<应收金额>：应收金额\n<实收金额>：实收金额\n<欠款金额>：欠款金额\n<兑换积分>：兑换积分";
}

TF_SMS::TF_SMS(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SMS"));
    setWindowTitle(QStringLiteral("短信群发"));
    auto *v = new QVBoxLayout(this);
    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    v->addWidget(AdvPageControl1);
    buildSettingsPage();
    buildMemberPage();
    buildCustomerPage();
    buildSendPage();
    buildLogPage();
    for (QPushButton *b : findChildren<QPushButton *>()) b->setAutoDefault(false);
    Button1->setAutoDefault(true); // Enter on "登录", where Enter in the password leads

    auto *enter = EnterMovesOn::install(this);
    enter->setAction(AdvEdit1, [this] { AdvEdit2->setFocus(); });
    enter->setAction(AdvEdit2, [this] { Button1->setFocus(); });
    enter->setAction(AdvEdit3, [this] { Button12Click(); });
    enter->setAction(AdvEdit4, [this] { Button14Click(); });
    enter->setAction(AdvEdit6, [this] { Button25Click(); });

    // a page shown by Ctrl+Tab or a click starts at its first field
    connect(AdvPageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        QWidget *first[] = {AdvEdit1, AdvEdit3, AdvEdit4, Memo6, AdvEdit6};
        if (page >= 0 && page < 5) first[page]->setFocus();
    });
    loadSettings();
    const QDate today = DateText::currentDateTime().date();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    AdvPageControl1->setCurrentIndex(0);
    AdvEdit1->setFocus();
    resize(900, 640);
}

void TF_SMS::SendToList(QWidget *parent, const QString &phones)
{
    TF_SMS f(parent);
    f.setRecipients(phones);
    Modal::exec(&f);
}

void TF_SMS::setRecipients(const QString &phones) { showListPage(phones); }

// ---------------------------------------------------------------- settings page

void TF_SMS::buildSettingsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AdvTabSheet1"));
    AdvPageControl1->addTab(page, QStringLiteral("短信设置"));
    auto *v = new QVBoxLayout(page);

    auto *account = new QGroupBox(QStringLiteral("短信帐号"), page);
    auto *g = new QGridLayout(account);
    AdvEdit1 = new QLineEdit(account);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit2 = new QLineEdit(account);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setEchoMode(QLineEdit::Password);
    AdvComboBox1 = new QComboBox(account);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->addItems({QStringLiteral("网通用户"), QStringLiteral("电信用户")});
    auto button = [](const QString &text, const char *name, QWidget *parent) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Button1 = button(QStringLiteral("登录"), "Button1", account);
    Button2 = button(QStringLiteral("显示余额"), "Button2", account);
    Button3 = button(QStringLiteral("修改密码"), "Button3", account);
    Label2 = new QLabel(QStringLiteral("0条"), account);
    Label2->setObjectName(QStringLiteral("Label2"));
    CheckBox1 = new QCheckBox(QStringLiteral("软件启动时自动登录"), account);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    g->addWidget(new QLabel(QStringLiteral("用户名称："), account), 0, 0);
    g->addWidget(AdvEdit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("用户密码："), account), 0, 2);
    g->addWidget(AdvEdit2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("网络类型："), account), 0, 4);
    g->addWidget(AdvComboBox1, 0, 5);
    g->addWidget(Button1, 0, 6);
    g->addWidget(Button2, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("剩余条数："), account), 1, 0);
    g->addWidget(Label2, 1, 1);
    g->addWidget(Button3, 1, 3);
    g->addWidget(CheckBox1, 1, 4, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    v->addWidget(account);

    auto *body = new QHBoxLayout;
    auto *tpl = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto *box = new QGroupBox(page);
        auto *bv = new QVBoxLayout(box);
        TplSwitch[i] = new QCheckBox(QString::fromUtf8(kSwitchCaptions[i]), box);
        TplSwitch[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 2));
        TplText[i] = new QPlainTextEdit(box);
        TplText[i]->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
        TplText[i]->setTabChangesFocus(true);
        TplLeft[i] = new QLabel(box);
        TplLeft[i]->setObjectName(QStringLiteral("Label%1").arg(i + 3));
        TplSave[i] = button(QStringLiteral("保存"), "", box);
        TplSave[i]->setObjectName(QStringLiteral("Button%1").arg(i + 4));
        TplClear[i] = button(QStringLiteral("清空"), "", box);
        TplClear[i]->setObjectName(QStringLiteral("Button%1").arg(i + 8));
        auto *row = new QHBoxLayout;
        row->addWidget(TplLeft[i], 1);
        row->addWidget(TplSave[i]);
        row->addWidget(TplClear[i]);
        bv->addWidget(TplSwitch[i]);
        bv->addWidget(TplText[i], 1);
        bv->addLayout(row);
        tpl->addWidget(box, i / 2, i % 2);
        connect(TplSwitch[i], &QCheckBox::clicked, this, [this, i] { TemplateSwitchClick(i); });
        connect(TplSave[i], &QPushButton::clicked, this, [this, i] { TemplateSaveClick(i); });
        connect(TplClear[i], &QPushButton::clicked, TplText[i], &QPlainTextEdit::clear);
        connect(TplText[i], &QPlainTextEdit::textChanged, this,
                [this, i] { TplLeft[i]->setText(Sms::CharsLeftText(TplText[i]->toPlainText())); });
    }
    body->addLayout(tpl, 3);
    auto *help = new QGroupBox(QStringLiteral("参数说明"), page);
    auto *hv = new QVBoxLayout(help);
    Memo5 = new QPlainTextEdit(QString::fromUtf8(kPlaceholders), help);
    Memo5->setObjectName(QStringLiteral("Memo5"));
    Memo5->setReadOnly(true);
    Memo5->setTabChangesFocus(true);
    hv->addWidget(Memo5);
    body->addWidget(help, 1);
    v->addLayout(body, 1);

    connect(Button1, &QPushButton::clicked, this, &TF_SMS::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_SMS::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_SMS::Button3Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_SMS::CheckBox1Click);
}

void TF_SMS::loadSettings()
{
    const SmsSettings::Row r = SmsSettings::Load();
    AdvEdit1->setText(r.name);
    AdvEdit2->setText(r.pass);
    AdvComboBox1->setCurrentIndex(r.net);
    CheckBox1->setChecked(r.autoLogin);
    for (int i = 0; i < 4; ++i) {
        TplSwitch[i]->setChecked(r.on[i]);
        TplText[i]->setPlainText(r.text[i]);
        TplLeft[i]->setText(Sms::CharsLeftText(r.text[i]));
    }
}

bool TF_SMS::gatewayCall(QPushButton *button, const std::function<void()> &call)
{
    if (m_busy) return false;
    m_busy = true;
    button->setEnabled(false);
    struct Restore {
        TF_SMS *f;
        QPushButton *b;
        ~Restore()
        {
            // Input that arrived during the call reaches the disabled button and is dropped.
            QCoreApplication::processEvents();
            b->setEnabled(true);
            f->m_busy = false;
        }
    } restore{this, button};
    WaitCursor wait;
    call();
    return true;
}

void TF_SMS::Button1Click()
{
    if (refuseEmpty(AdvEdit1->text(), QStringLiteral("用户名称不能为空,请重新输入！"), AdvEdit1) ||
        refuseEmpty(AdvEdit2->text(), QStringLiteral("用户密码不能为空,请重新输入！"), AdvEdit2))
        return;
    int code = 0;
    if (!gatewayCall(Button1, [&] { code = SmsSettings::Login(AdvEdit1->text(), AdvEdit2->text(), AdvComboBox1->currentIndex()); }))
        return;
    if (const QString text = SmsSettings::LoginText(code); !text.isEmpty()) Msg::information(text);
    if (code == Sms::UnknownAccount) {
        AdvEdit1->setFocus();
        return;
    }
    if (code == Sms::WrongPassword) {
        AdvEdit2->setFocus();
        return;
    }
    Button2Click();
}

void TF_SMS::Button2Click()
{
    SmsSettings::Balance b;
    if (!gatewayCall(Button2, [&] { b = SmsSettings::QueryBalance(); })) return;
    if (b.code == 0) Label2->setText(QStringLiteral("%1条").arg(b.messages));
    else if (b.code == Sms::NotLoggedIn) Msg::information(QStringLiteral("用户未登录，请先登录！"));
    else Msg::information(QStringLiteral("出现错误：请查询网络！"));
}

void TF_SMS::Button3Click()
{
    TF_SMS_Pass d(this);
    Modal::exec(&d);
}

void TF_SMS::CheckBox1Click() { SmsSettings::SetAutoLogin(CheckBox1->isChecked()); }

void TF_SMS::TemplateSwitchClick(int i) { SmsSettings::SetSwitch(kOccasions[i], TplSwitch[i]->isChecked()); }

void TF_SMS::TemplateSaveClick(int i)
{
    if (const auto r = SmsSettings::SaveTemplate(kOccasions[i], TplText[i]->toPlainText())) {
        Msg::information(r->message());
        if (r->at() >= 0) selectText(TplText[i], r->at(), 1);
        TplText[i]->setFocus();
        return;
    }
    Msg::information(QStringLiteral("保存成功！"));
}

bool TF_SMS::refuseEmpty(const QString &text, const QString &message, QWidget *field)
{
    if (!text.trimmed().isEmpty()) return false;
    Msg::information(message);
    field->setFocus();
    return true;
}

void TF_SMS::selectText(QPlainTextEdit *memo, int at, int length)
{
    QTextCursor c = memo->textCursor();
    c.setPosition(at);
    c.setPosition(at + length, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
}

void TF_SMS::selectLine(QPlainTextEdit *memo, int line)
{
    const QTextBlock b = memo->document()->findBlockByNumber(line);
    if (!b.isValid()) return;
    selectText(memo, b.position(), b.length() - 1);
    memo->setFocus();
}
