#include "backoffice/stock/engine/goodsrows.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace GoodsRows {

QString GoodsOf(const QString &codeOrBarcode)
{
    TMyADOQuery g;
    DMx::OpenSQL(g, QStringLiteral("select P_ID from PartBasic where P_ID = :v0 or P_Tm = :v0"
                                   " order by (P_ID = :v0) desc, P_ID limit 1"),
                 {codeOrBarcode});
    return g.IsEmpty() ? QString() : g.Fields(0).AsString();
}

Currency Number(SheetImport::Row &row, int field, const QString &caption, const QString &where)
{
    const bool given = row.bound(field) && !row.text(field).trimmed().isEmpty();
    const std::optional<Currency> v = row.number(field);
    if (given && !v) throw SheetImport::RowRefusal(where + QStringLiteral("，") + caption + QStringLiteral("不是数字"));
    return v.value_or(Currency());
}

SheetImport::Outcome Run(const SheetData &sheet, const QList<int> &mapping, const QStringList &captions, int codeField,
                         const Writer &write, const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress)
{
    const int count = SheetImport::Start(sheet, mapping, codeField, captions, log);
    const SheetImport::Outcome outcome = SheetImport::Run(
        count, QStringLiteral("导入商品："),
        [&](int i, SheetImport::RowResult &out) {
            SheetImport::Row row(sheet, i + 1, mapping, captions);
            const QString code = row.text(codeField).trimmed();
            out.name = code;
            out.where = QStringLiteral("第%1行：商品编码%2").arg(row.sheetRow()).arg(code);
            const QString goods = GoodsOf(code);
            if (goods.isEmpty()) throw SheetImport::RowRefusal(out.where + QStringLiteral("，没有该商品"));
            write(row, goods, out.where);
        },
        log, progress);
    log(QStringLiteral("导入商品完成；导入成功%1个，导入失败%2个").arg(outcome.ok).arg(outcome.failed));
    return outcome;
}
}
