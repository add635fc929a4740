#include "backoffice/service/p_money_yh_zz.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/service/engine/moneyjournal.h"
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
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using MoneyWidgets::choiceBox;

TF_Money_Yh_Zz::TF_Money_Yh_Zz(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Money_Yh_Zz"));
    setWindowTitle(QStringLiteral("转账"));
    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("转账金额"));
    auto *form = new QFormLayout(GroupBox1);
    AdvComboBox1 = choiceBox("AdvComboBox1");
    form->addRow(QStringLiteral("出款账户："), AdvComboBox1);
    AdvComboBox3 = choiceBox("AdvComboBox3");
    form->addRow(QStringLiteral("入款账户："), AdvComboBox3);
    AdvEdit1 = MoneyWidgets::amountEdit();
    form->addRow(QStringLiteral("出款金额："), AdvEdit1);
    AdvComboBox2 = choiceBox("AdvComboBox2");
    form->addRow(QStringLiteral("经办人："), AdvComboBox2);
    DateTimePicker1 = MoneyWidgets::dayPicker();
    form->addRow(QStringLiteral("日    期："), DateTimePicker1);
    AdvEdit2 = MoneyWidgets::remarkEdit(QStringLiteral("Xj_Yh_jl"));
    form->addRow(QStringLiteral("备注信息："), AdvEdit2);
    layout->addWidget(GroupBox1);
    std::tie(Button1, Button2) = MoneyWidgets::saveExitRow(this, layout, [this] { Button1Click(); });
    FormGuard::run(this, [&] {
        const QStringList accounts = Settlements::Names();
        AdvComboBox1->addItems(accounts);
        AdvComboBox3->addItems(accounts);
        AdvComboBox2->addItems(Staff::ActiveNames());
    });
    AdvComboBox1->setCurrentIndex(-1);
    AdvComboBox3->setCurrentIndex(-1);
    MoneyWidgets::remember(AdvComboBox2);
    auto *enter = EnterMovesOn::install(this);
    enter->setAction(AdvComboBox1, [this] { AdvComboBox3->setFocus(); });
    enter->setAction(AdvComboBox3, [this] {
        AdvEdit1->setFocus();
        AdvEdit1->selectAll();
    });
    enter->setAction(AdvEdit1, [this] { AdvComboBox2->setFocus(); });
    enter->setAction(AdvComboBox2, [this] { AdvEdit2->setFocus(); });
    enter->setAction(AdvEdit2, [this] { Button1->setFocus(); });
    setMinimumWidth(380);
}

void TF_Money_Yh_Zz::setTransfer(const QString &no, const QString &from, const QString &to, Currency amount,
                                 const QString &handler, const QString &remark, const QString &rq)
{
    number = no;
    setToolTip(no);
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(from));
    AdvComboBox3->setCurrentIndex(AdvComboBox3->findText(to));
    AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(handler));
    AdvEdit1->setValue(amount);
    AdvEdit2->setText(remark);
    const QDate day = DateText::parseDate(rq.left(10));
    if (day.isValid()) DateTimePicker1->setDate(day);
}

void TF_Money_Yh_Zz::Button1Click()
{
    const struct {
        QComboBox *box;
        bool ok;
        const char *message;
    } checks[] = {{AdvComboBox1, AdvComboBox1->currentIndex() >= 0, "出款账户不能为空，请选择！"},
                  {AdvComboBox3, AdvComboBox3->currentIndex() >= 0, "入款账户不能为空，请选择！"},
                  {AdvComboBox1, AdvComboBox1->currentText() != AdvComboBox3->currentText(), "出款账户与入款账户不能相同，请选择！"},
                  {AdvComboBox2, AdvComboBox2->currentIndex() >= 0, "经办人不能为空，请选择！"}};
    for (const auto &c : checks)
        if (!c.ok) {
            Msg::information(QString::fromUtf8(c.message));
            c.box->setFocus();
            return;
        }
    MoneyJournal::Transfer t;
    t.oldNumber = number;
    t.from = AdvComboBox1->currentText();
    t.to = AdvComboBox3->currentText();
    t.amount = AdvEdit1->value();
    t.handler = AdvComboBox2->currentText();
    t.remark = AdvEdit2->text();
    t.day = DateTimePicker1->date();
    if (MoneyWidgets::attempt([&] { MoneyJournal::saveTransfer(t, Globals::CurrentUserName, DateText::currentDateTime()); }, QStringLiteral("保存失败"))) accept();
}
