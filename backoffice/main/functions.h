#pragma once
// Every function the main window opens: the form it opens (by class, through the
// form registry), how (tab or modal), the rights test in front and the entry it
// records in the recently-used list. A function whose form is not registered is
// shown disabled wherever it appears.
#include <QString>

struct KvFunction {
    const char *name;       // form Name: the tab's identity ("F_P_cghz")
    const char *formClass;  // registered class ("TF_P_cghz")
    bool modal;             // modal dialog instead of a tab
    int rightK, rightN;     // rights test (string, position); 0 = none
    const char *recForm;    // recently-used entry (frame key, control, caption); null = not recorded
    const char *recSender;
    const char *recCaption;
};

namespace KvFunctions {
// The function of that Name, or null.
const KvFunction *find(const QString &name);
// True when its form is registered.
bool available(const QString &name);
// The function a start-page shortcut stands for: the frame key (any letter case)
// and button of its recently-used entry, or null for a pair no function has.
const KvFunction *findShortcut(const QString &form, const QString &sender);
}
