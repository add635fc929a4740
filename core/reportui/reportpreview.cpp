#include "core/reportui/reportpreview.h"
#include "core/base/msg.h"
#include "core/report/documentprint.h"
#include "core/report/reportpaint.h"
#include "core/reportui/reportexport.h"
#include "core/formkit/modal.h"
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Report;

TF_ReportPreview::TF_ReportPreview(const Template &t, const ReportData &data, QWidget *parent)
    : QDialog(parent), m_template(t), m_data(data)
{
    setObjectName(QStringLiteral("TF_ReportPreview"));
    const QString caption = DocumentPrint::TemplateCaption(t.name);
    setWindowTitle(caption.isEmpty() ? t.name : caption);
    placeOnScreen(parent);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(this);
    lay->addWidget(bar);
    bar->addAction(QStringLiteral("首页"), this, &TF_ReportPreview::FirstPage);
    bar->addAction(QStringLiteral("上页"), this, &TF_ReportPreview::PriorPage);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    bar->addWidget(m_pageLabel);
    bar->addAction(QStringLiteral("下页"), this, &TF_ReportPreview::NextPage);
    bar->addAction(QStringLiteral("末页"), this, &TF_ReportPreview::LastPage);
    bar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (int z : {50, 75, 100, 125, 150, 200}) m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    m_zoomBox->setCurrentIndex(2);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("FindEdit"));
    m_findEdit->setPlaceholderText(QStringLiteral("查找内容"));
    m_findEdit->setMaximumWidth(160);
    connect(m_findEdit, &QLineEdit::returnPressed, this, &TF_ReportPreview::FindClick);
    bar->addWidget(m_findEdit);
    bar->addAction(QStringLiteral("查找"), this, &TF_ReportPreview::FindClick);
    bar->addSeparator();
    bar->addAction(QStringLiteral("页面设置"), this, &TF_ReportPreview::PageSetupClick);
    bar->addAction(QStringLiteral("打印"), this, &TF_ReportPreview::PrintClick);
    bar->addAction(QStringLiteral("导出PDF"), this, &TF_ReportPreview::ExportPdfClick);
    bar->addAction(QStringLiteral("导出Excel"), this, &TF_ReportPreview::ExportXlsxClick);
    bar->addSeparator();
    bar->addAction(QStringLiteral("退出"), this, &QDialog::reject);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new QLabel;
    m_scroll->setWidget(m_view);
    lay->addWidget(m_scroll, 1);
    relayout();
}

void TF_ReportPreview::placeOnScreen(QWidget *parent)
{
    // 1000 x 760 where the screen has room, else the screen's free area less room for
    // the window frame, centred in that area so the buttons stay reachable
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int frameW = 16, frameH = 40;
    const QSize size(qMin(1000, free.width() - frameW), qMin(760, free.height() - frameH));
    resize(size);
    move(free.x() + (free.width() - size.width() - frameW) / 2, free.y() + (free.height() - size.height() - frameH) / 2);
}

void TF_ReportPreview::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // with the real frame known, pull the window back inside the free area
    QScreen *s = screen();
    if (!s) return;
    const QRect free = s->availableGeometry();
    const QRect frame = frameGeometry();
    const int extraW = frame.width() - width(), extraH = frame.height() - height();
    if (frame.width() > free.width() || frame.height() > free.height())
        resize(qMin(width(), free.width() - extraW), qMin(height(), free.height() - extraH));
    const QRect now = frameGeometry();
    QPoint at = now.topLeft();
    at.setX(qBound(free.left(), at.x(), free.right() + 1 - now.width()));
    at.setY(qBound(free.top(), at.y(), free.bottom() + 1 - now.height()));
    if (at != now.topLeft()) move(at);
}

void TF_ReportPreview::relayout()
{
    m_doc = Report::layout(m_template, m_data);
    m_page = std::clamp(m_page, 0, std::max(0, m_doc.pageCount() - 1));
    render();
}

