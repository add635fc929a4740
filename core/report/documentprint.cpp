#include "core/report/documentprint.h"
#include "core/report/documentkinds.h"
#include "core/db/myadoquery.h"
#include "core/report/chinesemoney.h"
#include "core/report/reportlayout.h"
#include "core/report/reportload.h"

using namespace DocumentKinds;

namespace {

Report::DataSet readDataSet(const char *sql, const QString &no)
{
    Report::DataSet ds;
    TMyADOQuery q;
    q.SQL.Add(QString::fromUtf8(sql));
    q.setParam(0, no);
    q.OpenQuery();
    ds.columns = q.FieldNames();
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList row;
        row.reserve(ds.columns.size());
        for (int i = 0; i < ds.columns.size(); ++i) row << q.Fields(i).AsString();
        ds.rows << row;
    }
    return ds;
}

QString amountText(const QString &fieldText, bool negate = false)
{
    Currency c = Currency::fromString(fieldText);
    if (negate) c = -c;
    return c.format(2);
}

// The text of one variable from the head row (`head` may be empty: no such document).
QString valueOf(const Var &v, const Report::DataSet &head, const Report::DataSet &head2, const QString &companyName)
{
    const QString col = QString::fromUtf8(v.column);
    const QString field = head.value(0, col);
    switch (v.rule) {
    case Rule::Field: return field;
    case Rule::Number: return Report::plainNumber(field);
    case Rule::Amount: return amountText(field);
    case Rule::NegAmount: return amountText(field, true);
    case Rule::Capital:
        try {
            return Report::DXRmb(Report::plainNumber(field));
        } catch (const std::exception &) {
            return {};
        }
    case Rule::Yuan: return QStringLiteral("￥") + amountText(field);
    case Rule::SupplierBalance: {
        const Currency c = Currency::fromString(field);
        return c >= Currency() ? QStringLiteral("我方欠款：") + c.format(2) : QStringLiteral("我方预付：") + (-c).format(2);
    }
    case Rule::CustomerBalance: {
        const Currency c = Currency::fromString(field);
        return c >= Currency() ? QStringLiteral("客户欠款：") + c.format(2) : QStringLiteral("客户预付：") + (-c).format(2);
    }
    case Rule::Prepay: {
        const Currency c = Currency::fromString(field);
        return c.isZero() ? QString() : QStringLiteral("预付款扣除：") + c.format(2);
    }
    case Rule::Empty: return {};
    case Rule::CompanyName: return companyName;
    case Rule::SecondHead: return head2.value(0, col);
    }
    return {};
}
}

bool DocumentPrint::Prepare(Kind k, const QString &no, Report::Template *t, Report::ReportData *data, QString *error)
{
    const DocumentKinds::Kind &dk = DocumentKinds::kind(k);
    if (!Report::LoadReport(QString::fromUtf8(dk.templ), t, error)) return false;
    Report::ReportData d;
    if (dk.lines) d.datasets.insert(QStringLiteral("lines"), readDataSet(dk.lines, no));
    if (dk.lines2) d.datasets.insert(QStringLiteral("lines2"), readDataSet(dk.lines2, no));
    // Loss and overflow documents have no head of their own: the first line row is it.
    const Report::DataSet head = dk.head ? readDataSet(dk.head, no) : d.datasets.value(QStringLiteral("lines"));
    const Report::DataSet head2 = dk.head2 ? readDataSet(dk.head2, no) : Report::DataSet{};
    const Report::CompanyInfo company = Report::ReadCompany();
    if (dk.companyBlock) Report::setCompanyBlock(d, company);
    for (const Var &v : dk.vars) d.setVariable(QString::fromUtf8(v.name), valueOf(v, head, head2, company.name));
    d.jobName = (no + u' ' + TemplateCaption(t->name)).trimmed();
    *data = d;
    return true;
}

std::optional<DocumentPrint::Kind> DocumentPrint::ByMovementKind(int zt, bool reversed)
{
    switch (zt) {
    case 1: case 2: return reversed ? RK_HC : RK;
    case 3: return reversed ? TH_HC : TH;
    case 4: return reversed ? XS_HC : XS;
    case 5: return reversed ? XSTH_HC : XSTH;
    case 6: return reversed ? WXD_HC : WXD;
    case 7: case 8: return reversed ? DBD_HC : DBD;
    case 9: return reversed ? BSD_HC : BSD;
    case 10: return reversed ? BYD_HC : BYD;
    default: return std::nullopt; // split and bundle documents have no print
    }
}

std::optional<DocumentPrint::Kind> DocumentPrint::BySalesDocKind(int djZt)
{
    switch (djZt) {
    case 1: return XS;
    case 2: return XSTH;
    case 3: return SKD;
    case 4: return WXD;
    default: return std::nullopt;
    }
}

std::optional<DocumentPrint::Kind> DocumentPrint::ByPurchaseDocKind(int djZt)
{
    switch (djZt) {
    case 1: return RK;
    case 2: return TH;
    case 3: return FKD;
    default: return std::nullopt;
    }
}

std::optional<DocumentPrint::Kind> DocumentPrint::ByNumberPrefix(const QString &no)
{
    const QString p = no.left(2).toUpper();
    if (p == u"RK") return RK;
    if (p == u"CT") return TH;
    if (p == u"CK") return XS;
    if (p == u"XT") return XSTH;
    if (p == u"WX") return WXD;
    if (p == u"BS") return BSD;
    if (p == u"BY") return BYD;
    return std::nullopt;
}

QString DocumentPrint::OperationName(Kind k) { return QString::fromUtf8(DocumentKinds::kind(k).operation); }
QString DocumentPrint::TemplateName(Kind k) { return QString::fromUtf8(DocumentKinds::kind(k).templ); }

QString DocumentPrint::TemplateCaption(const QString &templateName)
{
    static const struct { const char *templ, *caption; } captions[] = {
        {"rkd", "采购入库单"}, {"thd", "采购退货单"}, {"xsd", "销售单"},       {"xsthd", "销售退货单"},
        {"xshhd", "销售换货单"}, {"cgdd", "采购订单"}, {"xsdd", "销售订单"},   {"dbd", "仓库调拨单"},
        {"bsd", "商品报损单"},  {"byd", "商品报溢单"}, {"fkd", "付款单"},      {"skd", "收款单"},
        {"wxd", "车辆维修单"},  {"gjd", "维修估价单"},
    };
    QString name = templateName.trimmed().toLower();
    if (name.endsWith(QLatin1String(".xml"))) name.chop(4);
    for (const auto &c : captions)
        if (name == QLatin1String(c.templ)) return QString::fromUtf8(c.caption);
    return {};
}
