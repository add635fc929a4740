#include "core/formkit/gridmodel.h"
#include "core/lines/docline.h"
#include "core/db/myadoquery.h"
#include "core/admin/sysparams.h"
#include "core/db/dbconnection.h"

TKvGridModel::TKvGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TKvGridModel::setColumns(const QList<KvGridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_rows.clear();
    endResetModel();
}

int TKvGridModel::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QVariant TKvGridModel::convert(int c, const QVariant &raw) const
{
    switch (m_columns[c].kind) {
    case KvGridColumn::Money:
    case KvGridColumn::Quantity:
        if (raw.metaType() == QMetaType::fromType<Currency>()) return raw;
        return QVariant::fromValue(Currency::fromVariant(raw));
    case KvGridColumn::Integer: return raw.isNull() ? QVariant(0) : QVariant(raw.toInt());
    case KvGridColumn::Check: return QVariant(TField(raw).AsBoolean());
    default: return raw.isNull() ? QVariant(QString()) : QVariant(raw.toString());
    }
}

QVector<QVector<QVariant>> TKvGridModel::readRows(TMyADOQuery &q, QVariant *lastKey) const
{
    QVector<int> fieldIndex(m_columns.size(), -1);
    int keyIndex = -1;
    const QStringList names = q.FieldNames();
    for (int c = 0; c < m_columns.size(); ++c)
        for (int f = 0; f < names.size(); ++f)
            if (names[f].compare(m_columns[c].field, Qt::CaseInsensitive) == 0) { fieldIndex[c] = f; break; }
    if (lastKey)
        for (int f = 0; f < names.size(); ++f)
            if (names[f].compare(m_keyField, Qt::CaseInsensitive) == 0) { keyIndex = f; break; }
    QVector<QVector<QVariant>> rows;
    rows.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next()) {
        QVector<QVariant> r(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            r[c] = convert(c, fieldIndex[c] >= 0 ? q.Fields(fieldIndex[c]).Value() : QVariant());
        if (keyIndex >= 0) *lastKey = q.Fields(keyIndex).Value();
        rows << r;
    }
    return rows;
}

void TKvGridModel::load(TMyADOQuery &q)
{
    auto rows = readRows(q, nullptr);
    beginResetModel();
    dropSource();
    m_reader = {};
    m_atEnd = true;
    m_rows = std::move(rows);
    endResetModel();
}

void TKvGridModel::loadPaged(PageReader reader, const QString &keyField, int pageSize, const QString &connectionName)
{
    m_keyField = keyField;
    const int size = qMax(1, pageSize);
    const QString conn = connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName;
    // The first page is read before the reset, so views see it in one step.
    QVariant last;
    TMyADOQuery q(conn);
    reader(q, QVariant(), size);
    auto rows = readRows(q, &last);
    beginResetModel();
    dropSource();
    m_announcing = true;
    m_reader = std::move(reader);
    m_pageSize = size;
    m_connection = conn;
    m_lastKey = last;
    m_atEnd = rows.size() < size;
    m_rows = std::move(rows);
    // Views and proxies answer a reset or an insert by asking for more rows: not
    // while the change is still being announced.
    endResetModel();
    m_announcing = false;
}

int TKvGridModel::readPage(int limit)
{
    if (!m_reader || m_atEnd || m_announcing) return 0;
    TMyADOQuery q(m_connection);
    QVariant last = m_lastKey;
    m_reader(q, m_lastKey, limit);
    auto rows = readRows(q, &last);
    // A short page is the last one. A page whose key does not advance repeats rows
    // already shown (a reader that ignores the key): it ends the list unread.
    if (!rows.isEmpty() && last == m_lastKey) rows.clear();
    m_atEnd = rows.size() < limit;
    m_lastKey = last;
    if (!rows.isEmpty()) {
        const int first = int(m_rows.size());
        m_announcing = true;
        beginInsertRows({}, first, first + int(rows.size()) - 1);
        m_rows += rows;
        endInsertRows();
        m_announcing = false;
    }
    return int(rows.size());
}

bool TKvGridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_reader && !m_atEnd && !m_announcing;
}

void TKvGridModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid()) fetchPages(1);
}

void TKvGridModel::fetchPages(int pages)
{
    // Called by views while they paint or scroll: a failed read ends the list where
    // it stands and is reported, instead of unwinding through the view.
    try {
        readPage(m_pageSize * qMax(1, pages));
    } catch (const DbError &e) {
        m_atEnd = true;
        m_announcing = false;
        emit pageReadFailed(e.message());
    }
}

void TKvGridModel::fetchAll()
{
    while (canFetchMore()) fetchMore();
}

