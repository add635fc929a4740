#pragma once
// The workbook import of goods: one PartBasic row per sheet row, with an optional
// opening stock in one warehouse, each row through the goods writers in its own
// transaction.
#include "backoffice/masterdata/engine/sheetimport.h"

namespace GoodsImport {

// The fields of the mapping grid, in order.
enum Field {
    Code, Name, Unit, Class, Spec, Model, Barcode, Costing, Purchase1, Purchase2, Purchase3,
    Trade1, Trade2, Trade3, Retail, Minimum, Member, Origin, Remark, Quantity, Cost, FieldCount
};
const QStringList &Captions();

inline const QString NoCodeText = QStringLiteral("请选商品编码对应字段！");
inline const QString NoWareText = QStringLiteral("导入的商品有库存数量，请选择存放仓库！");
inline const QString CostingText = QStringLiteral("成本模式只能是加权平均法、先进先出法或手工指定法");

// Imports the data rows of `sheet` through `mapping` (a column per field, -1 unbound);
// opening stock goes into `ware`. Logs every row; returns the counts.
SheetImport::Outcome Run(const SheetData &sheet, const QList<int> &mapping, const QString &ware,
                         const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress = {});
}
