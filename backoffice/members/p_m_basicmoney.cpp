#include "backoffice/members/p_m_basicmoney.h"
#include "backoffice/documents/engine/orders.h"
#include "backoffice/masterdata/p_set_settlement.h"
#include "backoffice/members/inforows.h"
#include "core/base/msg.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/saveexitrow.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace AccountChoice {
void setup(QComboBox *box, QToolButton *add)
{
    box->setObjectName(QStringLiteral("AdvComboBox1"));
    box->addItems(Orders::settlementNames());
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    const QString first = box->currentText();
    FormSettings::restore(box);
    if (box->findText(box->currentText()) < 0) box->setCurrentText(first);
    QObject::connect(box, &QComboBox::currentTextChanged, box, [box] { FormSettings::save(box); });
    add->setText(QStringLiteral("..."));
    add->setToolTip(QStringLiteral("添加收款账户"));
    add->setFocusPolicy(Qt::TabFocus); // Tab reaches it; Enter passes it by
    QObject::connect(add, &QToolButton::clicked, box, [box] {
        TF_Set_SettlementAdd d(box->window());
        d.FormMode = 1;
        if (Modal::exec(&d) != QDialog::Accepted) return;
        box->addItem(d.SavedName());
        box->setCurrentText(d.SavedName());
    });
}
}

TF_M_BasicMoney::TF_M_BasicMoney(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_M_BasicMoney"));
    setWindowTitle(QStringLiteral("收费确认"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    const QList<QLabel *> info = addInfoRows(top, this, {"会员编号：", "会员姓名：", "会员类型：", "存入金额："});
    Label5 = info[0];
    Label6 = info[1];
    Label7 = info[2];
    Label8 = info[3];
    v->addLayout(top);
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *f = new QFormLayout(group);
    AdvEdit1 = new TMoneyEdit(group);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    f->addRow(QStringLiteral("实收金额："), AdvEdit1);
    auto *acct = new QHBoxLayout;
    AdvComboBox1 = new QComboBox(group);
    SpeedButton1 = new QToolButton(group);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    acct->addWidget(AdvComboBox1, 1);
    acct->addWidget(SpeedButton1);
    f->addRow(QStringLiteral("收款账户："), acct);
    v->addWidget(group);
    const SaveExitRow row = SaveExitRow::add(this, v, [this] { Button1Click(); }, QStringLiteral("确定"), QStringLiteral("退出"));
    Button1 = row.save;
    Button2 = row.exit;
    AccountChoice::setup(AdvComboBox1, SpeedButton1);
    EnterMovesOn::install(this)->setAction(AdvComboBox1, [this] { Button1->setFocus(); });
    AdvEdit1->setFocus();
}

void TF_M_BasicMoney::setMember(const QString &id, const QString &name, const QString &type, Currency amount)
{
    Label5->setText(id);
    Label6->setText(name);
    Label7->setText(type);
    Label8->setText(amount.format(2) + QStringLiteral("元"));
    findChild<QGroupBox *>(QStringLiteral("GroupBox1"))
        ->setTitle(QStringLiteral("实际存入%1元，请输入实收金额和收款账户").arg(amount.format(2)));
    AdvEdit1->setValue(amount);
}

Currency TF_M_BasicMoney::received() const { return AdvEdit1->value(); }
QString TF_M_BasicMoney::account() const { return AdvComboBox1->currentText(); }

void TF_M_BasicMoney::Button1Click()
{
    if (AdvComboBox1->currentText().trimmed().isEmpty()) {
        Msg::information(QStringLiteral("请先选择收款账户！"));
        AdvComboBox1->setFocus();
        return;
    }
    accept();
}