void TF_ReportPreview::render()
{
    QImage img = renderPage(m_doc, m_page, 96 * m_zoom);
    if (!m_findText.isEmpty() && m_findPage == m_page) {
        // Mark the objects that hold the text found.
        QPainter p(&img);
        const double k = 96 * m_zoom / 25.4;
        p.setPen(QPen(QColor(220, 0, 0), 2));
        for (const PlacedItem &i : m_doc.pages.at(m_page).items) {
            if (i.text(m_page + 1, m_doc.pageCount()).contains(m_findText, Qt::CaseInsensitive)) {
                const QRectF r = i.item.rect;
                p.drawRect(QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k));
            }
        }
    }
    m_view->setPixmap(QPixmap::fromImage(img));
    m_view->resize(img.size());
    m_pageLabel->setText(QStringLiteral(" 第 %1 页 / 共 %2 页 ").arg(m_page + 1).arg(m_doc.pageCount()));
}

void TF_ReportPreview::setPage(int index)
{
    const int p = std::clamp(index, 0, std::max(0, m_doc.pageCount() - 1));
    if (p == m_page && m_view->pixmap().isNull() == false) return;
    m_page = p;
    render();
}

void TF_ReportPreview::setZoom(double factor)
{
    m_zoom = std::clamp(factor, 0.25, 4.0);
    render();
}

void TF_ReportPreview::FirstPage() { setPage(0); }
void TF_ReportPreview::PriorPage() { setPage(m_page - 1); }
void TF_ReportPreview::NextPage() { setPage(m_page + 1); }
void TF_ReportPreview::LastPage() { setPage(m_doc.pageCount() - 1); }

bool TF_ReportPreview::findNext(const QString &text)
{
    if (text.isEmpty()) return false;
    const int n = m_doc.pageCount();
    const int start = (text == m_findText && m_findPage >= 0) ? m_findPage + 1 : m_page;
    for (int k = 0; k < n; ++k) {
        const int p = (start + k) % n;
        for (const QString &s : m_doc.pageTexts(p)) {
            if (s.contains(text, Qt::CaseInsensitive)) {
                m_findText = text;
                m_findPage = p;
                m_page = p;
                render();
                return true;
            }
        }
    }
    m_findText.clear();
    m_findPage = -1;
    render();
    return false;
}

void TF_ReportPreview::FindClick()
{
    const QString text = m_findEdit->text().trimmed();
    if (text.isEmpty()) return;
    if (!findNext(text)) Msg::information(QStringLiteral("没有找到“%1”。").arg(text));
}

void TF_ReportPreview::applyPageLayout(double w, double h, double l, double t, double r, double b)
{
    if (w <= l + r || h <= t + b) return;
    m_template.pageWidth = w;
    m_template.pageHeight = h;
    m_template.marginLeft = l;
    m_template.marginTop = t;
    m_template.marginRight = r;
    m_template.marginBottom = b;
    relayout();
}

namespace {
// The page of the template, and the job's name in the print queue: the document's
// number and title, else the title of the document the template prints, else the
// template's file name.
void setupPrinter(QPrinter &printer, const Template &t, const ReportData &data)
{
    printer.setFullPage(true);
    const QString caption = DocumentPrint::TemplateCaption(t.name);
    printer.setDocName(!data.jobName.isEmpty() ? data.jobName : !caption.isEmpty() ? caption : t.name);
    const bool landscape = t.pageWidth > t.pageHeight;
    const QSizeF portrait = landscape ? QSizeF(t.pageHeight, t.pageWidth) : QSizeF(t.pageWidth, t.pageHeight);
    printer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(t.marginLeft, t.marginTop, t.marginRight, t.marginBottom),
                                      QPageLayout::Millimeter));
}
}

void TF_ReportPreview::PageSetupClick()
{
    QPrinter printer;
    setupPrinter(printer, m_template, m_data);
    QPageSetupDialog dlg(&printer, this);
    if (Modal::exec(&dlg) != QDialog::Accepted) return;
    const QPageLayout pl = printer.pageLayout();
    const QRectF full = pl.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = pl.margins(QPageLayout::Millimeter);
    applyPageLayout(full.width(), full.height(), m.left(), m.top(), m.right(), m.bottom());
}

