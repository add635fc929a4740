#include "core/report/reportlayout.h"
#include "core/base/currency.h"
#include "core/report/chinesemoney.h"
#include <QRegularExpression>
#include <algorithm>

namespace Report {
namespace {

struct Context {
    const ReportData *data = nullptr;
    QDateTime now;
    QString dataset;   // the data set of the band being placed
    int row = -1;      // its current row, -1 outside a data band
    bool labelMode = false; // bare names read the current row's fields first
};

QString sumOf(const DataSet &ds, const QString &col)
{
    const int c = ds.column(col);
    if (c < 0) return {};
    Currency total;
    for (const QStringList &r : ds.rows) total += Currency::fromString(c < r.size() ? r.at(c) : QString());
    return plainNumber(total.toSqlText());
}

// Resolves one placeholder name; false when the name is a page token.
QList<Segment> resolve(const QString &name, const QString &format, const Context &ctx)
{
    const QString upper = name.trimmed().toUpper();
    if (upper == u"PAGE") return {Segment{Segment::Page, {}}};
    if (upper == u"PAGES") return {Segment{Segment::Pages, {}}};
    if (upper == u"DATE") return {Segment{Segment::Text, ctx.now.toString(QStringLiteral("yyyy-MM-dd"))}};
    if (upper == u"TIME") return {Segment{Segment::Text, ctx.now.toString(QStringLiteral("HH:mm:ss"))}};
    if (upper == u"ROW") return {Segment{Segment::Text, ctx.row >= 0 ? QString::number(ctx.row + 1) : QString()}};
    static const QRegularExpression fn(QStringLiteral("^(SUM|COUNT)\\(\\s*([^.\\)]+)(?:\\.([^\\)]+))?\\)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = fn.match(name.trimmed());
    if (m.hasMatch()) {
        const auto it = ctx.data->datasets.constFind(m.captured(2).trimmed());
        if (it == ctx.data->datasets.cend()) return {Segment{Segment::Text, m.captured(1).toUpper() == u"COUNT" ? QStringLiteral("0") : QString()}};
        if (m.captured(1).toUpper() == u"COUNT") return {Segment{Segment::Text, QString::number(it->rowCount())}};
        return {Segment{Segment::Text, formatValue(sumOf(*it, m.captured(3).trimmed()), format)}};
    }
    const int dot = int(name.indexOf(u'.'));
    if (dot > 0) {
        const QString ds = name.left(dot).trimmed();
        const auto it = ctx.data->datasets.constFind(ds);
        if (it != ctx.data->datasets.cend()) {
            // Outside its own data band a field reads the set's first row.
            const int row = (ds == ctx.dataset && ctx.row >= 0) ? ctx.row : 0;
            return {Segment{Segment::Text, row < it->rowCount() ? formatValue(it->value(row, name.mid(dot + 1).trimmed()), format) : QString()}};
        }
    }
    if (ctx.labelMode && ctx.row >= 0) {
        const auto it = ctx.data->datasets.constFind(ctx.dataset);
        if (it != ctx.data->datasets.cend() && it->column(name.trimmed()) >= 0)
            return {Segment{Segment::Text, formatValue(it->value(ctx.row, name.trimmed()), format)}};
    }
    return {Segment{Segment::Text, formatValue(ctx.data->variables.value(name), format)}};
}

QList<Segment> substitute(const QString &text, const QString &format, const Context &ctx)
{
    QList<Segment> out;
    auto addText = [&](const QString &s) {
        if (s.isEmpty()) return;
        if (!out.isEmpty() && out.last().kind == Segment::Text) out.last().text += s;
        else out << Segment{Segment::Text, s};
    };
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const int open = int(text.indexOf(u'[', i));
        if (open < 0) { addText(text.mid(i)); break; }
        const int close = int(text.indexOf(u']', open + 1));
        const int nextOpen = int(text.indexOf(u'[', open + 1));
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            // A lone bracket is printed as it is.
            addText(text.mid(i, open + 1 - i));
            i = open + 1;
            continue;
        }
        addText(text.mid(i, open - i));
        for (const Segment &s : resolve(text.mid(open + 1, close - open - 1), format, ctx)) {
            if (s.kind == Segment::Text) addText(s.text);
            else out << s;
        }
        i = close + 1;
    }
    return out;
}

QString flatten(const QList<Segment> &segs)
{
    QString s;
    for (const Segment &g : segs) if (g.kind == Segment::Text) s += g.text;
    return s;
}

class Layouter {
public:
    Layouter(const Template &t, const ReportData &d, const QDateTime &now) : t(t)
    {
        ctx.data = &d;
        ctx.now = now;
        ctx.labelMode = t.isLabelSheet();
        doc.title = t.name;
        doc.pageWidth = t.pageWidth;
        doc.pageHeight = t.pageHeight;
        for (const Band &b : t.bands)
            if (b.kind == BandKind::PageFooter) footerHeight += b.height;
        bottom = t.pageHeight - t.marginBottom - footerHeight;
    }

