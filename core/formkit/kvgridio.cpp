#include "core/formkit/kvgridio.h"
#include "core/base/datetext.h"
#include "core/base/msg.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/sheetcells.h"
#include "core/report/printfonts.h"
#include <QFileDialog>
#include <QHash>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>
#include <xlsxwriter.h>
#include <algorithm>

namespace GridIO {
namespace {
bool hasBands(const TKvGrid &g, const QList<int> &cols)
{
    for (int c : cols)
        if (!g.model()->column(c).band.isEmpty()) return true;
    return false;
}
bool numeric(const KvGridColumn &c)
{
    return c.kind == KvGridColumn::Money || c.kind == KvGridColumn::Quantity || c.kind == KvGridColumn::Integer;
}
// Free text may go on over several lines of its cell; figures, dates and ticks never.
bool wraps(const KvGridColumn &c) { return c.kind == KvGridColumn::Text; }
QString cellText(const TKvGrid &g, int src, int c) { return g.model()->displayText(c, g.model()->value(src, c)); }

// The width the footer text of column `i` may take: its own cell, and for a label
// the empty footer cells after it.
qreal footerSpan(const TKvGrid &g, const QList<int> &cols, const QList<qreal> &widths, int i)
{
    qreal w = widths[i];
    if (numeric(g.model()->column(cols[i]))) return w;
    for (int j = i + 1; j < cols.size() && g.footerText(cols[j]).isEmpty(); ++j) w += widths[j];
    return w;
}

// A text cell of the table's body wraps within its row rather than shrink the
// whole table below this share of 9 pt: a long remark stays readable on paper.
constexpr qreal kWrapFromScale = 7.0 / 9.0;

// How far the 9 pt text of the printed table must shrink (at most to 4 pt) so that
// every band and column title, cell and footer fits its column of `widths` less
// `padding`; text cells of the body take part only down to kWrapFromScale, where
// they wrap instead.
qreal fittingScale(const TKvGrid &g, const QList<int> &cols, const QList<qreal> &widths, const QFont &font,
                   QPaintDevice *device, qreal padding)
{
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetricsF plain(font, device), bold(boldFont, device);
    qreal scale = 1;
    qreal textScale = 1;
    const auto fitInto = [](qreal &into, qreal room, qreal needed) {
        if (needed > 0) into = std::min(into, std::max(room, 0.0) / needed);
    };
    const auto fit = [&](qreal room, qreal needed) { fitInto(scale, room, needed); };
    QHash<QString, qreal> bandWidth;
    for (int i = 0; i < cols.size(); ++i) {
        const auto &col = g.model()->column(cols[i]);
        fit(widths[i] - padding, bold.horizontalAdvance(col.title));
        if (!col.band.isEmpty()) bandWidth[col.band] += widths[i];
        fit(footerSpan(g, cols, widths, i) - padding, bold.horizontalAdvance(g.footerText(cols[i])));
    }
    for (int i = 0; i < cols.size(); ++i) {
        const QString band = g.model()->column(cols[i]).band;
        if (!band.isEmpty()) fit(bandWidth.value(band) - padding, bold.horizontalAdvance(band));
    }
    for (int r = 0; r < g.rowCount(); ++r)
        for (int i = 0; i < cols.size(); ++i) {
            const qreal needed = plain.horizontalAdvance(cellText(g, g.sourceRow(r), cols[i]));
            fitInto(wraps(g.model()->column(cols[i])) ? textScale : scale, widths[i] - padding, needed);
        }
    scale = std::min(scale, std::max(textScale, kWrapFromScale));
    // a little room for the rounding of glyph positions at the smaller size
    return std::clamp(scale * 0.97, 4.0 / 9.0, 1.0);
}

// The lines of the layout's text broken to `width`, at word boundaries where it can (between
// Chinese characters, at spaces and punctuation), else anywhere; laid out from the
// top left corner. Returns the height they take.
qreal layOutWrapped(QTextLayout &layout, qreal width, Qt::Alignment align)
{
    QTextOption opt(align);
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    qreal h = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, h));
        h += line.height();
    }
    layout.endLayout();
    return h;
}
}

