#include "backoffice/documents/engine/doclineimport.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/masterdata/engine/sheetimport.h"
#include "core/admin/rights.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QHash>

namespace DocLineImport {

namespace {
struct Goods {
    QString id, unit, barcode;
    Currency lately, retail;
};

// The goods each distinct code names, in one round trip: the goods whose code equals
// it, else the first (by code) whose main barcode does. Auxiliary barcodes are not
// matched: a line is always in the main unit.
QHash<QString, Goods> findGoods(const QStringList &codes)
{
    QHash<QString, Goods> found;
    if (codes.isEmpty()) return found;
    TMyADOQuery q;
    // two equality joins (by code, by main barcode) instead of one join on either
    // column, so the server can hash or probe an index for each
    DMx::OpenSQL(q,
                 QStringLiteral("select distinct on (code) code, P_ID, P_Unit, P_Tm, Lately_PurchasePrice, P_RetailPrice from ("
                                "  select x.code, 0 as byTm, p.P_ID, p.P_Unit, p.P_Tm, p.Lately_PurchasePrice, p.P_RetailPrice"
                                "  from unnest(:v0::text[]) x(code) join PartBasic p on p.P_ID = x.code"
                                "  union all"
                                "  select x.code, 1, p.P_ID, p.P_Unit, p.P_Tm, p.Lately_PurchasePrice, p.P_RetailPrice"
                                "  from unnest(:v0::text[]) x(code) join PartBasic p on p.P_Tm = x.code"
                                ") f order by code, byTm, P_ID"),
                 {DMx::TextArray(codes)});
    for (; !q.Eof(); q.Next()) {
        Goods g;
        g.id = q.Fields(1).AsString();
        g.unit = q.Fields(2).AsString();
        g.barcode = q.Fields(3).AsString();
        g.lately = q.Fields(4).AsCurrency();
        g.retail = q.Fields(5).AsCurrency();
        found.insert(q.Fields(0).AsString(), g);
    }
    return found;
}

QString rowPrefix(int sheetRow) { return QStringLiteral("第%1行：").arg(sheetRow); }

QString failed(int sheetRow, const QString &goods, const QString &reason)
{
    return rowPrefix(sheetRow) + QStringLiteral("导入商品：") + goods + QStringLiteral("失败，失败原因：") + reason;
}

// An empty cell is 0; anything else must be a decimal number.
std::optional<Currency> cellNumber(const SheetCell &cell)
{
    if (cell.isEmpty() || cell.text().trimmed().isEmpty()) return Currency();
    return cell.number();
}

QString notANumber(const QString &caption, const SheetCell &cell)
{
    return QStringLiteral("%1“%2”不是数字").arg(caption, cell.text());
}
}

SheetData readWorkbook(const QString &path) { return SheetReader::read(path, MaxColumns); }

QStringList titles(const SheetData &sheet)
{
    QStringList out = SheetImport::Headers(sheet);
    if (out.size() > MaxColumns) out = out.mid(0, MaxColumns);
    return out;
}

DefaultPrice defaultPrice(int kind)
{
    switch (kind) {
    case Codes::HeldKind::PurchaseReceipt:
    case Codes::HeldKind::PurchaseReturn: return DefaultPrice::LastPurchase;
    case Codes::HeldKind::Sale:
    case Codes::HeldKind::SaleReturn: return DefaultPrice::Retail;
    default: return DefaultPrice::Zero;
    }
}

bool mayTakePrices(int kind)
{
    switch (kind) {
    case Codes::HeldKind::PurchaseReceipt: return Rights::Granted(Rights::Purchase, 2);
    case Codes::HeldKind::PurchaseReturn: return Rights::Granted(Rights::Purchase, 4);
    case Codes::HeldKind::Sale: return Rights::Granted(Rights::Sale, 2);
    case Codes::HeldKind::SaleReturn: return Rights::Granted(Rights::Sale, 4);
    default: return false;
    }
}

Plan check(const SheetData &sheet, const Columns &columns, int kind)
{
    Plan plan;
    if (columns.code < 0 || columns.quantity < 0) return plan;
    const int count = SheetImport::DataExtent(sheet, columns.code).count;
    QStringList codes;
    codes.reserve(count);
    for (int i = 1; i <= count; ++i) codes << sheet.cell(i, columns.code).text();
    QStringList distinct = codes;
    distinct.removeDuplicates();
    const QHash<QString, Goods> goods = findGoods(distinct);
    const DefaultPrice fallback = defaultPrice(kind);

    for (int i = 1; i <= count; ++i) {
        const int sheetRow = i + 1;
        const QString &code = codes.at(i - 1);
        const auto hit = goods.constFind(code);
        if (const QString f = SheetImport::FormulaRefusal(sheet.cell(i, columns.code), i, columns.code, QStringLiteral("商品编号"));
            !f.isEmpty()) {
            plan.bad << BadRow{sheetRow, f};
            continue;
        }
        if (hit == goods.constEnd()) {
            plan.bad << BadRow{sheetRow, rowPrefix(sheetRow) + QStringLiteral("导入商品：") + code
                                             + QStringLiteral("失败；商品编号不存在！")};
            continue;
        }
        const Goods &g = *hit;
        const SheetCell &qtyCell = sheet.cell(i, columns.quantity);
        QString formula = SheetImport::FormulaRefusal(qtyCell, i, columns.quantity, QStringLiteral("数量"));
        if (formula.isEmpty() && columns.price >= 0)
            formula = SheetImport::FormulaRefusal(sheet.cell(i, columns.price), i, columns.price, QStringLiteral("单价"));
        if (!formula.isEmpty()) {
            plan.bad << BadRow{sheetRow, formula};
            continue;
        }
        const std::optional<Currency> sl = cellNumber(qtyCell);
        if (!sl) {
            plan.bad << BadRow{sheetRow, failed(sheetRow, g.id, notANumber(QStringLiteral("数量"), qtyCell))};
            continue;
        }
        if (*sl <= Currency()) {
            plan.bad << BadRow{sheetRow, failed(sheetRow, g.id, QStringLiteral("数量必须大于0！"))};
            continue;
        }
        Currency dj;
        if (columns.price >= 0) {
            const SheetCell &priceCell = sheet.cell(i, columns.price);
            const std::optional<Currency> p = cellNumber(priceCell);
            if (!p) {
                plan.bad << BadRow{sheetRow, failed(sheetRow, g.id, notANumber(QStringLiteral("单价"), priceCell))};
                continue;
            }
            dj = *p;
        } else if (fallback == DefaultPrice::LastPurchase) {
            dj = g.lately;
        } else if (fallback == DefaultPrice::Retail) {
            dj = g.retail;
        }
        if (dj < Currency()) {
            plan.bad << BadRow{sheetRow, failed(sheetRow, g.id, QStringLiteral("单价不能小于0！"))};
            continue;
        }
        plan.lines << GoodLine{sheetRow, g.id, g.unit, g.barcode, dj, *sl};
    }
    return plan;
}

void write(const QString &sheetId, const QString &user, const QList<GoodLine> &lines)
{
    QList<DocLines::Line> out;
    for (const GoodLine &g : lines) {
        DocLines::Line l;
        l.goods = g.goods;
        l.unit = g.unit;
        l.barcode = g.barcode;
        l.dj = g.dj;
        l.sl = g.sl;
        out << l;
    }
    WorkTables::appendLines(sheetId, user, LineNote, out);
}

Outcome run(const SheetData &sheet, const Columns &columns, int kind, const QString &sheetId, const QString &user,
            const LogFn &log)
{
    const Plan plan = check(sheet, columns, kind);
    QString writeError;
    try {
        write(sheetId, user, plan.lines);
    } catch (const DbError &e) {
        writeError = EngineError::primaryMessage(e.message());
    }
    Outcome out;
    // the rows in sheet order: good rows and refused rows are each in that order already
    qsizetype g = 0, b = 0;
    while (g < plan.lines.size() || b < plan.bad.size()) {
        const bool takeGood = b >= plan.bad.size()
                              || (g < plan.lines.size() && plan.lines.at(g).sheetRow < plan.bad.at(b).sheetRow);
        if (takeGood) {
            const GoodLine &l = plan.lines.at(g++);
            if (writeError.isEmpty()) {
                log(rowPrefix(l.sheetRow) + QStringLiteral("导入商品：") + l.goods + QStringLiteral("成功"));
                ++out.ok;
            } else {
                log(failed(l.sheetRow, l.goods, writeError));
                ++out.failed;
            }
        } else {
            log(plan.bad.at(b++).text);
            ++out.failed;
        }
    }
    if (!writeError.isEmpty())
        log(QStringLiteral("保存失败，没有导入任何商品：") + writeError);
    if (const QString unread = SheetImport::UnreadText(sheet); !unread.isEmpty()) log(unread);
    log(QStringLiteral("导入商品完成；导入成功%1个，导入失败%2个.").arg(out.ok).arg(out.failed));
    return out;
}
}
