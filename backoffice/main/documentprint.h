#pragma once
// Printing of posted and red-struck documents from their templates: the nineteen
// print operations the query, history and money forms call with a document number.
// Each loads its template from report/, fills the line sets and the variables from
// the account set and opens the preview. Values are handed to the template as
// plain text.
#include "core/report/reportdata.h"
#include "core/report/reportmodel.h"
#include <QString>
#include <functional>
#include <optional>

class QWidget;

class DocumentPrinter {
public:
    // One entry of the table of printable document kinds (documentkinds.cpp).
    enum Kind {
        RK, TH, XS, XSTH, WXD, GJD, DBD, BSD, BYD, SKD, FKD,
        RK_HC, TH_HC, XS_HC, XSTH_HC, WXD_HC, DBD_HC, BSD_HC, BYD_HC,
        KindCount
    };

    explicit DocumentPrinter(QWidget *parent = nullptr);

    void PrintRK(const QString &no) { Print(RK, no); }
    void PrintTH(const QString &no) { Print(TH, no); }
    void PrintXS(const QString &no) { Print(XS, no); }
    void PrintXSTH(const QString &no) { Print(XSTH, no); }
    void PrintWXD(const QString &no) { Print(WXD, no); }
    void PrintGJD(const QString &no) { Print(GJD, no); }
    void PrintDBD(const QString &no) { Print(DBD, no); }
    void PrintBSD(const QString &no) { Print(BSD, no); }
    void PrintBYD(const QString &no) { Print(BYD, no); }
    void PrintSKD(const QString &no) { Print(SKD, no); }
    void PrintFKD(const QString &no) { Print(FKD, no); }
    void PrintRK_HC(const QString &no) { Print(RK_HC, no); }
    void PrintTH_HC(const QString &no) { Print(TH_HC, no); }
    void PrintXS_HC(const QString &no) { Print(XS_HC, no); }
    void PrintXSTH_HC(const QString &no) { Print(XSTH_HC, no); }
    void PrintWXD_HC(const QString &no) { Print(WXD_HC, no); }
    void PrintDBD_HC(const QString &no) { Print(DBD_HC, no); }
    void PrintBSD_HC(const QString &no) { Print(BSD_HC, no); }
    void PrintBYD_HC(const QString &no) { Print(BYD_HC, no); }

    // Prints document `no` of `kind`: a missing template shows a message naming the
    // file and prints nothing. Database errors (DbError) reach the caller.
    void Print(Kind kind, const QString &no);

    // The template and data of a document, without showing anything; false with an
    // error text when the template cannot be loaded.
    static bool Prepare(Kind kind, const QString &no, Report::Template *t, Report::ReportData *data, QString *error);

    // How callers choose the operation.
    static std::optional<Kind> ByMovementKind(int zt, bool reversed = false); // StockChange.Zt / Del_StockChange.Zt
    static std::optional<Kind> BySalesDocKind(int djZt);                     // PJ_CK.dj_zt
    static std::optional<Kind> ByPurchaseDocKind(int djZt);                  // PJ_RK.dj_zt
    static std::optional<Kind> ByNumberPrefix(const QString &no);            // "RK", "CT", "CK" ...
    static QString OperationName(Kind kind);                                 // "PrintRK" ...
    static QString TemplateName(Kind kind);                                  // "rkd" ...

    // What happens with a prepared document; the preview by default (tests replace it).
    using Sink = std::function<void(const Report::Template &, const Report::ReportData &)>;
    void setSink(Sink sink) { m_sink = std::move(sink); }

private:
    QWidget *m_parent = nullptr;
    Sink m_sink;
};
