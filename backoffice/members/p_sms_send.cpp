// TF_SMS: the recipient pages, the list send and the send log.
#include "backoffice/members/engine/smsbulk.h"
#include "backoffice/members/p_sms.h"
#include "backoffice/members/p_sms_excel.h"
#include "backoffice/members/p_sms_txt.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"
#include "core/base/msg.h"
#include "core/db/exesql.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include "core/admin/rights.h"
#include "core/platform/sms.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;
enum Page { SettingsPage, MemberPage, CustomerPage, SendPage, LogPage };
const QString kAllCustomers = Codes::Fixed::CustomerTypeRootName.toString();

QPushButton *newButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLineEdit *newEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// A grid with its context menu; a double click runs `onDouble`.
QMenu *attachMenu(TKvGrid *grid, QWidget *owner)
{
    auto *menu = new QMenu(owner);
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid->view(), &QWidget::customContextMenuRequested, owner,
                     [menu, grid](const QPoint &p) { menu->popup(grid->view()->viewport()->mapToGlobal(p)); });
    return menu;
}
}

// ---------------------------------------------------------------- members

void TF_SMS::buildMemberPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AdvTabSheet2"));
    AdvPageControl1->addTab(page, QStringLiteral("会员短信群发"));
    auto *v = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    AdvEdit3 = newEdit("AdvEdit3", page);
    AdvEdit3->setPlaceholderText(QStringLiteral("会员卡号、姓名、简码或电话"));
    AdvComboBox2 = new QComboBox(page);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvComboBox2->addItems(SmsBulk::MemberTypeChoices());
    Button12 = newButton(QStringLiteral("查询"), "Button12", page);
    Button13 = newButton(QStringLiteral("群发短信"), "Button13", page);
    bar->addWidget(new QLabel(QStringLiteral("查询内容："), page));
    bar->addWidget(AdvEdit3, 1);
    bar->addWidget(new QLabel(QStringLiteral("会员类型："), page));
    bar->addWidget(AdvComboBox2);
    bar->addWidget(Button12);
    bar->addWidget(Button13);
    v->addLayout(bar);
    DBGridEh1 = new TKvGrid(page, QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({C(QStringLiteral("M_ID"), QStringLiteral("会员卡号"), C::Text, 90),
                           C(QStringLiteral("M_Name"), QStringLiteral("会员姓名"), C::Text, 80),
                           C(QStringLiteral("M_Type"), QStringLiteral("会员类型"), C::Text, 80),
                           C(QStringLiteral("M_Integral"), QStringLiteral("积分"), C::Integer, 60),
                           C(QStringLiteral("M_Money"), QStringLiteral("卡内余额"), C::Money, 80),
                           C(QStringLiteral("M_Consume"), QStringLiteral("累计消费"), C::Money, 80),
                           C(QStringLiteral("M_Tel"), QStringLiteral("联系电话"), C::Text, 100),
                           C(QStringLiteral("Add_RQ"), QStringLiteral("入会日期"), C::Text, 90),
                           C(QStringLiteral("M_Sex"), QStringLiteral("性别"), C::Text, 40),
                           C(QStringLiteral("M_Birthday"), QStringLiteral("生日"), C::Text, 60),
                           C(QStringLiteral("End_Data"), QStringLiteral("有效期"), C::Text, 90),
                           C(QStringLiteral("M_Credentials"), QStringLiteral("证件号码"), C::Text, 120),
                           C(QStringLiteral("M_Address"), QStringLiteral("地址"), C::Text, 150),
                           C(QStringLiteral("M_Bz"), QStringLiteral("备注"), C::Text, 120)});
    v->addWidget(DBGridEh1, 1);
    PopupMenu1 = attachMenu(DBGridEh1, this);
    N1 = PopupMenu1->addAction(QStringLiteral("给当前选中的会员发短信"), this, &TF_SMS::MemberSelectedClick);
    N2 = PopupMenu1->addAction(QStringLiteral("给当前查到的所有会员发短信"), this, &TF_SMS::Button13Click);
    N3 = PopupMenu1->addAction(QStringLiteral("只显示有电话的会员"), this, &TF_SMS::Button12Click);
    N3->setCheckable(true);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, &TF_SMS::MemberSelectedClick);
    connect(Button12, &QPushButton::clicked, this, &TF_SMS::Button12Click);
    connect(Button13, &QPushButton::clicked, this, &TF_SMS::Button13Click);
    connect(AdvComboBox2, &QComboBox::currentIndexChanged, this, &TF_SMS::Button12Click);
}

