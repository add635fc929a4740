#pragma once
// What the form kit's key rules share: watching every widget of a form (also those
// added later), telling the input field a key is typed into, the field a form's
// focus starts in, and the panels that Esc closes before the form.
class QEvent;
class QKeyEvent;
class QObject;
class QTabWidget;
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
// True for a widget inside a grid or list under `form` (its cells, editors, filter row).
bool inGrid(const QWidget *w, const QWidget *form);

// The first condition field of `form` in its focus order: a visible, enabled input
// field outside grids and closed panels that takes the focus by Tab; else the first
// such grid or list; null when the form has neither.
QWidget *firstField(QWidget *form);
// Puts the focus into `form` unless it already is there: on the widget that had it
// last inside the form while that still takes it, else on firstField.
void focusInto(QWidget *form);

// Marks `panel` (a widget lying over part of a form for choosing) as closed by Esc;
// the focus then goes to `focusBack` (when given) if it was inside the panel.
void escCloses(QWidget *panel, QWidget *focusBack = nullptr);
// Esc in `form`: hides its innermost open panel (the one holding the focus, else the
// one raised last) and returns true; false when no panel is open.
bool closeInnermostPanel(QWidget *form);
// Hides `panel`, the focus back to its focusBack when it was inside.
void closePanel(QWidget *panel);

// Ctrl+Tab and Ctrl+Shift+Tab turn `pages` to its next or previous shown page, from
// whichever control inside it has the keys. QTabWidget does so only when the key
// reaches it unused, and a list, a drop-down list or a grid takes Ctrl+Tab for itself
// (its key search); a shortcut comes before them. With `scope`, from any control inside
// that (a dialog whose boxes lie beside its pages).
void turnPagesByCtrlTab(QTabWidget *pages, QWidget *scope = nullptr);
}
