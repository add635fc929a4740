#pragma once
// The workbook import of customers: one customer per sheet row through the customer
// store, with its opening receivable as an opening head, each row in its own
// transaction.
#include "backoffice/masterdata/engine/sheetimport.h"

namespace CustomerImport {

enum Field { Code, Name, Type, Linkman, Tel, Address, Remark, Opening, Salesman, FieldCount };
const QStringList &Captions();

inline const QString NoCodeText = QStringLiteral("请选客户编号对应字段！");
inline const QString HeadRemark = QStringLiteral("期初建账(导入)");

// Imports the data rows, logs each row and the summary, writes the operation-log entry.
SheetImport::Outcome Run(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                         const SheetImport::ProgressFn &progress = {});
}
