#include "backoffice/members/p_m_change.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/engine/memberstore.h"
#include "backoffice/members/inforows.h"
#include "core/base/msg.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/saveexitrow.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_M_Change::TF_M_Change(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_M_Change"));
    setWindowTitle(QStringLiteral("会员换卡"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    const QList<QLabel *> info = addInfoRows(f, this, {"会员卡号：", "会员姓名：", "卡内余额：", "会员积分：", "原卡号："});
    Label5 = info[0];
    Label6 = info[1];
    Label7 = info[2];
    Label8 = info[3];
    Label10 = info[4];
    Label10->setObjectName(QStringLiteral("Label10"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(150);
    f->addRow(QStringLiteral("新卡号："), Edit1);
    f->addRow(QStringLiteral("备  注："), Edit2);
    v->addLayout(f);
    const SaveExitRow row = SaveExitRow::add(this, v, [this] { Button1Click(); }, QStringLiteral("确定"), QStringLiteral("取消"));
    Button1 = row.save;
    Button2 = row.exit;
    EnterMovesOn::install(this)->setAction(Edit2, [this] { Button1Click(); });
    Edit1->setFocus();
}

void TF_M_Change::setMember(const QString &id, const QString &name, Currency money, int points)
{
    m_oldId = id;
    Label5->setText(id);
    Label6->setText(name);
    Label7->setText(money.format(2) + QStringLiteral("元"));
    Label8->setText(QString::number(points) + QStringLiteral("分"));
    Label10->setText(id);
}

void TF_M_Change::Button1Click()
{
    if (!FormGuard::run(this, [&] {
        Members::Store().ChangeCard(m_oldId, Edit1->text(), Edit2->text());
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    m_newId = Edit1->text().trimmed();
    accept();
}
