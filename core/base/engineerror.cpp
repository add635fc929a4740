#include "core/base/engineerror.h"
#include <QRegularExpression>
#include <QStringList>
#include <QStringView>

namespace EngineError {
namespace {
struct Entry {
    Code code;
    QStringView text; // %1: the argument
    Field field;
};

// Each code is numbered as its SQLSTATE (KV001 is code 1). Looked up by code, so
// entries may stand in any order and numbers may have gaps.
constexpr Entry kTable[] = {
    {Code::None, u"", Field::None},
    {Code::ShortageList, u"下列商品库存数量小于销售数量。\r%1", Field::Quantity},
    {Code::Shortage, u"[%1]库存数量小于销售数量。", Field::Quantity},
    {Code::FifoShortage, u"[%1]使用的是先进先出法，库存数量小于销售数量不能继续操作。", Field::Quantity},
    {Code::UnknownGoods, u"商品不存在：%1", Field::Goods},
    {Code::QuantityNotPositive, u"数量必须大于0！", Field::Quantity},
    {Code::NegativePrice, u"单价不能小于0！", Field::Price},
    {Code::NegativeRate, u"折扣率不能小于0！", Field::Rate},
    {Code::NumbersUsedUp, u"该操作员当天的单据号已用完（9999），不能再保存单据。", Field::Number},
    {Code::HeldTakenOver, u"该单据已经被调用，不能再保存！", Field::None},
    {Code::NoLines, u"没有商品信息，不能保存！", Field::Lines},
    {Code::NoOutWarehouse, u"请选择换出仓库！", Field::Warehouse},
    {Code::CostNeeded, u"[%1]使用的是手工指定法，请输入成本价。", Field::Cost},
    {Code::HeldClosed, u"已过账的单据不能选中！", Field::None},
    {Code::AlreadyReturned, u"该单据已经退过货了，请选择其它单据！", Field::None},
    {Code::ReturnShortageList, u"下列商品库存数量小于退货数量。\r%1", Field::Quantity},
    {Code::ReturnShortage, u"[%1]库存数量小于退货数量。", Field::Quantity},
    {Code::ReturnFifoShortage, u"[%1]使用的是先进先出法，库存数量小于退货数量不能继续操作。", Field::Quantity},
    {Code::NotStockGoods, u"商品不存在，请重新输入！", Field::Goods},
    {Code::TransferShortageList, u"下列商品库存数量小于调出数量。\r%1", Field::Quantity},
    {Code::LossShortageList, u"下列商品库存数量小于报损数量。\r%1", Field::Quantity},
    {Code::LossShortage, u"[%1]库存数量小于报损数量。", Field::Quantity},
    {Code::LossFifoShortage, u"[%1]使用的是先进先出法，库存数量小于报损数量不能继续操作。", Field::Quantity},
    {Code::SplitShortage, u"该商品的库存数量为：%1，拆分数量大于库存数量不能拆分！", Field::Quantity},
    {Code::BundleShortageList, u"下列商品库存数量小于所需数量。\r%1", Field::Quantity},
    {Code::SplitCoefficient, u"拆分系数不能小于0！", Field::Lines},
    {Code::BundleCoefficient, u"捆绑系数不能小于0！", Field::Lines},
    {Code::FifoCostChange, u"该商品采用先进先出法，不能调整均价！", Field::Cost},
    {Code::CardBalanceShort, u"储值卡内余额不足，请选择其它付款方式！", Field::StoredValue},
    {Code::PointsShort, u"会员积分不足，请选择其它付款方式！", Field::Points},
    {Code::CounterNumbersUsedUp, u"本操作员今天的联网单据号已用完！", Field::Number},
    {Code::RepairShortageList, u"下列配件库存数量小于销售数量。\r%1", Field::Quantity},
    {Code::MoneyItemExists, u"%1名称已经存在，请重新输入！", Field::None},
    {Code::MoneyItemInUse, u"%1已经在使用，不能删除！", Field::None},
    {Code::MoneyRowGone, u"该记录已经不存在，请重新查询！", Field::None},
    {Code::MoneySameAccount, u"出款账户与入款账户不能相同，请选择！", Field::None},
    {Code::QuotationNumbersUsedUp, u"当天的估价单号已用完（9999），不能再保存估价单。", Field::Number},
    {Code::CountPosted, u"该盘点单已经修正过库存，不能再修正！", Field::None},
    {Code::NegativeCount, u"盘点数量不能小于0！", Field::Quantity},
    {Code::CountEmpty, u"请选择要盘点的商品信息！", Field::Lines},
    {Code::OpeningHasBusiness, u"该商品已经发生过业务，不能期初建账！", Field::Goods},
};

const Entry &entry(Code c)
{
    for (const Entry &e : kTable)
        if (e.code == c) return e;
    return kTable[0];
}
} // namespace

Code fromSqlState(const QString &state)
{
    if (state.size() != 5 || !state.startsWith(QLatin1String("KV"))) return Code::None;
    bool ok = false;
    const int n = state.mid(2).toInt(&ok);
    if (!ok || n <= 0) return Code::None;
    return entry(Code(n)).code;
}

QString sqlState(Code code) { return QStringLiteral("KV%1").arg(int(code), 3, 10, QLatin1Char('0')); }

QString text(Code code, const QString &argument)
{
    const QString t = entry(code).text.toString();
    return t.contains(QLatin1String("%1")) ? t.arg(argument) : t;
}

Field field(Code code) { return entry(code).field; }

QString fieldName(Field field)
{
    switch (field) {
    case Field::None: return {};
    case Field::Quantity: return QStringLiteral("Quantity");
    case Field::Price: return QStringLiteral("Price");
    case Field::Rate: return QStringLiteral("Rate");
    case Field::Goods: return QStringLiteral("Goods");
    case Field::Warehouse: return QStringLiteral("Warehouse");
    case Field::Number: return QStringLiteral("Number");
    case Field::Lines: return QStringLiteral("Lines");
    case Field::Cost: return QStringLiteral("Cost");
    case Field::StoredValue: return QStringLiteral("StoredValue");
    case Field::Points: return QStringLiteral("Points");
    }
    return {};
}

std::optional<Refusal> refusalFor(const QString &sqlState, const QString &serverText, const KnownStates &known)
{
    const Code code = fromSqlState(sqlState);
    if (code != Code::None) return Refusal(code, primaryMessage(serverText));
    if (sqlState == QLatin1String("23505")) return known.taken;
    if (sqlState == QLatin1String("22001")) return known.tooLong;
    return std::nullopt;
}

QString primaryMessage(const QString &serverText)
{
    QString t = serverText;
    for (const char *severity : {"ERROR:  ", "FATAL:  "})
        if (t.startsWith(QLatin1String(severity))) t.remove(0, int(qstrlen(severity)));
    for (const char *tail : {"\nCONTEXT:  ", "\nDETAIL:  ", "\nHINT:  ", "\nLINE "}) {
        const int at = t.indexOf(QLatin1String(tail));
        if (at >= 0) t.truncate(at);
    }
    while (t.endsWith(u'\n')) t.chop(1);
    return t;
}

QString shownMessage(const QString &serverText)
{
    // libpq lays an error out as "SEVERITY:  primary", then "LINE n: ..." with a caret
    // line under it, then one "LABEL:  ..." section per field; lines without a label
    // continue the section above them
    static constexpr const char *severities[] = {"ERROR:  ", "FATAL:  ", "PANIC:  "};
    static constexpr const char *kept[] = {"DETAIL:  ", "HINT:  "};
    static constexpr const char *dropped[] = {"LINE ", "QUERY:  ", "CONTEXT:  ", "LOCATION:  ", "STATEMENT:  "};
    QStringList lines = serverText.split(u'\n');
    bool fromServer = false;
    for (const char *severity : severities)
        if (lines.first().startsWith(QLatin1String(severity))) {
            lines.first().remove(0, int(qstrlen(severity)));
            fromServer = true;
        }
    if (!fromServer) return serverText;
    // the driver appends the SQLSTATE as a last line "(P0001)"
    static const QRegularExpression state(QStringLiteral("^\\([0-9A-Z]{5}\\)$"));
    if (lines.size() > 1 && state.match(lines.last()).hasMatch()) lines.removeLast();
    QStringList shown;
    bool keep = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (i > 0) {
            for (const char *label : kept)
                if (line.startsWith(QLatin1String(label))) keep = true;
            for (const char *label : dropped)
                if (line.startsWith(QLatin1String(label))) keep = false;
        }
        if (keep) shown << line;
    }
    while (!shown.isEmpty() && shown.last().isEmpty()) shown.removeLast();
    return shown.join(u'\n');
}
}