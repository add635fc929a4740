#pragma once
// The drop-down lists of warehouses, handlers and payment methods in an open form
// follow the records as they change anywhere in the program (ListChanges): the form
// names each box with the list it shows and how to read that list; on a change the
// box is filled again and keeps its choice where the text is still there. A box
// that had no choice and now offers exactly one warehouse takes it.
//
//   ListBoxes::follow(this, AdvComboBox1, ListChanges::List::Warehouses, [] { return Globals::UserWareList; });
#include "core/db/listchanges.h"
#include <QStringList>
#include <functional>

class QComboBox;
class QToolButton;
class QWidget;

namespace ListBoxes {
// Fills `box` with `items`; the chosen text stays chosen when it is still there, else
// nothing is chosen (the single item when `chooseSingle`). The box's own signals are
// quiet unless the choice changes.
void refill(QComboBox *box, const QStringList &items, bool chooseSingle = false);
// Refills `box` from `read` whenever `list` changes, for as long as the box lives.
// Read errors (DbError) are shown.
void follow(QComboBox *box, ListChanges::List list, std::function<QStringList()> read);
// The small button beside a box ("…") that opens a list to choose from or edit (the
// payment methods, the expense items, the member types): Tab reaches it and Space
// opens it, so the list is reached by keys; Enter moving on from the box passes it by.
QToolButton *listButton(QWidget *parent, const char *name, const QString &text, const QString &hint);
}
