#pragma once
// Small services of the data module that forms of every subsystem call: the
// operation log, the recently-used list, the operator's warehouses, conversions,
// the amount in Chinese capital money words, the label variables, ending another
// program and the reseller name. GUI-free; the tab hosting and the column chooser
// live in core/ui (formhost.h, kvgrid.h).
#include "core/base/currency.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

namespace DmServices {
// One UseLog row (now, the operator, the content). Never fails: errors are swallowed
// (inside a transaction the row is written under a savepoint).
void WriteUseLog(const QString &content);
// One recently-used row in Often (zt 2). Throws DbError.
void AddOften(const QString &formName, const QString &buttonName, const QString &caption);
// Rebuilds Globals::UserWareList: the operator's U_Ware rows, else every warehouse.
// Throws DbError.
// The operator's warehouses (all of them when none is assigned).
QStringList UserWares(const QString &userName);
void LoadUserWares();

// "yyyy-mm-dd" optionally followed by " hh:nn:ss", whatever the locale.
// Throws std::invalid_argument for text that is no date.
QDateTime ChangeDateTime(const QString &text);
// Null, empty text and 0 give 0; other values parse as a decimal number rounded to
// four decimals. Throws std::invalid_argument for text that is no number.
Currency VariantToFloat(const QVariant &v);
bool VariantToBoolean(const QVariant &v);
// The amount text ("1234.5", "-38.40") in Chinese capital money words
// ("壹仟贰佰叁拾肆元伍角"). Throws std::invalid_argument on a character that is no digit.
QString DXRmb(const QString &amount);

// Labels of one label-printing run: record 0 is never filled, so at most 1000.
// Fields: goods code, name, barcode, price, member price, unit, specification,
// model, place of origin, type.
using LabelRecord = std::array<QString, 10>;
inline constexpr int LabelRecordCount = 1001;
std::array<LabelRecord, LabelRecordCount> &LabelRecords();
// The value of label variable `name` ("商品编号" ...) for the 0-based label `n`;
// false (value untouched) for other names.
bool frxReport4GetValue(const QString &name, int n, QString *value);

// Ends another program: asks it to stop, waits up to `waitMs`, then kills it.
// Does nothing for the program's own process.
void TerminateApp(qint64 pid, int waitMs);

// The reseller name from the data file "API_USB.DLL" of the program folder; empty
// when the file is missing or its check value does not match. A read error of an
// existing file throws std::runtime_error.
QString ReadOEMName();
QString ReadOEMName(const QString &path);
// Writes the reseller data file (used by the installer of a reseller build).
void WriteOEMName(const QString &path, const QString &name);
}
