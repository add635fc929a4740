#pragma once
// Print preparation of posted and red-struck documents from their templates, without
// widgets: the nineteen document kinds the query, history and money forms print with
// a document number. Prepare loads the template from report/ and fills the line sets
// and the variables from the account set. Values are handed to the template as plain
// text. Showing or printing the prepared document: DocumentPrinter (core/reportui).
#include "core/report/reportdata.h"
#include "core/report/reportmodel.h"
#include <QString>
#include <optional>

class DocumentPrint {
public:
    // One entry of the table of printable document kinds (documentkinds.cpp).
    enum Kind {
        RK, TH, XS, XSTH, WXD, GJD, DBD, BSD, BYD, SKD, FKD,
        RK_HC, TH_HC, XS_HC, XSTH_HC, WXD_HC, DBD_HC, BSD_HC, BYD_HC,
        KindCount
    };

    // The template and data of a document, without showing anything; false with an
    // error text when the template cannot be loaded. Database errors throw DbError.
    static bool Prepare(Kind kind, const QString &no, Report::Template *t, Report::ReportData *data, QString *error);

    // How callers choose the operation.
    static std::optional<Kind> ByMovementKind(int zt, bool reversed = false); // StockChange.Zt / Del_StockChange.Zt
    static std::optional<Kind> BySalesDocKind(int djZt);                     // PJ_CK.dj_zt
    static std::optional<Kind> ByPurchaseDocKind(int djZt);                  // PJ_RK.dj_zt
    static std::optional<Kind> ByNumberPrefix(const QString &no);            // "RK", "CT", "CK" ...
    static QString OperationName(Kind kind);                                 // "PrintRK" ...
    static QString TemplateName(Kind kind);                                  // "rkd" ...
    // The caption of the document a template prints ("rkd" or "rkd.xml" -> "采购入库单");
    // empty for a template that is no document's.
    static QString TemplateCaption(const QString &templateName);
};
