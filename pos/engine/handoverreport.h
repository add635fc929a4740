#pragma once
// The handover's three print layouts ("综合数据" totals, "销售汇总" summary, "销售明细"
// lines) in three families chosen by the receipt style ([F_xp] RadioButton1, 1 when
// unset): 76 mm roll paper (style 1), 58 mm roll paper (style 3) and normal paper
// (0 and 2). Every layout has the variables 时间1, 时间2 and 收银员; the totals
// layout the money totals (two decimals) and 销售数量 (the base quantity sold); the
// other two the line set "lines" (P_ID, P_Name, dw, dj, dzl, zhj, sl, zje). A roll's
// paper is as long as its content.
#include "core/report/reportdata.h"
#include "core/report/reportmodel.h"
#include "pos/engine/posshift.h"

namespace Pos::Handover {

enum class Layout { Totals, Summary, Lines };
enum class Family { Roll76, Roll58, Paper };

Family FamilyOf(int receiptStyle);
// The receipt style of the settings, 1 when unset.
int ReceiptStyle();
// The template name of a layout ("jbzh76", "jbhz58", "jbmxA4" ...).
QString TemplateName(Layout layout, Family family);

struct Figures {
    Shift::Window window;
    QString cashier;
    Shift::HandoverTotals totals;
    Shift::Rows summary, lines;
    // Runs the three queries for `cashier` and `window`.
    static Figures Compute(const QString &cashier, const Shift::Window &window);
};
Report::ReportData Data(Layout layout, const Figures &f);

// Loads the layout's template; a roll's page height is set to what the data fills.
// False with the error text when the template is missing.
bool Load(Layout layout, Family family, const Report::ReportData &data, Report::Template *out, QString *error);
}
