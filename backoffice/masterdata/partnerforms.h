#pragma once
// Helpers shared by the customer, supplier and staff forms and their pickers.
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/masterdata/engine/staff.h"
#include "core/formkit/gridmodel.h"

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