    Document run()
    {
        startPage();
        for (const Band &b : t.bands) {
            switch (b.kind) {
            case BandKind::PageHeader:
            case BandKind::PageFooter:
                break;
            case BandKind::Title:
            case BandKind::Summary:
                ensure(b.height);
                place(b, {}, -1);
                break;
            case BandKind::ColumnHeader: {
                activeHeader = &b;
                ensure(b.height + firstRowHeight(b.dataset), true);
                place(b, {}, -1);
                break;
            }
            case BandKind::Data: {
                const auto it = ctx.data->datasets.constFind(b.dataset);
                const int rows = it == ctx.data->datasets.cend() ? 0 : it->rowCount();
                if (t.isLabelSheet()) {
                    placeLabels(b, rows);
                    break;
                }
                for (int r = 0; r < rows; ++r) {
                    ensure(b.height);
                    place(b, b.dataset, r);
                }
                break;
            }
            case BandKind::Footer:
                activeHeader = nullptr;
                ensure(b.height);
                place(b, b.dataset, -1);
                break;
            }
        }
        finishPage();
        return doc;
    }

private:
    double firstRowHeight(const QString &ds) const
    {
        bool after = false;
        for (const Band &b : t.bands) {
            if (&b == activeHeader) after = true;
            else if (after && b.kind == BandKind::Data && b.dataset == ds) return b.height;
        }
        return 0;
    }
    void startPage()
    {
        doc.pages.append(Page{});
        y = t.marginTop;
        for (const Band &b : t.bands)
            if (b.kind == BandKind::PageHeader) place(b, {}, -1);
        if (activeHeader) place(*activeHeader, {}, -1);
        freshTop = y;
    }
    void finishPage()
    {
        double fy = t.pageHeight - t.marginBottom - footerHeight;
        for (const Band &b : t.bands) {
            if (b.kind != BandKind::PageFooter) continue;
            y = fy;
            place(b, {}, -1);
            fy += b.height;
        }
    }
    // Starts a new page when `h` does not fit; a band taller than an empty page is
    // placed anyway so the layout always ends.
    void ensure(double h, bool headerIsActive = false)
    {
        if (y + h <= bottom + 1e-6 || y <= freshTop + 1e-6) return;
        const Band *keep = activeHeader;
        if (headerIsActive) activeHeader = nullptr; // the header itself moves to the new page
        finishPage();
        startPage();
        activeHeader = keep;
    }
    // Labels fill a row from left to right, then the next row; a row that does not
    // fit starts a new page.
    void placeLabels(const Band &b, int rows)
    {
        const int columns = t.labels.columns;
        const double step = t.labelWidth() + t.labels.gapX;
        for (int r = 0; r < rows; ++r) {
            const int col = r % columns;
            if (col == 0) {
                if (r > 0) y += t.labels.gapY;
                ensure(b.height);
            }
            place(b, b.dataset, r, col * step);
            if (col + 1 < columns && r + 1 < rows) y -= b.height; // same row: stay on this line
        }
    }
    void place(const Band &b, const QString &dataset, int row, double dx = 0)
    {
        ctx.dataset = dataset.isEmpty() ? b.dataset : dataset;
        ctx.row = row;
        Page &page = doc.pages.last();
        for (const Item &it : b.items) {
            PlacedItem p;
            p.item = it;
            p.item.rect.translate(t.marginLeft + dx, y);
            switch (it.kind) {
            case ItemKind::Text:
                p.segments = substitute(it.text, it.format, ctx);
                break;
            case ItemKind::Money: {
                const QString amount = flatten(substitute(it.text, QString(), ctx)).trimmed();
                try {
                    p.value = amount.isEmpty() ? QString() : DXRmb(amount);
                } catch (const std::exception &) {
                    p.value.clear();
                }
                break;
            }
            case ItemKind::Barcode:
            case ItemKind::QRCode:
                p.value = flatten(substitute(it.text, QString(), ctx));
                break;
            case ItemKind::Picture:
                if (ctx.data->pictures.contains(it.name)) p.image = ctx.data->pictures.value(it.name);
                else if (!it.file.isEmpty()) p.image = QImage(t.folder + u'/' + it.file);
                break;
            case ItemKind::Line:
            case ItemKind::Frame:
                break;
            }
            page.items << p;
        }
        y += b.height;
        ctx.row = -1;
    }

