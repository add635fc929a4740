#pragma once
// The data grid's model: rows loaded once from a query (or set by the form), a
// column list with titles, two-level band titles, kinds and sum flags. Money and
// quantity cells keep their exact Currency value; the display rounds.
//
//   TKvGridModel m;
//   m.setColumns({{"Chain_ID", "分店编号"}, {"Chain_Stop", "是否停用", KvGridColumn::Check}});
//   TMyADOQuery q; q.SQL.Add("select * from Chain"); q.OpenQuery();
//   m.load(q);
//
// Long lists read page by page: the reader opens one page of at most `limit` rows
// after the key of the last row shown (null for the first page), in key order. The
// view asks for the next page as it scrolls (canFetchMore/fetchMore); sorting and the
// filter row read the rest first (fetchAll).
//
//   m.loadPaged([text](TMyADOQuery &q, const QVariant &after, int limit) {
//       DMx::OpenSQL(q, "select * from p_SelectSpxx(0, '{}', :v0, 0, :v1, :v2)", {text, after, limit});
//   }, "P_ID");
#include "core/base/currency.h"
#include <QAbstractTableModel>
#include <QList>
#include <QVector>
#include <functional>

class TMyADOQuery;

struct KvGridColumn {
    enum Kind { Text, Integer, Money, Quantity, Check, Date };
    KvGridColumn() = default;
    KvGridColumn(QString f, QString t, Kind k = Text, int w = 100)
        : field(std::move(f)), title(std::move(t)), kind(k), width(w) {}
    QString field;     // field name in the query (case-insensitive)
    QString title;     // column title
    Kind kind = Text;
    int width = 100;   // designed width in pixels
    QString band;      // upper title shared by adjacent columns ("" = none)
    bool sum = false;  // summed in the footer row
    int decimals = -1; // Money: -1 = the system's money decimals; Quantity: -1 = 3
    bool visible = true;
    bool editable = false; // the user may type into the cells (money, quantity, text)
    int maxLength = 0;     // a typed text takes at most this many characters (0: no limit)
    bool shortest = false; // Money/Quantity shown in the shortest form ("1.25", "3")
    // What the footer row shows under this column. Auto: "记录数：N" under the first
    // visible column and the sum under summed ones. Once any column of a grid names its
    // footer, only the named footers show.
    enum Footer { Auto, NoFooter, FooterText, FooterCount, FooterSum };
    Footer footer = Auto;
    QString footerLabel; // FooterText: the text shown ("记录数：")
    KvGridColumn &withBand(const QString &b) { band = b; return *this; }
    KvGridColumn &withSum(bool s = true) { sum = s; return *this; }
    KvGridColumn &withDecimals(int d) { decimals = d; return *this; }
    KvGridColumn &hidden() { visible = false; return *this; }
    KvGridColumn &withEditable(bool e = true) { editable = e; return *this; }
    KvGridColumn &withMaxLength(int n) { maxLength = n; return *this; }
    KvGridColumn &withShortest() { shortest = true; return *this; }
    KvGridColumn &withFooter(Footer f, const QString &label = {})
    {
        footer = f;
        footerLabel = label;
        if (f == FooterSum) sum = true;
        return *this;
    }
};

class TKvGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Sort key of a cell: numbers sort by value, text by its characters.
    static constexpr int SortRole = Qt::UserRole + 1;
    // The exact value: Currency for Money/Quantity, int, bool, QString.
    static constexpr int ValueRole = Qt::UserRole + 2;

    explicit TKvGridModel(QObject *parent = nullptr);
    void setColumns(const QList<KvGridColumn> &columns);
    const QList<KvGridColumn> &columns() const { return m_columns; }
    const KvGridColumn &column(int c) const { return m_columns.at(c); }
    int columnOf(const QString &field) const; // -1 when absent

    // Replaces the rows by the query's result (every row, in its order).
    void load(TMyADOQuery &q);

    using PageReader = std::function<void(TMyADOQuery &q, const QVariant &afterKey, int limit)>;
    static constexpr int DefaultPageSize = 200;
    // Replaces the rows by the first page of `reader`; later pages follow the value of
    // `keyField` in the last row read. On the named connection (empty = the data module's).
    void loadPaged(PageReader reader, const QString &keyField, int pageSize = DefaultPageSize,
                   const QString &connectionName = {});
    bool isPaged() const { return bool(m_reader); }
    // The field the pages follow (their rows come in its order).
    const QString &keyField() const { return m_keyField; }
    // Reads every page not read yet.
    void fetchAll();
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;
    // One read of the next `pages` pages at once (fewer round trips when the rest of
    // the list is wanted); errors as fetchMore.
    void fetchPages(int pages);

signals:
    // A later page could not be read (the server's text); the rows read stay.
    void pageReadFailed(const QString &message);

public:
    // Shows the rows of another model instead of holding its own: the grid becomes a
    // view on `source` (row r here is row r there). `cell(row, column)` gives the exact
    // value of this model's column `column` for a source row. Resets, inserted,
    // removed and changed rows of the source show at once. A typed cell is held only
    // while cellEdited is handled: the handler writes the source, whose change shows.
    // Loading or setting rows ends the view.
    using CellReader = std::function<QVariant(int row, int column)>;
    void setSource(QAbstractItemModel *source, CellReader cell);
    // The text colour of a row (a QColor or QBrush; invalid: the grid's own).
    using RowForeground = std::function<QVariant(int row)>;
    void setRowForeground(RowForeground f) { m_foreground = std::move(f); }
    // Replaces the rows; each row holds one value per column.
    void setRows(const QVector<QVector<QVariant>> &rows);
    void clear();
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Editable columns take typed text: a number for money and quantity columns
    // (refused otherwise), text as typed. Emits cellEdited after a change.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Display text of a value of column c.
    QString displayText(int c, const QVariant &v) const;
    int decimalsOf(int c) const;

signals:
    void cellEdited(int row, int column);

private:
    QVariant convert(int c, const QVariant &raw) const;
    QVariant cellValue(int row, int column) const;
    void dropSource();
    // Reads the query's rows; `lastKey` receives the key field of the last row.
    QVector<QVector<QVariant>> readRows(TMyADOQuery &q, QVariant *lastKey) const;
    int readPage(int limit); // appends the next `limit` rows at most; returns the number read
    QList<KvGridColumn> m_columns;
    QVector<QVector<QVariant>> m_rows;
    PageReader m_reader;
    QString m_keyField;
    QString m_connection;
    QVariant m_lastKey;
    int m_pageSize = DefaultPageSize;
    bool m_atEnd = true;
    bool m_announcing = false;
    QAbstractItemModel *m_source = nullptr;
    CellReader m_cell;
    RowForeground m_foreground;
    QMetaObject::Connection m_sourceLinks[7];
    struct Typed {
        int row = -1, column = -1;
        QVariant value;
    } m_typed;
};
