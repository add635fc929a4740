#include "backoffice/service/p_money_yh_crk.h"
#include "core/formkit/formguard.h"
#include "core/formkit/listboxes.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/service/moneywidgets.h"
#include "core/base/datetext.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/saveexitrow.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using MoneyWidgets::choiceBox;

TF_Money_Yh_Crk::TF_Money_Yh_Crk(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Money_Yh_Crk"));
    setWindowTitle(QStringLiteral("出款"));
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("出款金额"));
    auto *form = new QFormLayout(GroupBox1);
    AdvComboBox1 = choiceBox("AdvComboBox1");
    SpeedButton1 = ListBoxes::listButton(nullptr, "SpeedButton1", QStringLiteral("…"), QStringLiteral("付款方式设置"));
    auto *accountRow = new QHBoxLayout;
    accountRow->addWidget(AdvComboBox1, 1);
    accountRow->addWidget(SpeedButton1);
    form->addRow(QStringLiteral("账户名称："), accountRow);
    AdvEdit1 = MoneyWidgets::amountEdit();
    Label2 = new QLabel(QStringLiteral("出款金额："));
    form->addRow(Label2, AdvEdit1);
    AdvComboBox2 = choiceBox("AdvComboBox2");
    form->addRow(QStringLiteral("经办人："), AdvComboBox2);
    DateTimePicker1 = MoneyWidgets::timePicker();
    form->addRow(QStringLiteral("日    期："), DateTimePicker1);
    AdvEdit2 = MoneyWidgets::remarkEdit(QStringLiteral("Xj_Yh_jl"));
    form->addRow(QStringLiteral("备注信息："), AdvEdit2);
    layout->addWidget(GroupBox1);
    std::tie(Button1, Button2) = MoneyWidgets::saveExitRow(this, layout, [this] { Button1Click(); });
    FormGuard::run(this, [&] {
        AdvComboBox1->addItems(Settlements::Names());
        AdvComboBox2->addItems(Staff::ActiveNames());
    });
    MoneyWidgets::remember(AdvComboBox1);
    MoneyWidgets::remember(AdvComboBox2);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { MoneyWidgets::editAccounts(AdvComboBox1, this); });
    auto *enter = EnterMovesOn::install(this);
    enter->setAction(AdvComboBox1, [this] {
        AdvEdit1->setFocus();
        AdvEdit1->selectAll();
    });
    enter->setAction(AdvEdit1, [this] { AdvComboBox2->setFocus(); });
    enter->setAction(AdvComboBox2, [this] { AdvEdit2->setFocus(); });
    enter->setAction(AdvEdit2, [this] { Button1->setFocus(); });
    setMinimumWidth(380);
}

void TF_Money_Yh_Crk::setKind(MoneyJournal::Kind kind)
{
    Tag = int(kind);
    const bool deposit = kind == MoneyJournal::Kind::Deposit;
    setWindowTitle(deposit ? QStringLiteral("入款") : QStringLiteral("出款"));
    GroupBox1->setTitle(deposit ? QStringLiteral("入款金额") : QStringLiteral("出款金额"));
    Label2->setText(deposit ? QStringLiteral("入款金额：") : QStringLiteral("出款金额："));
}

void TF_Money_Yh_Crk::setMovement(const QString &no, const QString &account, Currency amount, const QString &handler,
                                  const QString &remark, const QString &rq)
{
    number = no;
    setToolTip(no);
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(account));
    AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(handler));
    AdvEdit1->setValue(amount);
    AdvEdit2->setText(remark);
    const QDateTime when = DateText::parseDateTime(rq);
    if (when.isValid()) DateTimePicker1->setDateTime(when);
}

void TF_Money_Yh_Crk::Button1Click()
{
    if (AdvComboBox1->currentIndex() < 0) {
        Msg::information(QStringLiteral("账户名称不能为空，请选择！"));
        AdvComboBox1->setFocus();
        return;
    }
    if (AdvComboBox2->currentIndex() < 0) {
        Msg::information(QStringLiteral("经办人不能为空，请选择！"));
        AdvComboBox2->setFocus();
        return;
    }
    MoneyJournal::Movement m;
    m.number = number;
    m.kind = Tag == 2 ? MoneyJournal::Kind::Deposit : MoneyJournal::Kind::Withdrawal;
    m.account = AdvComboBox1->currentText();
    m.handler = AdvComboBox2->currentText();
    m.remark = AdvEdit2->text();
    m.amount = AdvEdit1->value();
    m.when = DateTimePicker1->dateTime();
    if (MoneyWidgets::attempt([&] { MoneyJournal::saveMovement(m, Globals::CurrentUserName, DateText::currentDateTime()); }, QStringLiteral("保存失败"))) accept();
}
