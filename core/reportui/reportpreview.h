#pragma once
// The print preview of a document: page navigation, zoom, find, page setup, print,
// export to PDF and to an .xlsx workbook. Titled with the caption of the document the
// template prints (other templates: the file name), sized and placed within the
// screen's free area, and shown modally (ReportPreview::show runs it through
// Modal::exec).
#include "core/report/reportdata.h"
#include "core/report/reportlayout.h"
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QToolBar;

class TF_ReportPreview : public QDialog {
    Q_OBJECT
public:
    TF_ReportPreview(const Report::Template &t, const Report::ReportData &data, QWidget *parent = nullptr);

    const Report::Document &document() const { return m_doc; }
    const Report::Template &reportTemplate() const { return m_template; }
    int currentPage() const { return m_page; } // 0-based
    double zoom() const { return m_zoom; }

    void setPage(int index);
    void setZoom(double factor);
    // Finds `text` from the page after the current match onward (wrapping once);
    // shows and marks the page; false when no page holds it.
    bool findNext(const QString &text);
    // Changes page size, orientation and margins and lays the document out again.
    void applyPageLayout(double widthMm, double heightMm, double left, double top, double right, double bottom);
    // Paints the document on the printer; false, and `failure` shown ("无法打开打印机。"
    // when empty), when the printer cannot be opened.
    bool printOn(QPrinter *printer, const QString &failure = {});
    // The print dialog, then the printer chosen; false when cancelled or not printed.
    bool printThroughDialog(const QString &failure = {});
    bool exportPdf(const QString &path, QString *error = nullptr);
    bool exportXlsx(const QString &path, QString *error = nullptr);

public slots:
    void FirstPage();
    void PriorPage();
    void NextPage();
    void LastPage();
    void FindClick();
    void PageSetupClick();
    void PrintClick();
    void ExportPdfClick();
    void ExportXlsxClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void placeOnScreen(QWidget *parent);
    void relayout();
    void render();
    QString askSaveFile(const QString &filter, const QString &suffix);

    Report::Template m_template;
    Report::ReportData m_data;
    Report::Document m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    QString m_findText;
    int m_findPage = -1;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QLineEdit *m_findEdit = nullptr;
};

namespace ReportPreview {
// Lays the template out with the data and shows the preview modally.
void show(const Report::Template &t, const Report::ReportData &data, QWidget *parent = nullptr);
// Lays the template out and prints it on the default printer without a dialog. A
// printer that cannot be opened shows `failure` ("无法打开打印机。" when empty); false then.
bool printDirect(const Report::Template &t, const Report::ReportData &data, QWidget *parent = nullptr,
                 const QString &failure = {});
// Prints through the print dialog (printer, pages, copies), without a preview.
bool printWithDialog(const Report::Template &t, const Report::ReportData &data, QWidget *parent = nullptr,
                     const QString &failure = {});
// The printer printing starts from: the system's default printer. Tests put another
// in its place (an empty factory restores the default).
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
void setPrinterFactory(PrinterFactory factory);
std::unique_ptr<QPrinter> makePrinter();
}