namespace {
Members::ListFilter memberFilter(const TF_SMS *f)
{
    Members::ListFilter filter;
    filter.text = f->AdvEdit3->text().trimmed();
    if (f->AdvComboBox2->currentIndex() > 0) filter.type = f->AdvComboBox2->currentText();
    filter.withPhoneOnly = f->N3->isChecked();
    return filter;
}
}

void TF_SMS::Button12Click()
{
    WaitCursor wait;
    const Members::ListFilter filter = memberFilter(this);
    m_memberRecipients = [filter] { return SmsBulk::MemberRecipients(filter); };
    DBGridEh1->model()->loadPaged(
        [filter](TMyADOQuery &q, const QVariant &after, int limit) { Members::Store().OpenListPage(q, filter, after, limit); },
        QStringLiteral("M_ID"));
}

void TF_SMS::Button13Click()
{
    takeAll(DBGridEh1, m_memberRecipients);
}

void TF_SMS::MemberSelectedClick() { takeCurrent(DBGridEh1, QStringLiteral("M_Tel")); }

void TF_SMS::takeAll(TKvGrid *grid, const std::function<QString()> &recipients)
{
    if (grid->rowCount() == 0 || !recipients) return;
    QString list;
    {
        WaitCursor wait;
        list = recipients();
    }
    showListPage(list);
}

void TF_SMS::takeCurrent(TKvGrid *grid, const QString &phoneField)
{
    if (grid->currentRow() < 0) return;
    const QString tel = grid->currentValue(phoneField).toString().trimmed();
    if (!tel.isEmpty()) showListPage(tel);
}

// ---------------------------------------------------------------- customers

