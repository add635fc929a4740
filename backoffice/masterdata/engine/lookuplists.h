#pragma once
// The four lookup lists of the goods editor's drop-downs: units (P_Unit),
// specifications (P_Type), models (P_Brand) and shelf places (hjwz), each a
// one-column table of texts. Goods store the text itself, so changes here never
// reach existing goods.
#include <QString>
#include <QStringList>

namespace LookupLists {
enum Page { Units = 0, Specs = 1, Models = 2, Shelves = 3 };
inline constexpr int PageCount = 4;
// The table (and its one column) of a page.
QString table(int page);
// Every text of the page's table, in stored order. Throws DbError.
QStringList Texts(int page);
// Adds the text as typed; false when the database refused it (ignored by the caller).
bool Add(int page, const QString &text);
// Renames every row holding `oldText`; false on a database error.
bool Rename(int page, const QString &oldText, const QString &newText);
// Deletes every row holding the text. Throws DbError.
void Remove(int page, const QString &text);
// A saved goods' unit, specification and model join their lists when no entry
// equals them (p_UpdateBasic). Throws DbError.
void RememberGoodsTexts(const QString &unit, const QString &spec, const QString &model);
}
