#include "core/formkit/kvgrid.h"
#include "core/base/inifile.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/kvheaderview.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProgressDialog>
#include <QTimer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

// The cell editor of a text column takes at most the column's maxLength characters.
class KvGridDelegate : public QStyledItemDelegate {
public:
    KvGridDelegate(TKvGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        const int c = index.column();
        if (auto *e = qobject_cast<QLineEdit *>(w); e && c >= 0 && c < m_grid->model()->columns().size()) {
            const int n = m_grid->model()->column(c).maxLength;
            if (n > 0) e->setMaxLength(n);
        }
        return w;
    }
private:
    TKvGrid *m_grid;
};

// A strip of cells aligned to the grid's columns (footer and filter row).
class KvGridStrip : public QWidget {
public:
    KvGridStrip(TKvGrid *grid, QWidget *parent) : QWidget(parent), m_grid(grid) {}
    // Rectangle of logical column c in this strip's coordinates; empty when not shown.
    QRect cellRect(int c) const
    {
        QTableView *v = m_grid->view();
        QHeaderView *h = v->horizontalHeader();
        if (h->isSectionHidden(c)) return {};
        const int x0 = v->viewport()->mapTo(m_grid, QPoint(0, 0)).x();
        int x;
        if (c < m_grid->frozenColumns()) x = h->sectionPosition(c);
        else x = h->sectionViewportPosition(c);
        QRect r(x0 + x, 0, h->sectionSize(c), height());
        if (c >= m_grid->frozenColumns()) {
            int frozenRight = 0;
            for (int f = 0; f < m_grid->frozenColumns(); ++f)
                if (!h->isSectionHidden(f)) frozenRight = qMax(frozenRight, h->sectionPosition(f) + h->sectionSize(f));
            if (m_grid->frozenColumns() > 0 && x < frozenRight) {
                // scrolled under the frozen columns
                const int cut = frozenRight - x;
                if (cut >= r.width()) return {};
                r.setLeft(r.left() + cut);
            }
        }
        const int right = v->viewport()->mapTo(m_grid, QPoint(v->viewport()->width(), 0)).x();
        if (r.left() >= right) return {};
        if (r.right() > right) r.setRight(right);
        return r;
    }
protected:
    TKvGrid *m_grid;
};

class KvGridFooter : public KvGridStrip {
public:
    using KvGridStrip::KvGridStrip;
    QSize sizeHint() const override { return {100, fontMetrics().height() + 8}; }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF3, 0xF6, 0xFA));
        p.setPen(QColor(0xB8, 0xC4, 0xD6));
        p.drawLine(0, 0, width(), 0);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const QList<int> cols = m_grid->visibleColumnsInOrder();
        QStringList texts;
        for (int c : cols) texts << m_grid->footerText(c);
        p.setPen(QColor(0xD5, 0xDD, 0xE8));
        for (int c : cols)
            if (const QRect r = cellRect(c); !r.isEmpty()) p.drawLine(r.right(), 1, r.right(), height());
        const QFontMetrics fm(f);
        for (int i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            QRect r = cellRect(c);
            if (r.isEmpty() || texts[i].isEmpty()) continue;
            const auto kind = m_grid->model()->column(c).kind;
            const bool number = kind == KvGridColumn::Money || kind == KvGridColumn::Quantity || kind == KvGridColumn::Integer;
            // a text too long for its cell runs on over the empty cells beside it (a
            // label to the right, a right-aligned figure to the left), rather than being
            // cut to a figure it does not say ("2449041.000" shown as "449041.000")
            const int needed = fm.horizontalAdvance(texts[i]) + 8;
            if (r.width() < needed) {
                if (number) {
                    for (int j = i - 1; j >= 0 && texts[j].isEmpty() && r.width() < needed; --j)
                        if (const QRect prev = cellRect(cols[j]); !prev.isEmpty()) r.setLeft(prev.left());
                } else {
                    for (int j = i + 1; j < cols.size() && texts[j].isEmpty() && r.width() < needed; ++j)
                        if (const QRect next = cellRect(cols[j]); !next.isEmpty()) r.setRight(next.right());
                }
                p.fillRect(r.adjusted(0, 1, -1, 0), QColor(0xF3, 0xF6, 0xFA));
            }
            // with no room beside it, the text is drawn smaller until it fits
            QFont cellFont = f;
            if (r.width() < needed && f.pointSizeF() > 0)
                cellFont.setPointSizeF(std::max(5.0, f.pointSizeF() * (r.width() - 8) / (needed - 8)));
            p.setFont(cellFont);
            p.setPen(QColor(0x1F, 0x3A, 0x60));
            p.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft), texts[i]);
            p.setFont(f);
        }
    }
};

