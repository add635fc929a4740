#include "backoffice/service/p_set_fy_sr.h"
#include "core/formkit/formguard.h"
#include "backoffice/service/engine/moneyrecords.h"
#include "backoffice/service/p_fy_sr.h"
#include "core/base/engineerror.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/modal.h"
#include <QLineEdit>
#include <QToolButton>

TF_Set_Fy_Sr::TF_Set_Fy_Sr(int zt, QWidget *parent) : TKvListForm(parent), m_zt(zt)
{
    const MoneyRecords::Side &s = MoneyRecords::side(zt);
    setObjectName(QStringLiteral("F_Set_Fy_Sr"));
    setCaption(QString::fromUtf8(s.itemListCaption));
    using C = KvGridColumn;
    grid()->setColumns({C(QStringLiteral("mc"), QString::fromUtf8(s.itemColumn), C::Text, 200).withFooter(C::FooterText, QStringLiteral("记录数：")),
                        C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 260)});
    setShowDisabledText({});
    AdminForms::hideSearch(this); // the list has no search: no "查询：" either
    setCommandVisible(CmdExport, false);
    setCommandVisible(CmdPrint, false);
    setKeyField(QStringLiteral("id"));
    Refresh();
}

void TF_Set_Fy_Sr::Refresh()
{
    FormGuard::run(this, [&] {
        TMyADOQuery q;
        MoneyRecords::openItems(q, m_zt);
        grid()->model()->load(q);
    });
}

void TF_Set_Fy_Sr::Add()
{
    TF_Fy_Sr d(m_zt, 0, {}, {}, this);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(d.savedId());
    Refresh();
}

void TF_Set_Fy_Sr::Edit()
{
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0) return;
    TF_Fy_Sr d(m_zt, grid()->currentValue(QStringLiteral("id")).toInt(), grid()->currentValue(QStringLiteral("mc")).toString(),
               grid()->currentValue(QStringLiteral("bz")).toString(), this);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(d.savedId());
    Refresh();
}

void TF_Set_Fy_Sr::Delete()
{
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0) return;
    const QString name = grid()->currentValue(QStringLiteral("mc")).toString();
    const int id = grid()->currentValue(QStringLiteral("id")).toInt();
    bool inUse = false;
    if (!FormGuard::run(this, [&] { inUse = MoneyRecords::itemInUse(name); })) return;
    if (inUse) {
        Msg::information(EngineError::text(EngineError::Code::MoneyItemInUse, QString::fromUtf8(MoneyRecords::side(m_zt).word)));
        return;
    }
    if (!Msg::question(QStringLiteral("是否要删除该信息吗?"))) return;
    if (!FormGuard::run(this, [&] { MoneyRecords::deleteItem(id); })) return;
    Refresh();
}