bool TF_ReportPreview::printOn(QPrinter *printer, const QString &failure)
{
    QPainter p;
    if (!p.begin(printer)) {
        Msg::error(failure.isEmpty() ? QStringLiteral("无法打开打印机。") : failure);
        return false;
    }
    const double k = printer->resolution() / 25.4;
    // Full-page painting: the template's own margins are in the layout already.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const QPointF origin = paper.topLeft() - page.topLeft();
    int from = printer->fromPage() > 0 ? printer->fromPage() - 1 : 0;
    int to = printer->toPage() > 0 ? printer->toPage() - 1 : m_doc.pageCount() - 1;
    to = std::min(to, m_doc.pageCount() - 1);
    for (int i = from; i <= to; ++i) {
        if (i > from) printer->newPage();
        paintPage(p, m_doc, i, k, origin);
    }
    p.end();
    return true;
}

void TF_ReportPreview::PrintClick() { printThroughDialog(); }

bool TF_ReportPreview::printThroughDialog(const QString &failure)
{
    const std::unique_ptr<QPrinter> printer = ReportPreview::makePrinter();
    setupPrinter(*printer, m_template, m_data);
    printer->setFromTo(1, m_doc.pageCount());
    QPrintDialog dlg(printer.get(), this);
    dlg.setMinMax(1, m_doc.pageCount());
    if (Modal::exec(&dlg) != QDialog::Accepted) return false;
    return printOn(printer.get(), failure);
}

bool TF_ReportPreview::exportPdf(const QString &path, QString *error) { return renderPdf(m_doc, path, error); }
bool TF_ReportPreview::exportXlsx(const QString &path, QString *error) { return Report::exportXlsx(m_doc, path, error); }

QString TF_ReportPreview::askSaveFile(const QString &filter, const QString &suffix)
{
    QFileDialog dlg(this, QStringLiteral("导出"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(filter);
    dlg.setDefaultSuffix(suffix);
    QString base = m_template.name;
    base.truncate(base.lastIndexOf(u'.') > 0 ? base.lastIndexOf(u'.') : base.size());
    dlg.selectFile(base + u'.' + suffix);
    if (Modal::exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    QString path = dlg.selectedFiles().first();
    if (!path.endsWith(u'.' + suffix, Qt::CaseInsensitive)) path += u'.' + suffix;
    return path;
}

void TF_ReportPreview::ExportPdfClick()
{
    const QString path = askSaveFile(QStringLiteral("PDF 文件 (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty()) return;
    QString err;
    if (!exportPdf(path, &err)) Msg::error(err);
}

void TF_ReportPreview::ExportXlsxClick()
{
    const QString path = askSaveFile(QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty()) return;
    QString err;
    if (!exportXlsx(path, &err)) {
        Msg::error(err);
        return;
    }
    // The workbook is opened after the export, as the preview always did.
    if (QGuiApplication::platformName() != u"offscreen") QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TF_ReportPreview::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: NextPage(); return;
    case Qt::Key_PageUp: PriorPage(); return;
    case Qt::Key_Home: if (e->modifiers() & Qt::ControlModifier) { FirstPage(); return; } break;
    case Qt::Key_End: if (e->modifiers() & Qt::ControlModifier) { LastPage(); return; } break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

namespace ReportPreview {
void show(const Template &t, const ReportData &data, QWidget *parent)
{
    TF_ReportPreview dlg(t, data, parent);
    Modal::exec(&dlg);
}

namespace {
PrinterFactory &printerFactory()
{
    static PrinterFactory f;
    return f;
}
}

void setPrinterFactory(PrinterFactory factory) { printerFactory() = std::move(factory); }

std::unique_ptr<QPrinter> makePrinter()
{
    if (printerFactory()) return printerFactory()();
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

bool printDirect(const Template &t, const ReportData &data, QWidget *parent, const QString &failure)
{
    TF_ReportPreview dlg(t, data, parent);
    const std::unique_ptr<QPrinter> printer = makePrinter();
    setupPrinter(*printer, t, data);
    return dlg.printOn(printer.get(), failure);
}

bool printWithDialog(const Template &t, const ReportData &data, QWidget *parent, const QString &failure)
{
    TF_ReportPreview dlg(t, data, parent);
    return dlg.printThroughDialog(failure);
}
}
