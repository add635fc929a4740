#pragma once
// Small helpers shared by the administration forms.
#include <QString>

class TKvListForm;

namespace AdminForms {
// Names and captions a list form's command button; hides the search box the
// administration lists do not offer.
void nameCommand(TKvListForm *f, int command, const QString &objectName, const QString &text);
void hideSearch(TKvListForm *f);
}