class KvGridFilterRow : public KvGridStrip {
public:
    KvGridFilterRow(TKvGrid *grid, QWidget *parent) : KvGridStrip(grid, parent) {}
    QSize sizeHint() const override { return {100, fontMetrics().height() + 10}; }
    void rebuild()
    {
        qDeleteAll(m_edits);
        m_edits.clear();
        const int n = m_grid->model()->columnCount();
        for (int c = 0; c < n; ++c) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("Filter%1").arg(c));
            e->setPlaceholderText(QStringLiteral("筛选"));
            e->setClearButtonEnabled(true);
            QObject::connect(e, &QLineEdit::textChanged, m_grid, [this, c](const QString &t) { m_grid->proxy()->setColumnFilter(c, t); });
            m_edits << e;
        }
        place();
    }
    void place()
    {
        for (int c = 0; c < m_edits.size(); ++c) {
            const QRect r = cellRect(c);
            m_edits[c]->setVisible(!r.isEmpty() && isVisible());
            if (!r.isEmpty()) m_edits[c]->setGeometry(r.adjusted(1, 1, -1, -1));
        }
    }
    QLineEdit *edit(int c) const { return c >= 0 && c < m_edits.size() ? m_edits[c] : nullptr; }
protected:
    void showEvent(QShowEvent *) override { place(); }
private:
    QList<QLineEdit *> m_edits;
};

TKvGrid::TKvGrid(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    m_model = new TKvGridModel(this);
    m_proxy = new TKvGridProxy(this);
    m_proxy->setSourceModel(m_model);

    m_view = new QTableView(this);
    m_view->setObjectName(name + QStringLiteral("View"));
    m_header = new TKvHeaderView(m_view);
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(new KvGridDelegate(this));
    m_header->setSortIndicatorShown(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->setVisible(false);
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab moves on to the form's next control, as in every other field; the arrow keys
    // move within the grid (with Tab the grid would keep the focus for ever)
    m_view->setTabKeyNavigation(false);
    // a form that puts the focus on the grid (a refusal about its lines) puts it where
    // the arrows and typing work
    setFocusProxy(m_view);

    m_frozen = new QTableView(m_view);
    m_frozen->setObjectName(name + QStringLiteral("Frozen"));
    m_frozenHeader = new TKvHeaderView(m_frozen);
    m_frozenHeader->setSectionsMovable(false);
    m_frozen->setHorizontalHeader(m_frozenHeader);
    m_frozen->setModel(m_proxy);
    m_frozen->setSelectionModel(m_view->selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setAlternatingRowColors(true);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(m_view->verticalScrollMode());
    m_frozen->setStyleSheet(QStringLiteral("QTableView { border: none; border-right: 2px solid #8fa6c4; }"));
    m_frozen->hide();
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, m_view->verticalScrollBar(), &QScrollBar::setValue);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    // the frozen columns learn of added rows after the grid may have scrolled to them
    // (Ctrl+End): when their range grows they take the grid's position again
    connect(m_frozen->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { m_frozen->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value()); });
    auto titleClicked = [this](int c) { sortByTitle(c, QGuiApplication::keyboardModifiers() & Qt::ControlModifier); };
    connect(m_header, &QHeaderView::sectionClicked, this, titleClicked);
    connect(m_frozenHeader, &QHeaderView::sectionClicked, this, titleClicked);
    // a double click on a title border fits the column to its contents (the view does
    // it for its own header)
    connect(m_frozenHeader, &QHeaderView::sectionHandleDoubleClicked, m_view, &QTableView::resizeColumnToContents);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_totals = {};
        if (m_toEnd.active) endReadToEnd(false); // a new list: the old one's end is no target
        // a new paged list is sorted by its reader: local keys would order its first page only
        if (m_model->isPaged() && !m_proxy->sortKeys().isEmpty()) {
            m_proxy->setSortKeys({});
            m_header->setSortMarkers({});
            m_frozenHeader->setSortMarkers({});
        }
    });

    m_filterRow = new KvGridFilterRow(this, this);
    m_filterRow->setObjectName(name + QStringLiteral("Filter"));
    m_filterRow->hide();
    m_footer = new KvGridFooter(this, this);
    m_footer->setObjectName(name + QStringLiteral("Footer"));

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_filterRow);
    lay->addWidget(m_view, 1);
    lay->addWidget(m_footer);

    auto chrome = [this] { syncChrome(); };
    connect(m_header, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (c < m_frozenCount) m_frozen->setColumnWidth(c, size);
        syncChrome();
    });
    connect(m_header, &QHeaderView::sectionMoved, this, chrome);
    connect(m_header, &QHeaderView::geometriesChanged, this, chrome);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, chrome);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, chrome);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, chrome);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, chrome);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, chrome);
    // a changed cell changes the sums and counts the footer shows
    connect(m_proxy, &QAbstractItemModel::dataChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { emit rowDoubleClicked(m_proxy->mapToSource(i).row()); });
    connect(m_frozen, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { emit rowDoubleClicked(m_proxy->mapToSource(i).row()); });
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
}

