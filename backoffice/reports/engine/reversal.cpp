#include "backoffice/reports/engine/reversal.h"
#include "core/base/datetext.h"
#include "core/base/engineerror.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"

namespace Reversal {
namespace {
struct CheckTexts {
    int kind;
    const char16_t *refusal;
    const char16_t *question;
};
constexpr CheckTexts kChecks[] = {
    {2, u"下列商品库存数量小于进货数量，不能红冲该进货单", u"下列商品库存数量小于进货数量，请确认是否继续红冲该进货单？"},
    {5, u"下列商品库存数量小于退货数量。不能红冲该退货单", u"下列商品库存数量小于退货数量，请确认是否红冲该退货单？"},
    {8, u"下列商品库存数量小于调入数量，不能红冲该调拔单", u"下列商品库存数量小于调入数量，请确认是否红冲该调拔单？"},
    {10, u"下列商品库存数量小于报溢数量，不能红冲该报溢单", u"下列商品库存数量小于报溢数量，请确认是否红冲该报溢单？"},
};

// The kind whose check texts a document of movement kind `kind` uses: a purchase-side
// document is checked as a receipt, a sales-side one as a return, a transfer by its
// receiving lines.
const CheckTexts &checkOf(int kind)
{
    const int k = kind == 3 ? 2 : kind == 4 ? 5 : kind == 7 ? 8 : kind == 9 ? 10 : kind;
    for (const CheckTexts &c : kChecks)
        if (c.kind == k) return c;
    return kChecks[0];
}
}

Shortage::Shortage(int kind, const QString &list)
    : Refusal(ShortageRefusal(kind) + QLatin1Char('\r') + list), m_kind(kind), m_list(list)
{
}

bool IsCounterReceipt(const QString &id) { return id.startsWith(QLatin1String("LS"), Qt::CaseInsensitive); }

QString CounterReceiptText(Mode mode)
{
    switch (mode) {
    case Mode::RedStrike: return QStringLiteral("前台单据不能红冲，请在前台端直接退货！");
    case Mode::Unsettle: return QStringLiteral("前台单据不能反结账，请在前台端直接退货！");
    case Mode::Delete: break;
    }
    return QStringLiteral("前台单据不能删除，请在前台端直接退货！");
}

QString ShortageRefusal(int kind) { return QString::fromUtf16(checkOf(kind).refusal); }
QString ShortageQuestion(int kind) { return QString::fromUtf16(checkOf(kind).question); }

int SideKind(Side side) { return side == Side::Sales ? 4 : 2; }

QString ShortageList(const QString &id, int kind, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select kv_ReverseShortageText(:v0, kv_ReverseKinds(cast(:v1 as int)))"));
    q.setParams(id, kind);
    q.OpenQuery();
    return q.Fields(0).AsString();
}

QString LogText(Mode mode, const QString &id, Currency amount, const QString &reason)
{
    // plain number text: 150, 12.5
    QString a = amount.toSqlText();
    if (a.contains(QLatin1Char('.'))) {
        while (a.endsWith(QLatin1Char('0'))) a.chop(1);
        if (a.endsWith(QLatin1Char('.'))) a.chop(1);
    }
    if (mode == Mode::Delete)
        return QStringLiteral("删除单据：单号[") + id + QStringLiteral("],单据总额") + a + QStringLiteral("元") +
               QStringLiteral(",删除原因：") + reason;
    return QStringLiteral("反结账：单号[") + id + QStringLiteral("],单据总额") + a + QStringLiteral("元");
}

Outcome Run(Mode mode, const QString &id, int kind, bool allowNegative, const QString &user, const QString &logText,
            const QDateTime &now, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select p_ReverseDocument(cast(:v0 as int), :v1, cast(:v2 as int), cast(:v3 as boolean), :v4, :v5,"
                             " cast(nullif(:v6, '') as text))"));
    q.setParams(int(mode), id, kind, allowNegative ? QStringLiteral("true") : QStringLiteral("false"), DateText::dateTime(now), user,
                mode == Mode::RedStrike ? QString() : logText);
    try {
        q.OpenQuery();
    } catch (const DbError &e) {
        if (e.sqlState() == QLatin1String("KV065")) throw Shortage(kind, EngineError::primaryMessage(e.message()));
        if (e.sqlState() == QLatin1String("KV064")) throw DbError(CounterReceiptText(mode), e.sqlState());
        throw;
    }
    Outcome o;
    o.found = !q.Fields(0).IsNull();
    o.heldId = q.Fields(0).AsString();
    return o;
}
}
