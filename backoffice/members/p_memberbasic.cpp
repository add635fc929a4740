#include "backoffice/members/p_memberbasic.h"
#include "backoffice/members/engine/memberstore.h"
#include "backoffice/members/p_m_basicmoney.h"
#include "core/formkit/listboxes.h"
#include "backoffice/members/p_m_typebasic.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/platform/cardreading.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

namespace {
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> items)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget *i : items) h->addWidget(i, qobject_cast<QLabel *>(i) ? 0 : 1);
    return w;
}
QString named(QWidget *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w->objectName();
}
}

TF_MemberBasic::TF_MemberBasic(QWidget *parent) : TKvEditorDialog(parent)
{
    setFormName(QStringLiteral("F_MemberBasic"));
    setWindowTitle(QStringLiteral("添加会员信息"));
    QWidget *b = body();
    AdvEdit1 = new QLineEdit(b);
    named(AdvEdit1, "AdvEdit1");
    bindColumn(AdvEdit1, QStringLiteral("Member"), QStringLiteral("M_ID"));
    AdvEdit2 = new QLineEdit(b);
    named(AdvEdit2, "AdvEdit2");
    bindColumn(AdvEdit2, QStringLiteral("Member"), QStringLiteral("M_Name"));
    AdvComboBox1 = new QComboBox(b);
    named(AdvComboBox1, "AdvComboBox1");
    auto *types = new QStandardItemModel(0, 2, AdvComboBox1);
    AdvComboBox1->setModel(types);
    auto *typeView = new QTableView(AdvComboBox1);
    typeView->horizontalHeader()->hide();
    typeView->verticalHeader()->hide();
    typeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    typeView->setShowGrid(false);
    AdvComboBox1->setView(typeView);
    SpeedButton1 = ListBoxes::listButton(b, "SpeedButton1", QStringLiteral("..."), QStringLiteral("设置会员类型"));
    AdvEdit3 = new QLineEdit(QStringLiteral("0"), b);
    named(AdvEdit3, "AdvEdit3");
    AdvEdit3->setValidator(new QIntValidator(-999999999, 999999999, AdvEdit3));
    AdvEdit4 = new TMoneyEdit(b);
    named(AdvEdit4, "AdvEdit4");
    AdvEdit5 = new TMoneyEdit(b);
    named(AdvEdit5, "AdvEdit5");
    AdvEdit4->setText(QStringLiteral("0.00"));
    AdvEdit5->setText(QStringLiteral("0.00"));
    AdvEdit6 = new QLineEdit(b);
    named(AdvEdit6, "AdvEdit6");
    AdvEdit7 = new QLineEdit(b);
    named(AdvEdit7, "AdvEdit7");
    for (QLineEdit *e : {AdvEdit6, AdvEdit7}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(50);
    }
    CheckBox5 = new QCheckBox(QStringLiteral("清除消费密码"), b);
    named(CheckBox5, "CheckBox5");
    CheckBox5->setVisible(false);
    DateTimePicker1 = new QDateEdit(DateText::currentDateTime().date(), b);
    named(DateTimePicker1, "DateTimePicker1");
    AdvComboBox2 = new QComboBox(b);
    named(AdvComboBox2, "AdvComboBox2");
    AdvComboBox2->addItems({QStringLiteral("男"), QStringLiteral("女")});
    AdvComboBox3 = new QComboBox(b);
    named(AdvComboBox3, "AdvComboBox3");
    AdvComboBox3->addItems({QStringLiteral("可用"), QStringLiteral("禁用")});
    CheckBox1 = new QCheckBox(QStringLiteral("到期日期"), b);
    named(CheckBox1, "CheckBox1");
    DateTimePicker2 = new QDateEdit(DateText::currentDateTime().date().addDays(365), b);
    named(DateTimePicker2, "DateTimePicker2");
    DateTimePicker2->setEnabled(false);
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    CheckBox2 = new QCheckBox(QStringLiteral("该会员根据消费金额自动升级"), b);
    named(CheckBox2, "CheckBox2");
    AdvComboBox4 = new QComboBox(b);
    named(AdvComboBox4, "AdvComboBox4");
    AdvComboBox4->addItems({QStringLiteral("公历"), QStringLiteral("农历")});
    AdvEdit8 = new QLineEdit(QStringLiteral("0"), b);
    named(AdvEdit8, "AdvEdit8");
    AdvEdit9 = new QLineEdit(QStringLiteral("0"), b);
    named(AdvEdit9, "AdvEdit9");
    for (QLineEdit *e : {AdvEdit8, AdvEdit9}) e->setValidator(new QIntValidator(0, 99, e));
    AdvEdit10 = new QLineEdit(b);
    named(AdvEdit10, "AdvEdit10");
    bindColumn(AdvEdit10, QStringLiteral("Member"), QStringLiteral("M_Tel"));
    AdvEdit11 = new QLineEdit(b);
    named(AdvEdit11, "AdvEdit11");
    bindColumn(AdvEdit11, QStringLiteral("Member"), QStringLiteral("M_Credentials"));
    AdvEdit12 = new QLineEdit(b);
    named(AdvEdit12, "AdvEdit12");
    bindColumn(AdvEdit12, QStringLiteral("Member"), QStringLiteral("M_Address"));
    Memo1 = new QPlainTextEdit(b);
    named(Memo1, "Memo1");
    Memo1->setFixedHeight(48);
    ColumnLength::limit(Memo1, QStringLiteral("备注信息"), {{QStringLiteral("Member"), QStringLiteral("M_Bz")}});

    // rows in the order Enter moves through them
    addField(QStringLiteral("会员编号："), AdvEdit1);
    addField(QStringLiteral("会员姓名："), AdvEdit2);
    addField(QStringLiteral("会员类型："), row(b, {AdvComboBox1, SpeedButton1}));
    addField(QStringLiteral("会员积分："), AdvEdit3);
    addField(QStringLiteral("卡内金额："), AdvEdit4);
    addField(QStringLiteral("累计消费："), AdvEdit5);
    addField(QStringLiteral("消费密码："), AdvEdit6);
    addField(QStringLiteral("确认密码："), row(b, {AdvEdit7, CheckBox5}));
    addField(QStringLiteral("加入日期："), DateTimePicker1);
    addField(QStringLiteral("性    别："), AdvComboBox2);
    addField(QStringLiteral("会员状态："), AdvComboBox3);
    addField(QString(), row(b, {CheckBox1, DateTimePicker2}));
    addField(QString(), CheckBox2);
    addField(QStringLiteral("会员生日："), row(b, {AdvComboBox4, AdvEdit8, new QLabel(QStringLiteral("月"), b), AdvEdit9,
                                                   new QLabel(QStringLiteral("日"), b)}));
    addField(QStringLiteral("联系电话："), AdvEdit10);
    addField(QStringLiteral("证件号码："), AdvEdit11);
    addField(QStringLiteral("联系地址："), AdvEdit12);
    addField(QStringLiteral("备注信息："), Memo1);
    // from the sex the save button is next
    setEnterSaves(AdvComboBox2);
    loadTypes({});
    if (Globals::SysMemberID) AdvEdit1->setText(Members::Store().NextMemberId());

    addCheck(AdvEdit1, QStringLiteral("会员编号不能为空，请重新输入！"), [this] { return !AdvEdit1->text().trimmed().isEmpty(); });
    addCheck(AdvEdit2, QStringLiteral("会员姓名不能为空，请重新输入！"), [this] { return !AdvEdit2->text().trimmed().isEmpty(); });
    addCheck(AdvEdit6, QStringLiteral("两次输入的密码不相同，请重新输入！"),
             [this] { return AdvEdit6->text().trimmed() == AdvEdit7->text().trimmed(); });
    addCheck(AdvEdit8, QStringLiteral("请输入正确的会员生日！"), [this] {
        return Members::BirthdayText(AdvEdit8->text().toInt(), AdvEdit9->text().toInt(), DateText::currentDateTime().date().year())
            .has_value();
    });
    // the charge is confirmed before the transaction; cancelling it saves nothing
    addCheck(AdvEdit4, QString(), [this] { return confirmDeposit(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_MemberBasic::SpeedButton1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_MemberBasic::CheckBox1Click);
}

void TF_MemberBasic::loadTypes(const QString &select)
{
    auto *model = static_cast<QStandardItemModel *>(AdvComboBox1->model());
    model->removeRows(0, model->rowCount());
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select M_T_Name,Dzl from Member_Type order by id"));
    q.OpenQuery();
    for (; !q.Eof(); q.Next())
        model->appendRow({new QStandardItem(q.Fields(0).AsString()),
                          new QStandardItem(q.Fields(1).AsCurrency().format(2) + QStringLiteral("折"))});
    const int i = select.isEmpty() ? 0 : AdvComboBox1->findText(select);
    AdvComboBox1->setCurrentIndex(model->rowCount() > 0 ? qMax(0, i) : -1);
}

bool TF_MemberBasic::LoadMember(const QString &id)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Member where M_ID=:v0"));
    q.setParam(0, id);
    q.OpenQuery();
    if (q.IsEmpty()) return false;
    setWindowTitle(QStringLiteral("修改会员信息"));
    setEditing(true);
    AdvEdit1->setText(id);
    AdvEdit1->setEnabled(false);
    AdvEdit2->setText(q.FieldByName(QStringLiteral("M_Name")).AsString());
    const QString type = q.FieldByName(QStringLiteral("M_Type")).AsString();
    loadTypes(type);
    if (AdvComboBox1->findText(type) < 0) AdvComboBox1->setCurrentIndex(-1);
    m_shownPoints = q.FieldByName(QStringLiteral("M_Integral")).AsInteger();
    m_shownConsume = q.FieldByName(QStringLiteral("M_Consume")).AsCurrency();
    AdvEdit3->setText(QString::number(m_shownPoints));
    AdvEdit4->setValue(q.FieldByName(QStringLiteral("M_Money")).AsCurrency());
    AdvEdit4->setReadOnly(true);
    AdvEdit5->setValue(m_shownConsume);
    m_countersEditable = !Members::Store().HasBusiness(id);
    AdvEdit3->setReadOnly(!m_countersEditable);
    AdvEdit5->setReadOnly(!m_countersEditable);
    CheckBox5->setVisible(!q.FieldByName(QStringLiteral("M_Pass")).AsString().isEmpty());
    DateTimePicker1->setDate(DateText::parseDate(q.FieldByName(QStringLiteral("Add_RQ")).AsString()));
    AdvComboBox2->setCurrentText(q.FieldByName(QStringLiteral("M_Sex")).AsString());
    AdvComboBox3->setCurrentIndex(q.FieldByName(QStringLiteral("M_State")).AsInteger() == Codes::MemberState::Disabled ? 1 : 0);
    const QString expiry = q.FieldByName(QStringLiteral("End_Data")).AsString();
    CheckBox1->setChecked(!expiry.isEmpty());
    if (!expiry.isEmpty()) DateTimePicker2->setDate(DateText::parseDate(expiry));
    DateTimePicker2->setEnabled(!expiry.isEmpty());
    CheckBox2->setChecked(q.FieldByName(QStringLiteral("zdsj")).AsInteger() != 0);
    AdvComboBox4->setCurrentIndex(q.FieldByName(QStringLiteral("BirState")).AsInteger() == Codes::BirthCalendar::Lunar ? 1 : 0);
    const QString birthday = q.FieldByName(QStringLiteral("M_Birthday")).AsString();
    AdvEdit8->setText(QString::number(birthday.left(2).toInt()));
    AdvEdit9->setText(QString::number(birthday.mid(3, 2).toInt()));
    AdvEdit10->setText(q.FieldByName(QStringLiteral("M_Tel")).AsString());
    AdvEdit11->setText(q.FieldByName(QStringLiteral("M_Credentials")).AsString());
    AdvEdit12->setText(q.FieldByName(QStringLiteral("M_Address")).AsString());
    Memo1->setPlainText(q.FieldByName(QStringLiteral("M_Bz")).AsString());
    return true;
}

bool TF_MemberBasic::confirmDeposit()
{
    m_deposit.reset();
    if (isEditing() || AdvEdit4->value().isZero()) return true;
    TF_M_BasicMoney d(this);
    d.setMember(AdvEdit1->text().trimmed(), AdvEdit2->text(), AdvComboBox1->currentText(), AdvEdit4->value());
    if (Modal::exec(&d) != QDialog::Accepted) return false;
    m_deposit = std::make_pair(d.received(), d.account());
    return true;
}

void TF_MemberBasic::SaveData()
{
    Members::Record m;
    m.id = AdvEdit1->text().trimmed();
    m.name = AdvEdit2->text();
    m.type = AdvComboBox1->currentText();
    m.points = AdvEdit3->text().toInt();
    m.money = AdvEdit4->value();
    m.consume = AdvEdit5->value();
    const QString pass = AdvEdit6->text().trimmed();
    if (!isEditing()) m.passChange = pass.isEmpty() ? Members::Record::Pass::Keep : Members::Record::Pass::Set;
    else if (CheckBox5->isChecked()) m.passChange = Members::Record::Pass::Clear;
    else m.passChange = pass.isEmpty() && AdvEdit7->text().trimmed().isEmpty() ? Members::Record::Pass::Keep : Members::Record::Pass::Set;
    m.password = pass;
    m.joined = DateText::date(DateTimePicker1->date());
    m.state = AdvComboBox3->currentIndex() == 1 ? Codes::MemberState::Disabled : Codes::MemberState::Active;
    m.expiry = CheckBox1->isChecked() ? DateText::date(DateTimePicker2->date()) : QString();
    m.sex = AdvComboBox2->currentText();
    m.birthCalendar = AdvComboBox4->currentIndex() == 1 ? Codes::BirthCalendar::Lunar : Codes::BirthCalendar::Solar;
    m.birthday = Members::BirthdayText(AdvEdit8->text().toInt(), AdvEdit9->text().toInt(), DateText::currentDateTime().date().year())
                     .value_or(QString());
    m.tel = AdvEdit10->text();
    m.credentials = AdvEdit11->text();
    m.address = AdvEdit12->text();
    m.remark = Memo1->toPlainText();
    m.autoUpgrade = CheckBox2->isChecked();
    // a refusal goes on to the editor base, which shows it and focuses its field
    Members::Store store;
    if (isEditing()) {
        store.Edit(m, m_countersEditable, m_shownPoints, m_shownConsume);
    } else {
        std::optional<Members::Deposit> deposit;
        if (m_deposit) deposit = Members::Deposit{m_deposit->first, m_deposit->second};
        store.Add(m, deposit, m.points != 0);
    }
    m_saved = m.id;
}

void TF_MemberBasic::ClearForNext()
{
    AdvEdit1->setText(Globals::SysMemberID ? Members::Store().NextMemberId() : QString());
    AdvEdit3->setText(QStringLiteral("0"));
    AdvEdit4->setText(QStringLiteral("0.00"));
    AdvEdit5->setText(QStringLiteral("0.00"));
    for (QLineEdit *e : {AdvEdit2, AdvEdit6, AdvEdit7, AdvEdit10, AdvEdit11, AdvEdit12}) e->clear();
    Memo1->clear();
    AdvComboBox3->setCurrentIndex(0);
    CheckBox1->setChecked(false);
    DateTimePicker2->setEnabled(false);
    AdvComboBox2->setCurrentIndex(0);
    AdvComboBox4->setCurrentIndex(0);
    AdvEdit8->setText(QStringLiteral("0"));
    AdvEdit9->setText(QStringLiteral("0"));
    AdvEdit1->setFocus();
}

void TF_MemberBasic::SpeedButton1Click()
{
    const QString name = MemberTypes::add(this);
    if (name.isEmpty()) return;
    loadTypes(name);
    emit typesChanged();
}

void TF_MemberBasic::CheckBox1Click() { DateTimePicker2->setEnabled(CheckBox1->isChecked()); }

void TF_MemberBasic::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12 && AdvEdit1->isEnabled()) {
        QString no;
        if (CardReading::Read_IC(&no)) {
            AdvEdit1->setText(no);
            AdvEdit2->setFocus();
        }
        return;
    }
    TKvEditorDialog::keyPressEvent(e);
}
