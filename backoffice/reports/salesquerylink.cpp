#include "backoffice/reports/salesquerylink.h"

namespace SalesQueryLink {
// Replaced by the sales query form's own opener.
void open(QWidget *, const Preset &) {}
}