TKvGrid::~TKvGrid() = default;

void TKvGrid::setColumns(const QList<KvGridColumn> &columns)
{
    m_model->setColumns(columns);
    m_proxy->clearFilters();
    m_filterRow->rebuild();
    applyDesign();
}

void TKvGrid::applyDesign()
{
    const auto &cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c) {
        m_header->moveSection(m_header->visualIndex(c), c);
        m_view->setColumnWidth(c, cols[c].width);
        m_view->setColumnHidden(c, !cols[c].visible);
    }
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    updateFrozen();
}

void TKvGrid::setFrozenColumns(int n)
{
    m_frozenCount = qMax(0, n);
    updateFrozen();
}

void TKvGrid::updateFrozen()
{
    const int n = m_model->columnCount();
    if (m_frozenCount <= 0 || n == 0) {
        m_frozen->hide();
        syncChrome();
        return;
    }
    for (int c = 0; c < n; ++c) {
        const bool show = c < m_frozenCount && !m_view->isColumnHidden(c);
        m_frozen->setColumnHidden(c, !show);
        if (show) m_frozen->setColumnWidth(c, m_view->columnWidth(c));
    }
    m_frozen->verticalHeader()->setDefaultSectionSize(m_view->verticalHeader()->defaultSectionSize());
    m_frozen->show();
    m_frozen->raise();
    syncChrome();
}

void TKvGrid::syncChrome()
{
    // placed also while the grid is not shown yet: its sizes settle before it shows,
    // and a list without rows brings no later reload that would place it again
    if (m_frozenCount > 0 && !m_frozen->isHidden()) {
        int w = 0;
        for (int c = 0; c < m_frozenCount && c < m_model->columnCount(); ++c)
            if (!m_view->isColumnHidden(c)) w += m_view->columnWidth(c);
        m_frozenHeader->setFixedHeight(m_header->height());
        m_frozen->setGeometry(m_view->frameWidth(), m_view->frameWidth(), w + 2,
                              m_view->viewport()->height() + m_header->height());
    }
    m_filterRow->place();
    m_footer->update();
}

void TKvGrid::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    syncChrome();
}

