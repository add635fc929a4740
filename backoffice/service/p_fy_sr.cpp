#include "backoffice/service/p_fy_sr.h"
#include "backoffice/service/engine/moneyrecords.h"
#include "core/base/engineerror.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formguard.h"
#include "core/formkit/saveexitrow.h"
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Fy_Sr::TF_Fy_Sr(int zt, int id, const QString &name, const QString &remark, QWidget *parent)
    : QDialog(parent), m_zt(zt), m_id(id)
{
    const QString word = QString::fromUtf8(MoneyRecords::side(zt).word);
    setObjectName(QStringLiteral("F_Fy_Sr"));
    setWindowTitle(word + QStringLiteral("设置"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    AdvEdit1 = new QLineEdit(name);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit2 = new QLineEdit(remark);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    ColumnLength::limit(AdvEdit1, QStringLiteral("Fy_Sr"), QStringLiteral("mc"));
    ColumnLength::limit(AdvEdit2, QStringLiteral("Fy_Sr"), QStringLiteral("bz"));
    Label1 = new QLabel(word + QStringLiteral("名称："));
    form->addRow(Label1, AdvEdit1);
    form->addRow(QStringLiteral("备    注："), AdvEdit2);
    layout->addLayout(form);
    const SaveExitRow row = SaveExitRow::add(this, layout, [this] { Button1Click(); }, QStringLiteral("保存"),
                                             QStringLiteral("退出"));
    Button1 = row.save;
    Button2 = row.exit;
    EnterMovesOn::install(this)->setAction(AdvEdit2, [this] { Button1Click(); });
    setMinimumWidth(360);
}

void TF_Fy_Sr::Button1Click()
{
    const QString name = AdvEdit1->text().trimmed();
    const QString word = QString::fromUtf8(MoneyRecords::side(m_zt).word);
    if (name.isEmpty()) {
        Msg::information(word + QStringLiteral("名称不能为空！"));
        AdvEdit1->setFocus();
        return;
    }
    // a name already taken: back to the name
    if (!FormGuard::run(this, [&] { m_id = MoneyRecords::saveItem(m_zt, {m_id, name, AdvEdit2->text()}); },
                        {.errorCaption = QStringLiteral("保存失败"), .errorIcon = Msg::Icon::Information, .refusalFocus = AdvEdit1}))
        return;
    accept();
}
