#include "pos/ui/p_qd.h"
#include "core/base/msg.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/waitcursor.h"
#include "pos/ui/counterguard.h"
#include "pos/engine/pos_dm.h"
#include <QLineEdit>
#include <QMenu>

namespace Pos {

TF_qd::TF_qd(const QStringList &handlers, const QString &sheetNo, QWidget *parent)
    : ShiftListDialog(QStringLiteral("F_qd"), QStringLiteral("取单"), QStringLiteral("取单(F5)"), parent), m_sheetNo(sheetNo)
{
    auto *popup = new QMenu(this);
    popup->addAction(QStringLiteral("删除记录"), this, &TF_qd::N6Click);
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &p) { popup->popup(DBGridEh1->view()->viewport()->mapToGlobal(p)); });
    setUp({{QStringLiteral("id"), QStringLiteral("挂单号"), KvGridColumn::Text, 150},
           {QStringLiteral("W_Name"), QStringLiteral("仓库名称")},
           {QStringLiteral("Personnel_Name"), QStringLiteral("经办人")},
           {QStringLiteral("Provide_id"), QStringLiteral("会员编号")},
           {QStringLiteral("Provide_Name"), QStringLiteral("会员姓名")},
           {QStringLiteral("Date_Time"), QStringLiteral("挂单时间"), KvGridColumn::Text, 140},
           KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money).withSum()},
          {{QStringLiteral("P_ID"), QStringLiteral("商品编号")},
           {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160},
           {QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50},
           {QStringLiteral("dj"), QStringLiteral("原价"), KvGridColumn::Money, 70},
           {QStringLiteral("dzl"), QStringLiteral("折扣率"), KvGridColumn::Money, 60},
           {QStringLiteral("zhj"), QStringLiteral("售价"), KvGridColumn::Money, 70},
           KvGridColumn(QStringLiteral("sl"), QStringLiteral("销售数量"), KvGridColumn::Quantity, 70).withSum(),
           KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 80).withSum()},
          handlers);
}

Shift::Rows TF_qd::listRows() const
{
    return Shift::HeldList(DM()->state().CurrentUserName, {window(), handler(), number()});
}

Shift::Rows TF_qd::lineRows(const QString &id) const { return Shift::HeldLines(id); }

void TF_qd::act()
{
    if (DBGridEh1->rowCount() == 0) return;
    const QString id = currentId();
    std::optional<WorkTables::CounterHeldHead> head;
    const bool read = FormGuard::run(this, [&] {
        WaitCursor wait;
        head = WorkTables::takeOverCounterHeld(id, DM()->state().CurrentUserName, m_sheetNo);
    }, CounterGuard::failure(QStringLiteral("取单失败")));
    if (!head) {
        // saved or deleted at another counter meanwhile
        if (read) Msg::error(QStringLiteral("该挂单已不存在！"), QStringLiteral("取单失败"));
        reload();
        AdvEdit1->setFocus();
        return;
    }
    m_head = *head;
    m_heldId = id;
    accept();
}

void TF_qd::N6Click()
{
    if (DBGridEh1->rowCount() == 0) return;
    if (!Msg::question(QStringLiteral("是否要删除该挂单信息?"))) return;
    Shift::DeleteHeld(currentId(), DM()->state().CurrentUserName);
    reload();
}
}