bool TKvGrid::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_view->viewport() && e->type() == QEvent::Resize) {
        if (m_fit) fitColumnsToWidth();
        syncChrome();
    }
    if (o == m_view && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_F && k->modifiers() == Qt::ControlModifier) {
            Find();
            return true;
        }
        // the keyboard's menu key opens the grid's context menu at the current row, so
        // what the menu offers is not for the mouse alone
        if (k->key() == Qt::Key_Menu && m_view->contextMenuPolicy() == Qt::CustomContextMenu) {
            const QModelIndex current = m_view->currentIndex();
            const QRect r = current.isValid() ? m_view->visualRect(current) : QRect();
            const QPoint at = r.isValid() ? r.center() : QPoint(8, 8);
            emit m_view->customContextMenuRequested(at);
            return true;
        }
        if ((k->key() == Qt::Key_Home || k->key() == Qt::Key_End) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
            m_view->hasFocus()) { // not while a cell is being typed
            if (k->key() == Qt::Key_Home) goToFirstRow();
            else goToLastRow();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TKvGrid::sortByTitle(int column, bool addKey)
{
    if (column < 0 || column >= m_model->columnCount()) return;
    TKvGridProxy::SortKeys keys = m_proxy->sortKeys();
    int at = -1;
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].first == column) at = i;
    const auto turned = [](Qt::SortOrder o) { return o == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder; };
    if (addKey) {
        if (at >= 0) keys[at].second = turned(keys[at].second);
        else keys << qMakePair(column, Qt::AscendingOrder);
    } else {
        const Qt::SortOrder o = keys.size() == 1 && at == 0 ? turned(keys[0].second) : Qt::AscendingOrder;
        keys = {qMakePair(column, o)};
    }
    m_proxy->setSortKeys(keys);
    m_header->setSortMarkers(keys);
    m_frozenHeader->setSortMarkers(keys);
}

namespace {
// The find dialog of a grid: the text and "查找下一个"; it stays open until closed.
class KvGridFindDialog : public QDialog {
public:
    KvGridFindDialog(TKvGrid *grid) : QDialog(grid)
    {
        setObjectName(QStringLiteral("FindDialog"));
        setWindowTitle(QStringLiteral("查找"));
        auto *lay = new QHBoxLayout(this);
        lay->addWidget(new QLabel(QStringLiteral("查找内容："), this));
        Edit1 = new QLineEdit(this);
        Edit1->setObjectName(QStringLiteral("Edit1"));
        lay->addWidget(Edit1, 1);
        auto *next = new QPushButton(QStringLiteral("查找下一个"), this);
        next->setObjectName(QStringLiteral("Button1"));
        next->setDefault(true);
        auto *close = new QPushButton(QStringLiteral("关闭"), this);
        close->setObjectName(QStringLiteral("Button2"));
        lay->addWidget(next);
        lay->addWidget(close);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        connect(next, &QPushButton::clicked, this, [this, grid] {
            const QString t = Edit1->text().trimmed();
            if (t.isEmpty()) return;
            if (!grid->findNext(t)) Msg::information(QStringLiteral("没有找到“%1”。").arg(t), QStringLiteral("系统信息"));
        });
    }
    QLineEdit *Edit1;
};
} // namespace

void TKvGrid::Find()
{
    KvGridFindDialog dlg(this);
    Modal::exec(&dlg);
}

bool TKvGrid::findNext(const QString &text)
{
    const int n = m_proxy->rowCount();
    if (n == 0 || text.isEmpty()) return false;
    const QModelIndex cur = m_view->currentIndex();
    const int start = cur.isValid() ? cur.row() + 1 : 0;
    const QList<int> cols = visibleColumnsInOrder();
    for (int i = 0; i < n; ++i) {
        const int r = (start + i) % n;
        const int src = sourceRow(r);
        for (int c : cols) {
            if (m_model->displayText(c, m_model->value(src, c)).contains(text, Qt::CaseInsensitive)) {
                m_view->setCurrentIndex(m_proxy->index(r, c));
                m_view->scrollTo(m_view->currentIndex());
                return true;
            }
        }
    }
    return false;
}

void TKvGrid::setFitToWidth(bool on)
{
    m_fit = on;
    m_view->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on) fitColumnsToWidth();
}