    const Template &t;
    Context ctx;
    Document doc;
    const Band *activeHeader = nullptr;
    double y = 0, bottom = 0, footerHeight = 0, freshTop = 0;
};
}

int DataSet::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString DataSet::value(int row, const QString &name) const
{
    const int c = column(name);
    if (c < 0 || row < 0 || row >= rows.size()) return {};
    const QStringList &r = rows.at(row);
    return c < r.size() ? r.at(c) : QString();
}

QString PlacedItem::text(int page, int pages) const
{
    if (item.kind != ItemKind::Text) return value;
    QString s;
    for (const Segment &g : segments) {
        if (g.kind == Segment::Text) s += g.text;
        else s += QString::number(g.kind == Segment::Page ? page : pages);
    }
    return s;
}

QStringList Document::pageTexts(int index) const
{
    QStringList out;
    if (index < 0 || index >= pages.size()) return out;
    QList<const PlacedItem *> items;
    for (const PlacedItem &p : pages.at(index).items) items << &p;
    std::stable_sort(items.begin(), items.end(), [](const PlacedItem *a, const PlacedItem *b) {
        if (qAbs(a->item.rect.top() - b->item.rect.top()) > 0.5) return a->item.rect.top() < b->item.rect.top();
        return a->item.rect.left() < b->item.rect.left();
    });
    for (const PlacedItem *p : items) {
        if (p->item.kind == ItemKind::Text || p->item.kind == ItemKind::Money) {
            const QString s = p->text(index + 1, pageCount());
            if (!s.isEmpty()) out << s;
        }
    }
    return out;
}

QString plainNumber(const QString &numeric)
{
    const auto c = Currency::parse(numeric.trimmed());
    if (!c) return numeric;
    QString s = c->toSqlText();
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

QString formatValue(const QString &value, const QString &format)
{
    if (format.isEmpty()) return value;
    const auto c = Currency::parse(value.trimmed());
    if (!c) return value;
    const bool group = format.contains(u',');
    const int dot = int(format.indexOf(u'.'));
    const QString frac = dot < 0 ? QString() : format.mid(dot + 1);
    const int decimals = std::min<int>(4, int(frac.size()));
    const int minDecimals = std::min<int>(decimals, int(frac.count(u'0')));
    QString s = c->format(decimals);
    // '#' places after the point are shown only when they are not zero: "0.##".
    if (decimals > minDecimals) {
        int keep = decimals;
        while (keep > minDecimals && s.endsWith(u'0')) { s.chop(1); --keep; }
        if (keep == 0 && s.endsWith(u'.')) s.chop(1);
    }
    if (group) {
        const bool neg = s.startsWith(u'-');
        if (neg) s.remove(0, 1);
        int p = int(s.indexOf(u'.'));
        if (p < 0) p = int(s.size());
        for (int i = p - 3; i > 0; i -= 3) s.insert(i, u',');
        if (neg) s.prepend(u'-');
    }
    return s;
}

Document layout(const Template &t, const ReportData &data, const QDateTime &now)
{
    return Layouter(t, data, now).run();
}
}