void TF_SMS::buildCustomerPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AdvTabSheet3"));
    AdvPageControl1->addTab(page, QStringLiteral("客户短信群发"));
    auto *v = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    AdvEdit4 = newEdit("AdvEdit4", page);
    AdvEdit4->setPlaceholderText(QStringLiteral("客户编号、名称、简码或电话"));
    AdvEdit5 = newEdit("AdvEdit5", page);
    AdvEdit5->setReadOnly(true);
    AdvEdit5->setText(kAllCustomers);
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    Button14 = newButton(QStringLiteral("查询"), "Button14", page);
    Button15 = newButton(QStringLiteral("群发短信"), "Button15", page);
    bar->addWidget(new QLabel(QStringLiteral("查询内容："), page));
    bar->addWidget(AdvEdit4, 1);
    bar->addWidget(new QLabel(QStringLiteral("客户类型："), page));
    bar->addWidget(AdvEdit5);
    bar->addWidget(SpeedButton1);
    bar->addWidget(Button14);
    bar->addWidget(Button15);
    v->addLayout(bar);
    DBGridEh2 = new TKvGrid(page, QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({C(QStringLiteral("C_ID"), QStringLiteral("客户编号"), C::Text, 80),
                           C(QStringLiteral("C_Name"), QStringLiteral("客户名称"), C::Text, 140),
                           C(QStringLiteral("NoteName"), QStringLiteral("客户类型"), C::Text, 90),
                           C(QStringLiteral("C_Linkman"), QStringLiteral("联系人"), C::Text, 70),
                           C(QStringLiteral("C_Tel"), QStringLiteral("联系电话"), C::Text, 100),
                           C(QStringLiteral("C_Address"), QStringLiteral("地址"), C::Text, 150),
                           C(QStringLiteral("C_Money"), QStringLiteral("应收余额"), C::Money, 80),
                           C(QStringLiteral("C_Birthday"), QStringLiteral("生日"), C::Text, 70),
                           C(QStringLiteral("C_BZ"), QStringLiteral("备注"), C::Text, 120)});
    v->addWidget(DBGridEh2, 1);
    PopupMenu2 = attachMenu(DBGridEh2, this);
    N4 = PopupMenu2->addAction(QStringLiteral("给当前选中的客户发短信"), this, &TF_SMS::CustomerSelectedClick);
    N5 = PopupMenu2->addAction(QStringLiteral("给当前查到的所有客户发短信"), this, &TF_SMS::Button15Click);
    N6 = PopupMenu2->addAction(QStringLiteral("只显示有电话的客户"), this, &TF_SMS::Button14Click);
    N6->setCheckable(true);
    connect(DBGridEh2, &TKvGrid::rowDoubleClicked, this, &TF_SMS::CustomerSelectedClick);
    connect(Button14, &QPushButton::clicked, this, &TF_SMS::Button14Click);
    connect(Button15, &QPushButton::clicked, this, &TF_SMS::Button15Click);

    // the customer-type picker, over the grid below the type field
    TypePanel = new QWidget(page);
    TypePanel->setObjectName(QStringLiteral("Panel1"));
    TypePanel->setAutoFillBackground(true);
    auto *tv = new QVBoxLayout(TypePanel);
    RzTreeView1 = new QTreeWidget(TypePanel);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->setHeaderHidden(true);
    tv->addWidget(RzTreeView1);
    auto *tb = new QHBoxLayout;
    Button16 = newButton(QStringLiteral("确定"), "Button16", TypePanel);
    Button17 = newButton(QStringLiteral("取消"), "Button17", TypePanel);
    tb->addStretch();
    tb->addWidget(Button16);
    tb->addWidget(Button17);
    tv->addLayout(tb);
    TypePanel->hide();
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (RzTreeView1->topLevelItemCount() == 0) {
            // the tree's root node is "所有客户"; an empty table still offers it
            LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::CustomerType), RzTreeView1);
            if (RzTreeView1->topLevelItemCount() == 0) new QTreeWidgetItem(RzTreeView1, {kAllCustomers});
            RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));
            RzTreeView1->setCurrentItem(RzTreeView1->topLevelItem(0));
        }
        const QPoint at = AdvEdit5->mapTo(AdvEdit5->parentWidget(), QPoint(0, AdvEdit5->height()));
        TypePanel->setGeometry(at.x(), at.y(), 260, 300);
        TypePanel->show();
        TypePanel->raise();
        RzTreeView1->setFocus();
    });
    connect(Button16, &QPushButton::clicked, this, [this] { ChooseType(RzTreeView1->currentItem()); });
    connect(Button17, &QPushButton::clicked, TypePanel, &QWidget::hide);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_SMS::ChooseType);
}

void TF_SMS::ChooseType(QTreeWidgetItem *item)
{
    if (!item) return;
    m_typeCodes.clear();
    AdvEdit5->setText(item->text(0));
    // the root stands for every customer
    if (item->text(0) != kAllCustomers && nodeData(item).Child_Num != Codes::Fixed::TreeRoot)
        m_typeCodes = DMx::ClassCodes(QStringLiteral("'") + nodeData(item).Child_Num + QStringLiteral("'") + GetString(item));
    TypePanel->hide();
    Button14Click();
    AdvEdit4->setFocus();
}

namespace {
SmsBulk::CustomerFilter customerFilter(const TF_SMS *f, const QStringList &types)
{
    return {f->AdvEdit4->text().trimmed(), types, f->N6->isChecked()};
}
}