void TKvGrid::fitColumnsToWidth()
{
    if (m_fitting) return;
    const QList<int> cols = visibleColumnsInOrder();
    const int avail = m_view->viewport()->width();
    int total = 0;
    for (int c : cols) total += m_view->columnWidth(c);
    if (cols.isEmpty() || total <= 0 || avail <= 0 || total == avail) return;
    m_fitting = true;
    int used = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const int w = i + 1 == cols.size() ? avail - used : qMax(20, int(qint64(m_view->columnWidth(cols[i])) * avail / total));
        m_view->setColumnWidth(cols[i], qMax(20, w));
        used += w;
    }
    m_fitting = false;
    updateFrozen();
}

void TKvGrid::widenColumnsToContents()
{
    for (int c : visibleColumnsInOrder()) {
        const int was = m_view->columnWidth(c);
        m_view->resizeColumnToContents(c);
        if (m_view->columnWidth(c) < was) m_view->setColumnWidth(c, was);
    }
    updateFrozen();
}

void TKvGrid::setFilterRowVisible(bool on)
{
    m_filterRow->setVisible(on);
    if (!on) {
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (auto *e = m_filterRow->edit(c)) e->clear();
        m_proxy->clearFilters();
    }
    m_filterRow->place();
}

bool TKvGrid::filterRowVisible() const { return m_filterRow->isVisible(); }
QLineEdit *TKvGrid::filterEdit(int column) const { return m_filterRow->edit(column); }
void TKvGrid::setFooterVisible(bool on) { m_footer->setVisible(on); }

void TKvGrid::setMinimumVisibleRows(int rows)
{
    const int header = qMax(m_view->horizontalHeader()->sizeHint().height(), m_view->horizontalHeader()->height());
    const int body = rows * m_view->verticalHeader()->defaultSectionSize();
    const int bar = m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    const int footer = m_footer->isHidden() ? 0 : m_footer->sizeHint().height();
    const int frame = 2 * m_view->frameWidth();
    setMinimumHeight(header + body + bar + footer + frame + 2);
}

int TKvGrid::rowCount() const { return m_proxy->rowCount(); }

int TKvGrid::sourceRow(int row) const
{
    if (row < 0 || row >= m_proxy->rowCount()) return -1;
    return m_proxy->mapToSource(m_proxy->index(row, 0)).row();
}

int TKvGrid::currentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    if (!i.isValid()) return m_proxy->rowCount() > 0 ? sourceRow(0) : -1;
    return m_proxy->mapToSource(i).row();
}

void TKvGrid::setCurrentRow(int src) { setCurrentCell(src, {}); }

void TKvGrid::setCurrentCell(int src, const QString &field)
{
    const QModelIndex s = m_model->index(src, 0);
    const QModelIndex p = m_proxy->mapFromSource(s);
    if (!p.isValid()) return;
    int col = 0;
    const auto vis = visibleColumnsInOrder();
    if (!vis.isEmpty()) col = vis.first();
    const int named = field.isEmpty() ? -1 : m_model->columnOf(field);
    if (named >= 0 && vis.contains(named)) col = named;
    m_view->setCurrentIndex(m_proxy->index(p.row(), col));
    m_view->scrollTo(m_view->currentIndex());
}

void TKvGrid::setCurrentViewRow(int row)
{
    if (row < 0 || row >= m_proxy->rowCount()) return;
    const QModelIndex cur = m_view->currentIndex();
    int col = cur.isValid() && !m_view->isColumnHidden(cur.column()) ? cur.column() : -1;
    if (col < 0) {
        const auto vis = visibleColumnsInOrder();
        col = vis.isEmpty() ? 0 : vis.first();
    }
    m_view->setCurrentIndex(m_proxy->index(row, col));
    m_view->scrollTo(m_view->currentIndex());
}

void TKvGrid::goToFirstRow() { setCurrentViewRow(0); }

void TKvGrid::goToLastRow()
{
    if (m_toEnd.active) return; // under way
    if (!m_model->canFetchMore()) {
        setCurrentViewRow(m_proxy->rowCount() - 1);
        return;
    }
    m_toEnd.active = true;
    m_toEnd.since.start();
    // from the event loop: the key that asked has ended by then
    QTimer::singleShot(0, this, &TKvGrid::readToEndStep);
}

