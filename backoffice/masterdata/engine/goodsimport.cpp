#include "backoffice/masterdata/engine/goodsimport.h"
#include "backoffice/masterdata/engine/goods.h"
#include "backoffice/masterdata/engine/pinyin.h"
#include "core/base/codes.h"

namespace GoodsImport {

const QStringList &Captions()
{
    static const QStringList captions = {
        QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("商品类型"),
        QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("条码"), QStringLiteral("成本模式"),
        QStringLiteral("计划进价1"), QStringLiteral("计划进价2"), QStringLiteral("计划进价3"),
        QStringLiteral("批发价格1"), QStringLiteral("批发价格2"), QStringLiteral("批发价格3"),
        QStringLiteral("零售价格"), QStringLiteral("最低售价"), QStringLiteral("会员售价"),
        QStringLiteral("产地"), QStringLiteral("备注"), QStringLiteral("库存数量"), QStringLiteral("成本均价")};
    return captions;
}

namespace {

int costingOf(const QString &text, int sheetRow)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == Codes::Costing::WeightedAverage) return Codes::Costing::WeightedAveragePos;
    if (t == Codes::Costing::Fifo) return Codes::Costing::FifoPos;
    if (t == Codes::Costing::Manual) return Codes::Costing::ManualPos;
    throw SheetImport::RowRefusal(QStringLiteral("第%1行：%2").arg(sheetRow).arg(CostingText));
}

void writeRow(SheetImport::Row &row, const QString &ware, SheetImport::RowResult &out)
{
    Goods::GoodsRecord r;
    r.P_ID = row.text(Code).trimmed();
    r.P_Name = row.text(Name);
    out.name = r.P_Name;
    out.where = QStringLiteral("第%1行：商品编码%2").arg(row.sheetRow()).arg(r.P_ID);
    auto money = [&](Field f) { return row.number(f).value_or(Currency()); };
    r.P_PurchasePrice1 = money(Purchase1);
    r.P_PurchasePrice2 = money(Purchase2);
    r.P_PurchasePrice3 = money(Purchase3);
    r.P_TradePrice1 = money(Trade1);
    r.P_TradePrice2 = money(Trade2);
    r.P_TradePrice3 = money(Trade3);
    r.P_RetailPrice = money(Retail);
    r.P_MinimumPrice = money(Minimum);
    r.P_Member_Price = money(Member);
    const std::optional<Currency> quantity = row.bound(Quantity) ? row.number(Quantity) : std::nullopt;
    const Currency cost = quantity ? money(Cost) : Currency();
    out.notes = row.notes();

    if (Goods::CodeExists(r.P_ID)) throw SheetImport::RowRefusal(out.where + QStringLiteral("已经存在"));
    r.costing = costingOf(row.text(Costing), row.sheetRow());
    r.P_NameShort = Pinyin::PinyinCode(r.P_Name);
    r.P_Unit = row.text(Unit);
    r.P_Specifications = SheetImport::NodeCode(QStringLiteral("Part_Class"), row.text(Class).trimmed());
    r.P_Type = row.text(Spec);
    r.P_Brand = row.text(Model);
    r.P_Tm = row.text(Barcode);
    r.P_Address = row.text(Origin);
    r.P_BZ = row.text(Remark);
    // no second unit: Unit_Connec 1, Unit_Connec_BZ "", Lately_PurchasePrice 0 (Insert)
    r.Unit_Connec = 1;

    std::optional<OpeningStock::Entry> opening;
    if (quantity) {
        opening = OpeningStock::Entry{r.P_ID, ware, *quantity, cost, 0, r.P_Unit, r.P_Tm, QString()};
        OpeningStock::Check(*opening); // a negative quantity would leave a layer with a negative remainder
    }
    Goods::Insert(r);
    if (opening) OpeningStock::Write(*opening);
}
}

SheetImport::Outcome Run(const SheetData &sheet, const QList<int> &mapping, const QString &ware,
                         const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress)
{
    const int count = SheetImport::Start(sheet, mapping, Code, Captions(), log);
    // the columns the texts go to, by field (prices, class, costing and stock are not texts)
    QStringList columns = {QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("P_Unit"), {},
                           QStringLiteral("P_Type"), QStringLiteral("P_Brand"), QStringLiteral("P_Tm"), {}};
    for (int i = 0; i < 9; ++i) columns << QString();
    columns << QStringLiteral("P_Address") << QStringLiteral("P_BZ");
    const QList<int> lengths = SheetImport::Lengths(QStringLiteral("PartBasic"), columns);
    return SheetImport::Run(
        count, QStringLiteral("导入商品："),
        [&](int i, SheetImport::RowResult &out) {
            SheetImport::Row row(sheet, i + 1, mapping, Captions());
            row.setLengths(lengths);
            writeRow(row, ware, out);
        },
        log, progress);
}
}