void TF_SMS::Button14Click()
{
    WaitCursor wait;
    const SmsBulk::CustomerFilter filter = customerFilter(this, m_typeCodes);
    m_customerRecipients = [filter] { return SmsBulk::CustomerRecipients(filter); };
    DBGridEh2->model()->loadPaged(
        [filter](TMyADOQuery &q, const QVariant &after, int limit) { SmsBulk::OpenCustomerPage(q, filter, after, limit); },
        QStringLiteral("C_ID"));
}

void TF_SMS::Button15Click()
{
    takeAll(DBGridEh2, m_customerRecipients);
}

void TF_SMS::CustomerSelectedClick() { takeCurrent(DBGridEh2, QStringLiteral("C_Tel")); }

// ---------------------------------------------------------------- the list send

void TF_SMS::buildSendPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AdvTabSheet4"));
    AdvPageControl1->addTab(page, QStringLiteral("自定义短信群发"));
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *listCaption = new QLabel(QStringLiteral("要发送的手机号"), page);
    left->addWidget(listCaption);
    Memo6 = new QPlainTextEdit(page);
    Memo6->setObjectName(QStringLiteral("Memo6"));
    Memo6->setTabChangesFocus(true);
    listCaption->setBuddy(Memo6);
    left->addWidget(Memo6, 1);
    Label10 = new QLabel(SmsBulk::CountText({}), page);
    Label10->setObjectName(QStringLiteral("Label10"));
    left->addWidget(Label10);
    auto *imports = new QHBoxLayout;
    Button18 = newButton(QStringLiteral("导入文本文件"), "Button18", page);
    Button19 = newButton(QStringLiteral("导入EXCEL文件"), "Button19", page);
    Button20 = newButton(QStringLiteral("检查手机号"), "Button20", page);
    imports->addWidget(Button18);
    imports->addWidget(Button19);
    imports->addWidget(Button20);
    left->addLayout(imports);
    h->addLayout(left, 1);

    ContentStack = new QStackedWidget(page);
    auto *content = new QWidget;
    auto *cv = new QVBoxLayout(content);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->addWidget(new QLabel(QStringLiteral("短信内容："), content));
    Memo7 = new QPlainTextEdit(content);
    Memo7->setObjectName(QStringLiteral("Memo7"));
    Memo7->setTabChangesFocus(true);
    cv->addWidget(Memo7, 1);
    Label11 = new QLabel(Sms::CharsLeftText({}), content);
    Label11->setObjectName(QStringLiteral("Label11"));
    cv->addWidget(Label11);
    auto *buttons = new QHBoxLayout;
    Button21 = newButton(QStringLiteral("内容检查"), "Button21", content);
    Button22 = newButton(QStringLiteral("发送"), "Button22", content);
    Button23 = newButton(QStringLiteral("退出"), "Button23", content);
    buttons->addStretch();
    buttons->addWidget(Button21);
    buttons->addWidget(Button22);
    buttons->addWidget(Button23);
    cv->addLayout(buttons);
    ContentStack->addWidget(content);
    auto *result = new QWidget;
    auto *rv = new QVBoxLayout(result);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->addWidget(new QLabel(QStringLiteral("返回信息："), result));
    Memo8 = new QPlainTextEdit(result);
    Memo8->setObjectName(QStringLiteral("Memo8"));
    Memo8->setReadOnly(true);
    Memo8->setTabChangesFocus(true);
    rv->addWidget(Memo8, 1);
    auto *back = new QHBoxLayout;
    Button24 = newButton(QStringLiteral("返回"), "Button24", result);
    back->addStretch();
    back->addWidget(Button24);
    rv->addLayout(back);
    ContentStack->addWidget(result);
    h->addWidget(ContentStack, 1);

    connect(Memo6, &QPlainTextEdit::textChanged, this, [this] { Label10->setText(SmsBulk::CountText(Memo6->toPlainText())); });
    connect(Memo7, &QPlainTextEdit::textChanged, this, [this] { Label11->setText(Sms::CharsLeftText(Memo7->toPlainText())); });
    connect(Button18, &QPushButton::clicked, this, &TF_SMS::Button18Click);
    connect(Button19, &QPushButton::clicked, this, &TF_SMS::Button19Click);
    connect(Button20, &QPushButton::clicked, this, &TF_SMS::Button20Click);
    connect(Button21, &QPushButton::clicked, this, [this] { Get_Str(false); });
    connect(Button22, &QPushButton::clicked, this, &TF_SMS::Button22Click);
    connect(Button23, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button24, &QPushButton::clicked, this, &TF_SMS::Button24Click);
}