void TKvGrid::readToEndStep()
{
    if (!m_toEnd.active) return;
    // pages for a short while, then a turn of the event loop (painting, keys, 停止)
    QElapsedTimer slice;
    slice.start();
    while (m_toEnd.active && m_model->canFetchMore() && slice.elapsed() < 50) m_model->fetchPages(10);
    if (!m_toEnd.active) return;
    if (!m_model->canFetchMore()) {
        endReadToEnd(true);
        return;
    }
    if (!m_toEnd.progress && m_toEnd.since.elapsed() >= 400) {
        auto *p = new QProgressDialog(this);
        p->setObjectName(QStringLiteral("ReadToEndProgress"));
        p->setWindowTitle(QStringLiteral("读取记录"));
        p->setCancelButtonText(QStringLiteral("停止"));
        p->setWindowModality(Qt::WindowModal);
        p->setAutoClose(false);
        p->setAutoReset(false);
        p->setMinimumDuration(0);
        // the whole list's count when the form read it, otherwise a moving bar
        p->setRange(0, m_totals.valid ? int(qMin<qint64>(m_totals.count, INT_MAX)) : 0);
        connect(p, &QProgressDialog::canceled, this, [this] { endReadToEnd(true); });
        m_toEnd.progress = p;
        p->show();
    }
    if (QProgressDialog *p = m_toEnd.progress) {
        const int read = m_model->rowCount();
        p->setLabelText(m_totals.valid ? QStringLiteral("正在读取记录：已读 %1 条，共 %2 条").arg(read).arg(m_totals.count)
                                       : QStringLiteral("正在读取记录：已读 %1 条").arg(read));
        if (p->maximum() > 0) p->setValue(qMin(read, p->maximum()));
    }
    QTimer::singleShot(0, this, &TKvGrid::readToEndStep);
}

void TKvGrid::endReadToEnd(bool land)
{
    if (!m_toEnd.active) return;
    m_toEnd.active = false;
    if (QProgressDialog *p = m_toEnd.progress) {
        m_toEnd.progress = nullptr;
        p->disconnect(this);
        p->hide();
        p->deleteLater();
    }
    if (land) setCurrentViewRow(m_proxy->rowCount() - 1);
    emit readToEndFinished();
}

QVariant TKvGrid::currentValue(const QString &field) const { return m_model->value(currentRow(), field); }

bool TKvGrid::locate(const QString &field, const QVariant &value)
{
    const int c = m_model->columnOf(field);
    if (c < 0) return false;
    const QString text = value.toString();
    const bool byKey = field.compare(m_model->keyField(), Qt::CaseInsensitive) == 0;
    std::optional<WaitCursor> wait;
    for (int from = 0;;) {
        for (int r = from; r < m_proxy->rowCount(); ++r) {
            const int src = sourceRow(r);
            if (m_model->value(src, c).toString() == text) {
                setCurrentRow(src);
                return true;
            }
        }
        if (!m_model->canFetchMore()) return false;
        // the pages come in their key's order: a text key past the one looked for ends it
        const QVariant last = m_model->rowCount() > 0 ? m_model->value(m_model->rowCount() - 1, c) : QVariant();
        if (byKey && last.typeId() == QMetaType::QString && value.typeId() == QMetaType::QString && last.toString() > text)
            return false;
        if (!wait) wait.emplace();
        from = m_proxy->rowCount(); // rows read on are added at the end (a sorted or filtered list is whole already)
        m_model->fetchPages(10);
    }
}

Currency TKvGrid::columnSum(int c) const
{
    Currency s;
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const QVariant v = m_model->value(sourceRow(r), c);
        if (v.metaType() == QMetaType::fromType<Currency>()) s += v.value<Currency>();
        else s += Currency::fromInt(v.toLongLong());
    }
    return s;
}

int TKvGrid::recordCount() const
{
    if (m_totals.valid && !m_proxy->hasColumnFilter()) return int(m_totals.count);
    return rowCount();
}

void TKvGrid::setFooterTotals(qint64 count, const QHash<QString, Currency> &sums)
{
    m_totals.valid = true;
    m_totals.count = count;
    m_totals.sums.clear();
    for (auto it = sums.begin(); it != sums.end(); ++it) m_totals.sums.insert(it.key().toLower(), it.value());
    m_footer->update();
}

