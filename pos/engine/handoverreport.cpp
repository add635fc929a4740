#include "pos/engine/handoverreport.h"
#include "core/base/inifile.h"
#include "core/report/reportload.h"

namespace Pos::Handover {

Family FamilyOf(int receiptStyle)
{
    switch (receiptStyle) {
    case 1: return Family::Roll76;
    case 3: return Family::Roll58;
    default: return Family::Paper;
    }
}

int ReceiptStyle()
{
    return IniFile::inHome(QStringLiteral("SysSetup.ini")).ReadInteger(QStringLiteral("F_xp"), QStringLiteral("RadioButton1"), 1);
}

QString TemplateName(Layout layout, Family family)
{
    const char *kind = layout == Layout::Totals ? "zh" : layout == Layout::Summary ? "hz" : "mx";
    const char *paper = family == Family::Roll76 ? "76" : family == Family::Roll58 ? "58" : "A4";
    return QStringLiteral("jb%1%2").arg(QLatin1String(kind), QLatin1String(paper));
}

Figures Figures::Compute(const QString &cashier, const Shift::Window &window)
{
    Figures f;
    f.window = window;
    f.cashier = cashier;
    f.totals = Shift::ShiftTotals(cashier, window);
    f.summary = Shift::ShiftSummary(cashier, window);
    f.lines = Shift::ShiftLines(cashier, window);
    return f;
}

Report::ReportData Data(Layout layout, const Figures &f)
{
    Report::ReportData d;
    d.setVariable(QStringLiteral("时间1"), f.window.from);
    d.setVariable(QStringLiteral("时间2"), f.window.to);
    d.setVariable(QStringLiteral("收银员"), f.cashier);
    if (layout == Layout::Totals) {
        const Shift::HandoverTotals &t = f.totals;
        const std::pair<const char16_t *, Currency> values[] = {
            {u"应收金额", t.ys}, {u"实收金额", t.ss}, {u"优惠金额", t.yh},  {u"现金", t.xj},
            {u"储值卡", t.czk},  {u"信用卡", t.xyk},  {u"代金券", t.djq}, {u"积分", t.jf}};
        for (const auto &[name, value] : values) d.setVariable(QString::fromUtf16(name), value.format(2));
        QString q = t.quantity.format(4);
        while (q.endsWith(u'0')) q.chop(1);
        if (q.endsWith(u'.')) q.chop(1);
        d.setVariable(QStringLiteral("销售数量"), q);
        return d;
    }
    Report::DataSet lines;
    lines.columns = {QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("dw"), QStringLiteral("dj"),
                     QStringLiteral("dzl"),  QStringLiteral("zhj"),    QStringLiteral("sl"), QStringLiteral("zje")};
    const bool summary = layout == Layout::Summary;
    const Shift::Rows &rows = summary ? f.summary : f.lines;
    for (int r = 0; r < rows.size(); ++r) {
        auto m = [&](const char *field) { return rows.money(r, QLatin1String(field)).toSqlText(); };
        lines.rows << QStringList{rows.text(r, QStringLiteral("P_ID")),
                                  rows.text(r, QStringLiteral("P_Name")),
                                  rows.text(r, summary ? QStringLiteral("P_Unit") : QStringLiteral("T_P_Unit")),
                                  summary ? QString() : m("dj"),
                                  summary ? QString() : m("dzl"),
                                  summary ? QString() : m("zhj"),
                                  m(summary ? "zsl" : "sl"),
                                  m("zje")};
    }
    d.datasets.insert(QStringLiteral("lines"), lines);
    return d;
}

bool Load(Layout layout, Family family, const Report::ReportData &data, Report::Template *out, QString *error)
{
    if (!Report::LoadReport(TemplateName(layout, family), out, error)) return false;
    if (family == Family::Paper) return true;
    // roll paper: one page as long as its bands
    double height = out->marginTop + out->marginBottom;
    for (const Report::Band &b : out->bands) {
        if (b.kind != Report::BandKind::Data) {
            height += b.height;
            continue;
        }
        const auto it = data.datasets.constFind(b.dataset);
        height += b.height * (it == data.datasets.cend() ? 0 : it->rowCount());
    }
    out->pageHeight = std::max(height, 20.0);
    return true;
}
}