bool exportXlsx(const TKvGrid &grid, const QString &path, QString *error)
{
    const QByteArray file = path.toUtf8();
    lxw_workbook *wb = workbook_new(file.constData());
    if (!wb) {
        if (error) *error = QStringLiteral("无法创建文件：") + path;
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *head = workbook_add_format(wb);
    format_set_bold(head);
    format_set_align(head, LXW_ALIGN_CENTER);
    format_set_border(head, LXW_BORDER_THIN);
    format_set_bg_color(head, 0xDCE6F2);
    SheetCells cells(wb, ws);

    const QList<int> cols = grid.visibleColumnsInOrder();
    lxw_row_t row = 0;
    if (hasBands(grid, cols)) {
        for (int i = 0; i < cols.size();) {
            const QString band = grid.model()->column(cols[i]).band;
            int j = i;
            while (j + 1 < cols.size() && !band.isEmpty() && grid.model()->column(cols[j + 1]).band == band) ++j;
            const QByteArray t = band.toUtf8();
            if (j > i) worksheet_merge_range(ws, row, lxw_col_t(i), row, lxw_col_t(j), t.constData(), head);
            else worksheet_write_string(ws, row, lxw_col_t(i), t.constData(), head);
            i = j + 1;
        }
        ++row;
    }
    for (int i = 0; i < cols.size(); ++i) {
        const auto &col = grid.model()->column(cols[i]);
        worksheet_write_string(ws, row, lxw_col_t(i), col.title.toUtf8().constData(), head);
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), qMax(6.0, grid.view()->columnWidth(cols[i]) / 7.0), nullptr);
    }
    ++row;
    for (int r = 0; r < grid.rowCount(); ++r, ++row) {
        const int src = grid.sourceRow(r);
        for (int i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            const auto &col = grid.model()->column(c);
            const QVariant v = grid.model()->value(src, c);
            const QString shown = cellText(grid, src, c);
            if (col.kind == KvGridColumn::Money || col.kind == KvGridColumn::Quantity)
                cells.number(row, lxw_col_t(i), v.value<Currency>().toDouble(), grid.model()->decimalsOf(c));
            else if (col.kind == KvGridColumn::Integer)
                cells.number(row, lxw_col_t(i), v.toInt(), 0);
            // a text column's date and time ("2026-12-24 17:55:40") is a date to a
            // spreadsheet; its codes and barcodes stay text
            else if ((col.kind != KvGridColumn::Date && col.kind != KvGridColumn::Text) || !cells.date(row, lxw_col_t(i), shown))
                cells.text(row, lxw_col_t(i), shown);
        }
    }
    // The footer row: sums and counts are numbers, its labels text.
    for (int i = 0; i < cols.size(); ++i) {
        const auto &col = grid.model()->column(cols[i]);
        const QString t = grid.footerText(cols[i]);
        if (t.isEmpty()) continue;
        const std::optional<Currency> v = Currency::parse(t);
        const bool figure = numeric(col) || col.footer == KvGridColumn::FooterCount;
        if (figure && v)
            cells.number(row, lxw_col_t(i), v->toDouble(), numeric(col) && col.kind != KvGridColumn::Integer ? grid.model()->decimalsOf(cols[i]) : 0, true);
        else
            cells.text(row, lxw_col_t(i), t, true);
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

void Export(const TKvGrid &grid, QWidget *parent, const QString &doneText)
{
    if (grid.rowCount() == 0) return;
    QFileDialog dlg(parent, QStringLiteral("导出"), QString(), QStringLiteral("*.xlsx"));
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (Modal::exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    const QString path = exportFileName(dlg.selectedFiles().first());
    // every row of a paged list, not only the pages read so far
    grid.model()->fetchAll();
    QString error;
    if (!exportXlsx(grid, path, &error)) {
        Msg::error(error, QStringLiteral("系统信息"));
        return;
    }
    Msg::information(doneText, QStringLiteral("系统信息"));
}

QString exportFileName(const QString &typed)
{
    if (typed.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return typed;
    if (typed.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return typed.left(typed.size() - 4) + QStringLiteral(".xlsx");
    return typed + QStringLiteral(".xlsx");
}

QString pageFooter(int page, int pages, const QString &printTime)
{
    return QStringLiteral("第%1页/共%2页     打印时间：%3 ").arg(page).arg(pages).arg(printTime);
}

int render(const TKvGrid &grid, QPrinter *printer, const QString &title, const QStringList &headingLines)
{
    return render(grid, printer, PrintLayout{title, headingLines, false});
}

int render(const TKvGrid &grid, QPrinter *printer, const PrintLayout &layout)
{
    grid.model()->fetchAll();
    const QString &title = layout.title;
    const QStringList &headingLines = layout.headingLines;
    const QList<int> cols = grid.visibleColumnsInOrder();
    QPainter p;
    if (!p.begin(printer)) return 0;
    const QRectF page = printer->pageRect(QPrinter::DevicePixel).translated(-printer->pageRect(QPrinter::DevicePixel).topLeft());
    const qreal dpi = printer->resolution();
    const qreal mm = dpi / 25.4;

    // Widths from the screen, scaled so the grid fills the page width.
    qreal screenWidth = 0;
    QList<qreal> widths;
    for (int c : cols) {
        const qreal w = qMax(20, grid.view()->columnWidth(c));
        widths << w;
        screenWidth += w;
    }
    const qreal scale = screenWidth > 0 ? page.width() / screenWidth : 1;
    for (auto &w : widths) w *= scale;

    QFont page9;
    // Latin face first, so numbers and codes in the PDF copy and search as printed.
    page9.setFamilies({QStringLiteral("DejaVu Serif"), PrintFonts::serif(), QStringLiteral("Noto Serif CJK SC")});
    page9.setPointSizeF(9);
    QFont titleFont = page9;
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    // The table's text is scaled with its columns: as large as 9 pt where every
    // title, cell and footer fits its scaled column, smaller where one would not.
    const qreal textScale = fittingScale(grid, cols, widths, page9, printer, 2 * mm);
    QFont body = page9;
    body.setPointSizeF(9 * textScale);
    QFont bold = body;
    bold.setBold(true);
    p.setFont(body);
    const qreal rowH = QFontMetricsF(body, printer).height() * 1.5;
    const qreal headingH1 = QFontMetricsF(page9, printer).height() * 1.5;
    const qreal footerH = QFontMetricsF(page9, printer).height() * 2;
    const bool bands = hasBands(grid, cols);
    const qreal headH = rowH * (bands ? 2 : 1);
    const qreal titleH = title.isEmpty() ? 0 : QFontMetricsF(titleFont, printer).height() * 1.8;
    const qreal headingH = headingLines.size() * headingH1;

    // A text too long for its cell goes on over more lines, and its row grows to hold them.
    const qreal cellPad = 2 * mm;
    const QFontMetricsF bodyMetrics(body, printer);
    const qreal rowPad = rowH - bodyMetrics.height();
    const auto wrapsInCell = [&](const KvGridColumn &col, const QString &t, qreal width) {
        return wraps(col) && bodyMetrics.horizontalAdvance(t) > width - cellPad;
    };
    const int total = grid.rowCount() + 1; // + footer row
    QList<qreal> heightOfRow(total, rowH);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int i = 0; i < cols.size(); ++i) {
            const auto &col = grid.model()->column(cols[i]);
            const QString t = cellText(grid, grid.sourceRow(r), cols[i]);
            if (!wrapsInCell(col, t, widths[i])) continue;
            QTextLayout tl(t, body, printer);
            heightOfRow[r] = std::max(heightOfRow[r], layOutWrapped(tl, widths[i] - cellPad, Qt::AlignLeft) + rowPad);
        }

    // Pages: the first carries the title and heading lines; every page the column
    // titles; the last the footer row of the grid.
    QList<int> firstRowOfPage;
    {
        int r = 0;
        bool first = true;
        while (r < total || firstRowOfPage.isEmpty()) {
            firstRowOfPage << r;
            const qreal avail = page.height() - footerH - headH - (first ? titleH + headingH : (layout.titleOnEveryPage ? titleH : 0));
            qreal used = 0;
            const int start = r;
            while (r < total && (r == start || used + heightOfRow[r] <= avail)) used += heightOfRow[r++];
            first = false;
        }
    }
    const int pages = int(firstRowOfPage.size());
    const QString printTime = DateText::now();

    auto drawCell = [&](const QRectF &r, const QString &t, int align, bool frame) {
        if (frame) p.drawRect(r);
        p.drawText(r.adjusted(1 * mm, 0, -1 * mm, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, t);
    };

    for (int pg = 0; pg < pages; ++pg) {
        if (pg > 0) printer->newPage();
        qreal y = 0;
        if (pg > 0 && layout.titleOnEveryPage && !title.isEmpty()) {
            p.setFont(titleFont);
            p.drawText(QRectF(0, y, page.width(), titleH), Qt::AlignCenter, title);
            y += titleH;
        }
        if (pg == 0) {
            if (!title.isEmpty()) {
                p.setFont(titleFont);
                p.drawText(QRectF(0, y, page.width(), titleH), Qt::AlignCenter, title);
                y += titleH;
            }
            p.setFont(page9);
            for (const QString &line : headingLines) {
                p.drawText(QRectF(0, y, page.width(), headingH1), Qt::AlignLeft | Qt::AlignVCenter, line);
                y += headingH1;
            }
        }
        // column titles
        p.setFont(bold);
        qreal x = 0;
        for (int i = 0; i < cols.size(); ++i) {
            const auto &col = grid.model()->column(cols[i]);
            if (bands && !col.band.isEmpty()) {
                if (i == 0 || grid.model()->column(cols[i - 1]).band != col.band) {
                    qreal w = 0;
                    for (int j = i; j < cols.size() && grid.model()->column(cols[j]).band == col.band; ++j) w += widths[j];
                    drawCell(QRectF(x, y, w, rowH), col.band, Qt::AlignHCenter, true);
                }
                drawCell(QRectF(x, y + rowH, widths[i], rowH), col.title, Qt::AlignHCenter, true);
            } else {
                drawCell(QRectF(x, y, widths[i], headH), col.title, Qt::AlignHCenter, true);
            }
            x += widths[i];
        }
        y += headH;
        p.setFont(body);
        const int from = firstRowOfPage[pg];
        const int to = pg + 1 < pages ? firstRowOfPage[pg + 1] : total;
        for (int r = from; r < to && r < total; ++r) {
            x = 0;
            const bool footerRow = r == grid.rowCount();
            if (footerRow) p.setFont(bold);
            for (int i = 0; i < cols.size(); ++i) {
                const int c = cols[i];
                const auto &col = grid.model()->column(c);
                const QString t = footerRow ? grid.footerText(c) : cellText(grid, grid.sourceRow(r), c);
                if (footerRow && !numeric(col) && !t.isEmpty()) {
                    // a footer label ("记录数：1") runs on over the empty footer cells after it
                    const qreal span = footerSpan(grid, cols, widths, i);
                    drawCell(QRectF(x, y, span, rowH), t, Qt::AlignLeft, true);
                    for (qreal w = widths[i]; w < span - 0.01; w += widths[++i]) x += widths[i];
                } else if (!footerRow && wrapsInCell(col, t, widths[i])) {
                    const QRectF cell(x, y, widths[i], heightOfRow[r]);
                    p.drawRect(cell);
                    QTextLayout tl(t, body, printer);
                    const qreal h = layOutWrapped(tl, widths[i] - cellPad, Qt::AlignLeft);
                    tl.draw(&p, QPointF(x + cellPad / 2, y + (cell.height() - h) / 2));
                } else {
                    drawCell(QRectF(x, y, widths[i], heightOfRow[r]), t, numeric(col) ? Qt::AlignRight : Qt::AlignLeft, true);
                }
                x += widths[i];
            }
            y += heightOfRow[r];
        }
        p.setFont(body);
        p.drawText(QRectF(0, page.height() - footerH, page.width(), footerH), Qt::AlignCenter,
                   pageFooter(pg + 1, pages, printTime));
    }
    p.end();
    return pages;
}

void PrintPreview(const TKvGrid &grid, const QString &title, QWidget *parent, const QStringList &headingLines)
{
    PrintPreview(grid, PrintLayout{title, headingLines, false}, parent);
}

void PrintPreview(const TKvGrid &grid, const PrintLayout &layout, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // the print queue names the job after the list printed
    printer.setDocName(layout.title.isEmpty() ? QStringLiteral("打印") : layout.title);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("PrintPreview"));
    dlg.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&](QPrinter *pr) { render(grid, pr, layout); });
    Modal::exec(&dlg);
}
}
