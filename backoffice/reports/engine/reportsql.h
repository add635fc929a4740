#pragma once
// Pieces of the reports' statements: where a report reads from, the goods conditions,
// and statements opened under session settings.
#include "core/db/boundsql.h"
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace ReportSql {
// Where a grouped report reads its figures: Best from the kept summaries where they
// hold them, Lines always from the journal's lines (the same figures; the yardstick of
// the checks).
enum class ReadFrom { Best, Lines };

// The conditions and their values: the one builder of every statement's filters.
using Bound = BoundSql;

// The goods of PartBasic p: `pattern` (an ILIKE pattern; empty: no condition) in the
// code, name, short name or barcode, or with `number` in the line's document number
// c.id; and the class codes (empty: every class), bound as one array.
void goodsConditions(Bound &b, const QString &pattern, const QStringList &classes, bool number = false);

// Opens `q` with the session settings `settings` ("jit = off", "work_mem = '64MB'")
// in force for its statement only: they are reset afterwards, also when it fails.
void OpenWithSettings(TMyADOQuery &q, const QStringList &settings);
// Opens `q` without just-in-time compilation. The reports' grouped statements and
// footers read up to some millions of rows in a few seconds; compiling one of them
// costs one to two seconds every time it runs, more than it saves.
void OpenUncompiled(TMyADOQuery &q);
}
