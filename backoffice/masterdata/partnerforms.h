#pragma once
// Helpers shared by the customer, supplier and staff forms and their pickers.
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/masterdata/engine/staff.h"
#include "core/formkit/gridmodel.h"
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class TKvGrid;

namespace PartnerForms {
// Fills `tree` with the customer types and expands the root; errors are shown.
void loadCustomerTypes(QTreeWidget *tree);
// The type codes a node stands for: none for the root (every customer), else the
// node's code and those of all nodes below it.
QStringList typeCodesOf(const QTreeWidgetItem *node);

// Grid rows of partners / employees in the grid's column order (fields as the
// columns name them).
void showPartners(TKvGrid *grid, const QList<PartnerRow> &rows);
void showStaff(TKvGrid *grid, const QList<StaffRow> &rows);
// The value of one named column of a row.
QVariant partnerField(const PartnerRow &r, const QString &field);
QVariant staffField(const StaffRow &r, const QString &field);
}

class QPushButton;
class TKvListForm;
class TKvEditorDialog;

namespace PartnerForms {
// Names the list's commands and their grid menu items for `word` ("客户", "供货商",
// "员工") and captions its search box "<word>编号或名称：".
void setUpPartnerList(TKvListForm *form, const QString &word);
// A push button added to the list's tool row, before its stretch.
QPushButton *addToolButton(TKvListForm *form, const char *name, const QString &text);
// Runs an add or change editor of the list: after each save, "保存后继续添加" included,
// the list reloads with the saved code (`savedCode`) current.
void runEditor(TKvListForm *list, TKvEditorDialog &editor, const std::function<QString()> &savedCode);
// Puts `left` beside the list's grid (a splitter, the grid taking the rest).
void putBesideGrid(TKvListForm *form, QWidget *left);
}
