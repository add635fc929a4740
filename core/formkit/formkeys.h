#pragma once
// What the form kit's key rules share: watching every widget of a form (also those
// added later) and telling the input field a key is typed into.
class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace FormKeys {
// Installs `filter` on `root` and on every widget under it, now and added later: the
// filter hands its events to watchAdded first.
void watch(QObject *filter, QWidget *root);
// Watches a widget added under a watched one (QEvent::ChildAdded); true for that event.
bool watchAdded(QObject *filter, QEvent *e);
// Return or Enter without modifiers (the keypad's Enter included).
bool isEnter(const QKeyEvent *k);
// The input field a key at `w` goes into: an edit, combo box, spin or date box, check
// or radio box; for the line edit inside a combo or spin box that box. Null otherwise.
QWidget *fieldOf(QWidget *w);
// True while the pop-up list of combo box `field` is open.
bool popupOpen(const QWidget *field);
}