void TF_SMS::showListPage(const QString &phones)
{
    Memo6->setPlainText(phones);
    AdvPageControl1->setCurrentIndex(SendPage);
    // with recipients in place the content comes next
    (phones.trimmed().isEmpty() ? Memo6 : Memo7)->setFocus();
}

void TF_SMS::Button18Click()
{
    TF_SMS_Txt d(this);
    if (Modal::exec(&d) == QDialog::Accepted) Memo6->setPlainText(d.phones().trimmed());
}

void TF_SMS::Button19Click()
{
    TF_SMS_Excel d(this);
    if (Modal::exec(&d) == QDialog::Accepted) Memo6->setPlainText(d.phones().trimmed());
}

void TF_SMS::Button20Click()
{
    const SmsBulk::PhoneCheck c = SmsBulk::CheckPhones(Memo6->toPlainText());
    if (c.ok()) {
        Msg::information(SmsBulk::PhonesPassText);
        return;
    }
    Msg::information(c.message);
    if (c.line >= 0) selectLine(Memo6, c.line);
    else Memo6->setFocus();
}

bool TF_SMS::Get_Str(bool quiet)
{
    QString refused;
    if (!gatewayCall(Button21, [&] { refused = Sms::Get_Str(Memo7->toPlainText()); })) return false;
    if (refused.isEmpty()) {
        if (!quiet) Msg::information(QStringLiteral("检查完成，输入内容全部合法！"));
        return true;
    }
    Msg::information(refused);
    // the service names the refused wording between its first "(" and ")"
    const int open = int(refused.indexOf(u'(')), close = int(refused.indexOf(u')'));
    if (open >= 0 && close > open + 1) {
        const QString wording = refused.mid(open + 1, close - open - 1);
        const int at = int(Memo7->toPlainText().indexOf(wording));
        if (at >= 0) selectText(Memo7, at, int(wording.size()));
    }
    Memo7->setFocus();
    return false;
}

void TF_SMS::Button22Click()
{
    if (m_busy) return;
    if (refuseEmpty(Memo6->toPlainText(), QStringLiteral("发送手机号不能为空,请重新输入！"), Memo6) ||
        refuseEmpty(Memo7->toPlainText(), QStringLiteral("短信内容不能为空,请重新输入！"), Memo7))
        return;
    if (Sms::TooLongForOneMessage(Memo7->toPlainText()) &&
        !Msg::question(QStringLiteral("短信内容过长，可能会导致内容接收不全，是否继续?")))
        return;
    if (!Get_Str(true)) return;
    QString result;
    if (!gatewayCall(Button22, [&] { result = SmsBulk::Send(Memo6->toPlainText(), Memo7->toPlainText()); })) return;
    Memo8->setPlainText(result);
    ContentStack->setCurrentIndex(1);
    Button24->setFocus();
}

void TF_SMS::Button24Click()
{
    ContentStack->setCurrentIndex(0);
    Memo7->setFocus();
}

// ---------------------------------------------------------------- the send log

