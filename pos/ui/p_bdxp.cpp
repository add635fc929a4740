#include "pos/ui/p_bdxp.h"
#include "core/base/msg.h"
#include "core/formkit/kvgrid.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/posdevices.h"

namespace Pos {

TF_bdxp::TF_bdxp(const QStringList &handlers, QWidget *parent)
    : ShiftListDialog(QStringLiteral("F_bdxp"), QStringLiteral("补打小票"), QStringLiteral("打印(F5)"), parent)
{
    setUp({{QStringLiteral("id"), QStringLiteral("单据号"), KvGridColumn::Text, 150},
           {QStringLiteral("Date_Time"), QStringLiteral("日期"), KvGridColumn::Text, 140},
           {QStringLiteral("W_Name"), QStringLiteral("仓库名称")},
           {QStringLiteral("C_id"), QStringLiteral("会员编号")},
           {QStringLiteral("C_Name"), QStringLiteral("会员姓名")}},
          {{QStringLiteral("P_ID"), QStringLiteral("商品编号")},
           {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160},
           {QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50},
           {QStringLiteral("T_P_Tm"), QStringLiteral("条码"), KvGridColumn::Text, 120}, // 13 digits unclipped
           {QStringLiteral("dj"), QStringLiteral("原价"), KvGridColumn::Money, 70},
           KvGridColumn(QStringLiteral("sl"), QStringLiteral("销售数量"), KvGridColumn::Quantity, 70).withSum(),
           {QStringLiteral("zhj"), QStringLiteral("售价"), KvGridColumn::Money, 70},
           {QStringLiteral("dzl"), QStringLiteral("折扣率"), KvGridColumn::Money, 60},
           KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 80).withSum()},
          handlers);
}

Shift::Rows TF_bdxp::listRows() const
{
    return Shift::ReprintList(DM()->state().CurrentUserName, {window(), handler(), number()});
}

Shift::Rows TF_bdxp::lineRows(const QString &id) const { return Shift::DocumentLines(id); }

void TF_bdxp::act()
{
    if (DBGridEh1->rowCount() == 0) return;
    if (!Shift::HasRight(7)) {
        Msg::information(QStringLiteral("您没有权限操作该功能！"));
        return;
    }
    stopFollowing();
    PrintSavedTicket(DM()->devices(), currentId()); // a printing failure leaves the dialog's result as it is
    accept();
}
}
