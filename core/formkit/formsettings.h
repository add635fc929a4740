#pragma once
// Each form's remembered control states in SysSetup.ini: section = the form's Name,
// key = the control's Name. Check boxes and radio buttons store 1/0, edits their
// text, combo boxes their text, spin boxes their value.
#include <QString>

class QWidget;
class QCheckBox;

namespace FormSettings {
// The section of `control`: the Name of the form (window or docked form) holding it.
QString sectionOf(const QWidget *control);
// Reads the stored state into the control; the control keeps its state when nothing is stored.
void restore(QWidget *control);
void save(const QWidget *control);
// Restores the check box now (with `def` when nothing is stored) and writes its
// state whenever it is clicked.
void remember(QCheckBox *box, bool def);
// Restores every named control of `form` listed in `names`.
void restoreAll(QWidget *form, const QStringList &names);
void saveAll(const QWidget *form, const QStringList &names);
}
