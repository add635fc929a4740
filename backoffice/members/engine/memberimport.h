#pragma once
// The workbook import of members: one member per sheet row through the member store,
// with its opening stored value (an M_Money row when the cell holds a number, 0
// included) and opening points (an M_Integral row likewise), each row in its own
// transaction. A points cell with a fraction fails its row: points are whole.
#include "backoffice/masterdata/engine/sheetimport.h"

namespace MemberImport {
enum Field { Id, Name, Type, Points, Money, Consume, Joined, Sex, Birthday, Expiry, Tel, Credentials, Address, Remark, FieldCount };
const QStringList &Captions();
inline const QString NoIdText = QStringLiteral("请选会员编号对应字段！");
// A date cell's text read as "yyyy-mm-dd" (a time after it is ignored); invalid otherwise.
QDate ReadDate(const QString &text);
// Imports the data rows, logs each row and the summary, writes the operation-log entry.
SheetImport::Outcome Run(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                         const SheetImport::ProgressFn &progress = {});
}
