#pragma once
// The print operations of every document kind (PrintRK ... PrintBYD_HC) that the
// main window, the ledgers and the query forms call with a document number: the
// document is prepared (DocumentPrint) and shown in the print preview.
#include "core/report/documentprint.h"
#include <QMap>
#include <functional>

class QWidget;

class DocumentPrinter : public DocumentPrint {
public:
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
    // The same with variables the caller sets on top of the document's own (the
    // payment forms add the payment date).
    void Print(Kind kind, const QString &no, const QMap<QString, QString> &extra);

    // Hands a document the caller prepared itself (a template and its data) to the
    // same output: the preview, the printer when direct, or the test sink.
    void Output(const Report::Template &t, const Report::ReportData &d) { if (m_sink) m_sink(t, d); }

    // Print at once on the default printer instead of previewing (the payment forms
    // after saving). A sink set for tests still receives the document.
    void setDirect(bool on) { m_direct = on; }
    // Print through the print dialog instead of previewing (the repair order after
    // posting). A sink set for tests still receives the document.
    void setPrintDialog(bool on) { m_dialog = on; }
    // The print after a save: a printer that cannot be opened is reported as the
    // document saved under `number`, then not printed, so nobody takes the failure
    // for a save that did not happen.
    void setSaved(const QString &number);

    // What happens with a prepared document; the preview by default (tests replace it).
    using Sink = std::function<void(const Report::Template &, const Report::ReportData &)>;
    void setSink(Sink sink) { m_sink = std::move(sink); }

    // The sink every DocumentPrinter created afterwards starts with (tests capture
    // what forms print); an empty sink restores the preview.
    static void setDefaultSink(Sink sink);

private:
    QWidget *m_parent = nullptr;
    Sink m_sink;
    bool m_direct = false;
    bool m_dialog = false;
    QString m_failure;
};
