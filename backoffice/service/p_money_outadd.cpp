#include "backoffice/service/p_money_outadd.h"
#include "core/formkit/formguard.h"
#include "core/formkit/listboxes.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/service/engine/moneyrecords.h"
#include "backoffice/service/moneywidgets.h"
#include "backoffice/service/p_set_fy_sr.h"
#include "core/base/datetext.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/kvform.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/saveexitrow.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using MoneyWidgets::choiceBox;
using MoneyWidgets::fill;

TMoneyRecordDialog::TMoneyRecordDialog(int zt, QWidget *parent) : QDialog(parent), m_zt(zt)
{
    const MoneyRecords::Side &s = MoneyRecords::side(zt);
    setObjectName(QString::fromLatin1(s.entryName));
    setWindowTitle(QString::fromUtf8(s.entryCaption));
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QString::fromUtf8(s.entryGroup));
    auto *form = new QFormLayout(GroupBox1);
    AdvComboBox1 = choiceBox("AdvComboBox1");
    SpeedButton1 = ListBoxes::listButton(nullptr, "SpeedButton1", QStringLiteral("…"), QString::fromUtf8(s.itemListCaption));
    auto *itemRow = new QHBoxLayout;
    itemRow->addWidget(AdvComboBox1, 1);
    itemRow->addWidget(SpeedButton1);
    form->addRow(QString::fromUtf8(s.itemLabel), itemRow);
    AdvEdit1 = MoneyWidgets::amountEdit();
    form->addRow(QString::fromUtf8(s.amountLabel), AdvEdit1);
    AdvComboBox2 = choiceBox("AdvComboBox2");
    form->addRow(QStringLiteral("经办人："), AdvComboBox2);
    AdvComboBox3 = choiceBox("AdvComboBox3");
    form->addRow(QString::fromUtf8(s.accountLabel), AdvComboBox3);
    DateTimePicker1 = MoneyWidgets::dayPicker();
    form->addRow(QStringLiteral("日    期："), DateTimePicker1);
    AdvEdit2 = MoneyWidgets::remarkEdit(QStringLiteral("Fy_Sr_jl"));
    form->addRow(QStringLiteral("备注信息："), AdvEdit2);
    layout->addWidget(GroupBox1);
    std::tie(Button1, Button2) = MoneyWidgets::saveExitRow(this, layout, [this] { Button1Click(); });

    QStringList staff, accounts;
    FormGuard::run(this, [&] {
        staff = Staff::ActiveNames();
        accounts = Settlements::Names();
        AdvComboBox1->addItems(MoneyRecords::itemNames(zt));
    });
    AdvComboBox2->addItems(staff);
    AdvComboBox3->addItems(accounts);
    // the last choices of this workstation; a choice is kept at once
    for (QComboBox *c : {AdvComboBox1, AdvComboBox2, AdvComboBox3}) MoneyWidgets::remember(c);
    connect(SpeedButton1, &QToolButton::clicked, this, &TMoneyRecordDialog::SpeedButton1Click);

    auto *enter = EnterMovesOn::install(this);
    enter->setAction(AdvComboBox1, [this] {
        AdvEdit1->setFocus();
        AdvEdit1->selectAll();
    });
    enter->setAction(AdvEdit1, [this] { AdvComboBox2->setFocus(); });
    enter->setAction(AdvComboBox2, [this] { AdvComboBox3->setFocus(); });
    enter->setAction(AdvComboBox3, [this] { AdvEdit2->setFocus(); });
    enter->setAction(AdvEdit2, [this] { Button1->setFocus(); });
    setMinimumWidth(380);
}

void TMoneyRecordDialog::fillItems()
{
    const QString selected = AdvComboBox1->currentText();
    FormGuard::run(this, [&] {
        fill(AdvComboBox1, MoneyRecords::itemNames(m_zt), selected);
    });
}

void TMoneyRecordDialog::SpeedButton1Click()
{
    TKvFormDialog dlg(new TF_Set_Fy_Sr(m_zt), this);
    Modal::exec(&dlg);
    fillItems();
}

void TMoneyRecordDialog::setRecord(int id, const QString &item, const QString &amount, const QString &handler,
                                   const QString &account, const QString &remark, const QString &rq)
{
    Tag = id;
    setWindowTitle(QString::fromUtf8(MoneyRecords::side(m_zt).editCaption));
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(item));
    AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(handler));
    AdvComboBox3->setCurrentIndex(AdvComboBox3->findText(account));
    AdvEdit1->setValue(Currency::fromString(amount));
    AdvEdit2->setText(remark);
    const QDate day = DateText::parseDate(rq.left(10));
    if (day.isValid()) DateTimePicker1->setDate(day);
}

void TMoneyRecordDialog::Button1Click()
{
    const MoneyRecords::Side &s = MoneyRecords::side(m_zt);
    if (AdvEdit1->text().trimmed().isEmpty()) AdvEdit1->setText(QStringLiteral("0"));
    const struct {
        QComboBox *box;
        QString message;
    } required[] = {{AdvComboBox1, QString::fromUtf8(s.emptyItem)},
                    {AdvComboBox2, QStringLiteral("经办人不能为空，请选择！")},
                    {AdvComboBox3, QString::fromUtf8(s.emptyAccount)}};
    for (const auto &r : required)
        if (r.box->currentIndex() < 0) {
            Msg::information(r.message);
            r.box->setFocus();
            return;
        }
    MoneyRecords::Record rec;
    rec.id = Tag;
    rec.item = AdvComboBox1->currentText();
    rec.amount = AdvEdit1->value();
    rec.day = DateTimePicker1->date();
    rec.handler = AdvComboBox2->currentText();
    rec.account = AdvComboBox3->currentText();
    rec.remark = AdvEdit2->text();
    if (MoneyWidgets::attempt([&] { MoneyRecords::saveRecord(m_zt, rec, Globals::CurrentUserName, DateText::currentDateTime()); }, QStringLiteral("保存失败"))) accept();
}