QString TKvGrid::footerText(int c) const
{
    if (c < 0 || c >= m_model->columnCount()) return {};
    const auto &col = m_model->column(c);
    bool named = false;
    for (const auto &k : m_model->columns())
        if (k.footer != KvGridColumn::Auto) named = true;
    KvGridColumn::Footer f = col.footer;
    if (!named) {
        const auto vis = visibleColumnsInOrder();
        if (!vis.isEmpty() && vis.first() == c) return QStringLiteral("记录数：%1").arg(recordCount());
        f = col.sum ? KvGridColumn::FooterSum : KvGridColumn::NoFooter;
    }
    switch (f) {
    case KvGridColumn::FooterText: return col.footerLabel;
    case KvGridColumn::FooterCount: return QString::number(recordCount());
    case KvGridColumn::FooterSum: {
        Currency s;
        if (m_totals.valid && !m_proxy->hasColumnFilter()) s = m_totals.sums.value(col.field.toLower());
        else s = columnSum(c);
        if (col.kind == KvGridColumn::Integer) return QString::number(s.raw() / Currency::Scale);
        return s.format(m_model->decimalsOf(c));
    }
    default: return {};
    }
}

void TKvGrid::setColumnVisible(int c, bool on)
{
    m_view->setColumnHidden(c, !on);
    updateFrozen();
}

bool TKvGrid::isColumnVisible(int c) const { return !m_view->isColumnHidden(c); }

QList<int> TKvGrid::visibleColumnsInOrder() const
{
    QList<int> out;
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        if (!m_header->isSectionHidden(c)) out << c;
    }
    return out;
}

void TKvGrid::restoreLayout(const QString &formName)
{
    restoreLayout(SettingsFiles::grid(), formName);
}

void TKvGrid::saveLayout(const QString &formName) const
{
    IniFile ini = SettingsFiles::grid();
    saveLayout(ini, formName);
}

// One key per column: "<grid>.<field>=<position>,<width>,<visible>", and the row height.
void TKvGrid::restoreLayout(const IniFile &ini, const QString &formName)
{
    applyDesign();
    const QString prefix = objectName() + u'.';
    if (!ini.SectionExists(formName)) return;
    const auto &cols = m_model->columns();
    QList<QPair<int, int>> order; // (position, column)
    for (int c = 0; c < cols.size(); ++c) {
        const QStringList parts = ini.ReadString(formName, prefix + cols[c].field).split(u',');
        if (parts.size() != 3) continue;
        bool okPos = false, okW = false;
        const int pos = parts[0].toInt(&okPos), w = parts[1].toInt(&okW);
        if (okPos) order << qMakePair(pos, c);
        if (okW && w > 0 && w < 5000) m_view->setColumnWidth(c, w);
        m_view->setColumnHidden(c, parts[2].trimmed() == QLatin1String("0"));
    }
    std::sort(order.begin(), order.end());
    for (const auto &[pos, c] : order) {
        const int target = qBound(0, pos, int(cols.size()) - 1);
        m_header->moveSection(m_header->visualIndex(c), target);
    }
    const int rh = ini.ReadInteger(formName, prefix + QStringLiteral("RowHeight"), 0);
    if (rh > 8 && rh < 200) m_view->verticalHeader()->setDefaultSectionSize(rh);
    updateFrozen();
}

void TKvGrid::saveLayout(IniFile &ini, const QString &formName) const
{
    const QString prefix = objectName() + u'.';
    const auto &cols = m_model->columns();
    for (int c = 0; c < cols.size(); ++c)
        ini.WriteString(formName, prefix + cols[c].field,
                        QStringLiteral("%1,%2,%3").arg(m_header->visualIndex(c)).arg(m_view->isColumnHidden(c) ? cols[c].width : m_view->columnWidth(c)).arg(m_view->isColumnHidden(c) ? 0 : 1));
    ini.WriteInteger(formName, prefix + QStringLiteral("RowHeight"), m_view->verticalHeader()->defaultSectionSize());
}