void TKvGridModel::setSource(QAbstractItemModel *source, CellReader cell)
{
    beginResetModel();
    dropSource();
    m_reader = {};
    m_atEnd = true;
    m_rows.clear();
    m_source = source;
    m_cell = std::move(cell);
    m_sourceLinks[0] = connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    m_sourceLinks[1] = connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    m_sourceLinks[2] = connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                               [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    m_sourceLinks[3] = connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    m_sourceLinks[4] = connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                               [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    m_sourceLinks[5] = connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    m_sourceLinks[6] = connect(source, &QAbstractItemModel::dataChanged, this,
                               [this](const QModelIndex &tl, const QModelIndex &br) {
                                   if (m_columns.isEmpty()) return;
                                   emit dataChanged(index(tl.row(), 0), index(br.row(), int(m_columns.size()) - 1));
                               });
    endResetModel();
}

void TKvGridModel::dropSource()
{
    if (!m_source) return;
    for (auto &c : m_sourceLinks) disconnect(c);
    m_source = nullptr;
    m_cell = {};
}

QVariant TKvGridModel::cellValue(int row, int column) const
{
    if (!m_source) return m_rows[row][column];
    if (row == m_typed.row && column == m_typed.column) return m_typed.value;
    return convert(column, m_cell(row, column));
}

void TKvGridModel::setRows(const QVector<QVector<QVariant>> &rows)
{
    QVector<QVector<QVariant>> conv;
    conv.reserve(rows.size());
    for (const auto &r : rows) {
        QVector<QVariant> out(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c) out[c] = convert(c, c < r.size() ? r[c] : QVariant());
        conv << out;
    }
    beginResetModel();
    dropSource();
    m_reader = {};
    m_atEnd = true;
    m_rows = std::move(conv);
    endResetModel();
}

void TKvGridModel::clear()
{
    beginResetModel();
    dropSource();
    m_reader = {};
    m_atEnd = true;
    m_rows.clear();
    endResetModel();
}

QVariant TKvGridModel::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size()) return {};
    return cellValue(row, column);
}

QVariant TKvGridModel::value(int row, const QString &field) const { return value(row, columnOf(field)); }

int TKvGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid()) return 0;
    return m_source ? m_source->rowCount() : int(m_rows.size());
}
int TKvGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

int TKvGridModel::decimalsOf(int c) const
{
    const auto &col = m_columns[c];
    if (col.decimals >= 0) return col.decimals;
    return col.kind == KvGridColumn::Quantity ? 3 : SysParams::moneyDecimals();
}

QString TKvGridModel::displayText(int c, const QVariant &v) const
{
    switch (m_columns[c].kind) {
    case KvGridColumn::Money:
    case KvGridColumn::Quantity:
        return m_columns[c].shortest ? DocLines::shortText(v.value<Currency>()) : v.value<Currency>().format(decimalsOf(c));
    case KvGridColumn::Check: return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case KvGridColumn::Date: return v.toString().left(10);
    default: return v.toString();
    }
}

QVariant TKvGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_columns.size()) return {};
    const QVariant v = cellValue(index.row(), index.column());
    const auto kind = m_columns[index.column()].kind;
    switch (role) {
    case Qt::DisplayRole:
        if (kind == KvGridColumn::Check) return {};
        return displayText(index.column(), v);
    case Qt::CheckStateRole:
        if (kind == KvGridColumn::Check) return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole: return m_foreground ? m_foreground(index.row()) : QVariant();
    case Qt::TextAlignmentRole:
        if (kind == KvGridColumn::Money || kind == KvGridColumn::Quantity || kind == KvGridColumn::Integer)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (kind == KvGridColumn::Check) return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case SortRole:
        if (kind == KvGridColumn::Money || kind == KvGridColumn::Quantity) return QVariant(qlonglong(v.value<Currency>().raw()));
        if (kind == KvGridColumn::Integer) return QVariant(qlonglong(v.toInt()));
        if (kind == KvGridColumn::Check) return QVariant(qlonglong(v.toBool() ? 1 : 0));
        return v.toString();
    case ValueRole: return v;
    case Qt::EditRole:
        if (kind == KvGridColumn::Money || kind == KvGridColumn::Quantity) return v.value<Currency>().format(decimalsOf(index.column()));
        return v.toString();
    default: return {};
    }
}

Qt::ItemFlags TKvGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < m_columns.size() && m_columns[index.column()].editable)
        f |= m_columns[index.column()].kind == KvGridColumn::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool TKvGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // an editable check box column is ticked in place
    if (role == Qt::CheckStateRole && index.isValid() && index.column() < m_columns.size()
        && m_columns[index.column()].kind == KvGridColumn::Check)
        return setData(index, QVariant(value.toInt() == Qt::Checked), Qt::EditRole);
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() || index.column() >= m_columns.size()) return false;
    const KvGridColumn &c = m_columns[index.column()];
    if (!c.editable) return false;
    QVariant v;
    if (c.kind == KvGridColumn::Money || c.kind == KvGridColumn::Quantity) {
        const QString text = value.toString().trimmed();
        const auto parsed = text.isEmpty() ? std::optional<Currency>(Currency()) : Currency::parse(text);
        if (!parsed) return false;
        v = QVariant::fromValue(*parsed);
    } else {
        v = convert(index.column(), value);
    }
    if (cellValue(index.row(), index.column()) == v) return true;
    if (m_source) {
        // the handler of cellEdited reads the typed value and writes the source
        m_typed = {index.row(), index.column(), v};
        emit cellEdited(index.row(), index.column());
        m_typed = {};
        emit dataChanged(index, index);
        return true;
    }
    m_rows[index.row()][index.column()] = v;
    emit dataChanged(index, index);
    emit cellEdited(index.row(), index.column());
    return true;
}

QVariant TKvGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].title;
    if (o == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return {};
}