void TF_SMS::buildLogPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AdvTabSheet5"));
    AdvPageControl1->addTab(page, QStringLiteral("短信发送查询"));
    auto *v = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    auto date = [page](const char *name) {
        auto *d = new QDateEdit(page);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    DateTimePicker1 = date("DateTimePicker1");
    DateTimePicker2 = date("DateTimePicker2");
    SpeedButton2 = new QToolButton(page);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("更多查询"));
    SpeedButton2->setPopupMode(QToolButton::InstantPopup);
    SpeedButton2->setMinimumWidth(SpeedButton2->sizeHint().width() + 16);
    auto *picks = new QMenu(SpeedButton2);
    const std::pair<const char *, int> presets[] = {{"今天", 0}, {"本周", 2}, {"本月", 3}, {"本年", 4}, {"所有", 5}};
    for (const auto &[name, preset] : presets)
        picks->addAction(QString::fromUtf8(name), this, [this, p = preset] { SetDatePreset(p); });
    SpeedButton2->setMenu(picks);
    AdvEdit6 = newEdit("AdvEdit6", page);
    AdvEdit6->setPlaceholderText(QStringLiteral("电话号码或发送内容"));
    Button25 = newButton(QStringLiteral("查询"), "Button25", page);
    Button26 = newButton(QStringLiteral("导出"), "Button26", page);
    Button27 = newButton(QStringLiteral("清除"), "Button27", page);
    bar->addWidget(new QLabel(QStringLiteral("日期："), page));
    bar->addWidget(DateTimePicker1);
    bar->addWidget(new QLabel(QStringLiteral("至"), page));
    bar->addWidget(DateTimePicker2);
    bar->addWidget(SpeedButton2);
    bar->addWidget(new QLabel(QStringLiteral("查询内容："), page));
    bar->addWidget(AdvEdit6, 1);
    bar->addWidget(Button25);
    bar->addWidget(Button26);
    bar->addWidget(Button27);
    v->addLayout(bar);
    DBGridEh3 = new TKvGrid(page, QStringLiteral("DBGridEh3"));
    DBGridEh3->setColumns({C(QStringLiteral("id"), QStringLiteral("序号"), C::Integer, 50).hidden(),
                           C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 130),
                           C(QStringLiteral("Tel"), QStringLiteral("电话号码"), C::Text, 110),
                           C(QStringLiteral("nr"), QStringLiteral("发送内容"), C::Text, 260),
                           C(QStringLiteral("zt"), QStringLiteral("发送状态"), C::Text, 140),
                           C(QStringLiteral("U_Name"), QStringLiteral("操作员"), C::Text, 70),
                           C(QStringLiteral("bz"), QStringLiteral("短信类型"), C::Text, 80)});
    v->addWidget(DBGridEh3, 1);
    PopupMenu3 = attachMenu(DBGridEh3, this);
    PopupMenu3->addAction(QStringLiteral("导出"), this, &TF_SMS::Button26Click);
    PopupMenu3->addAction(QStringLiteral("清除"), this, &TF_SMS::Button27Click);
    connect(Button25, &QPushButton::clicked, this, &TF_SMS::Button25Click);
    connect(Button26, &QPushButton::clicked, this, &TF_SMS::Button26Click);
    connect(Button27, &QPushButton::clicked, this, &TF_SMS::Button27Click);
}

void TF_SMS::SetDatePreset(int preset)
{
    const DateText::Range r = DateText::quickRange(preset, DateText::currentDateTime().date());
    DateTimePicker1->setDate(r.from);
    DateTimePicker2->setDate(r.to);
    Button25Click();
}

void TF_SMS::Button25Click()
{
    WaitCursor wait;
    const QString from = DateText::date(DateTimePicker1->date()), to = DateText::date(DateTimePicker2->date());
    const QString text = AdvEdit6->text().trimmed();
    DBGridEh3->model()->loadPaged(
        [from, to, text](TMyADOQuery &q, const QVariant &after, int limit) { SmsBulk::OpenLogPage(q, from, to, text, after, limit); },
        QStringLiteral("id"));
}

void TF_SMS::Button26Click() { GridIO::Export(*DBGridEh3, this, QStringLiteral("导出成功！")); }

void TF_SMS::Button27Click()
{
    // The send log is the shops' record of what went out: clearing it needs the
    // right to delete logs.
    if (!Rights::Check(Rights::Setup, 17, this)) return;
    if (!Msg::question(QStringLiteral("是否要清除所有的短信记录?"))) return;
    SmsBulk::ClearLog();
    Button25Click();
}
