#include "core/lines/doclinesmodel.h"
#include "core/lines/linefields.h"
#include "core/admin/sysparams.h"
#include "core/db/exesql.h"
#include "core/db/keptstatements.h"
#include "core/db/myadoquery.h"

DocLinesModel::DocLinesModel(QObject *parent) : QAbstractTableModel(parent) {}

void DocLinesModel::load(const QString &sheetId, const QString &conn) { load(sheetId, {}, conn); }

DMx::KeptRead DocLinesModel::linesRead(const QString &sheetId)
{
    return {QStringLiteral("select * from p_OpenSpxx(:v0)"), {sheetId}};
}

DocLinesModel::Read DocLinesModel::workLines(const QString &sheetId)
{
    Read r;
    r.read = linesRead(sheetId);
    return r;
}

void DocLinesModel::load(const QString &sheetId, const std::function<bool(const DocLines::Line &)> &keep,
                         const QString &conn)
{
    load(workLines(sheetId), keep, conn);
}

void DocLinesModel::load(const Read &read, const std::function<bool(const DocLines::Line &)> &keep, const QString &conn)
{
    take(readRows(read, keep, conn));
    m_extras = read.extras;
}

QList<DocLinesModel::Row> DocLinesModel::readRows(const Read &read, const std::function<bool(const DocLines::Line &)> &keep,
                                                  const QString &conn) const
{
    // read after every change of the lines: kept prepared
    TMyADOQuery &q = DMx::OpenKept(read.read.sql, read.read.params, conn);
    const DocLines::LineFields fields(q.FieldNames(), read.key);
    QList<int> extraAt;
    for (const QString &f : read.extras) extraAt << fields.at(f);
    QList<Row> rows;
    for (; !q.Eof(); q.Next()) {
        Row r;
        r.line = fields.line(q);
        if (keep && !keep(r.line)) continue;
        r.spec = fields.spec(q);
        r.model = fields.model(q);
        for (int at : extraAt) r.extras << (at >= 0 ? q.Fields(at).Value() : QVariant());
        rows << r;
    }
    return rows;
}

void DocLinesModel::take(QList<Row> rows)
{
    beginResetModel();
    m_lines.clear();
    m_spec.clear();
    m_model.clear();
    m_extraValues.clear();
    for (Row &r : rows) {
        m_lines << r.line;
        m_spec << r.spec;
        m_model << r.model;
        m_extraValues << r.extras;
    }
    m_totals = DocLines::totals(m_lines);
    endResetModel();
}

bool DocLinesModel::reloadLine(int row, const Read &read, const QString &conn)
{
    if (row < 0 || row >= m_lines.size()) return false;
    const QList<Row> rows = readRows(read, {}, conn);
    if (rows.isEmpty()) return false;
    const Row &r = rows.first();
    m_lines[row] = r.line;
    m_spec[row] = r.spec;
    m_model[row] = r.model;
    if (row < m_extraValues.size()) m_extraValues[row] = r.extras;
    m_totals = DocLines::totals(m_lines);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return true;
}

QVariant DocLinesModel::extra(int row, const QString &field) const
{
    if (row < 0 || row >= m_extraValues.size()) return {};
    for (int i = 0; i < m_extras.size(); ++i)
        if (m_extras[i].compare(field, Qt::CaseInsensitive) == 0) return m_extraValues[row].value(i);
    return {};
}

void DocLinesModel::setLines(const QList<DocLines::Line> &lines)
{
    beginResetModel();
    m_lines = lines;
    m_spec = QList<QString>(lines.size());
    m_model = QList<QString>(lines.size());
    m_extraValues = QList<QVariantList>(lines.size());
    m_totals = DocLines::totals(m_lines);
    endResetModel();
}

void DocLinesModel::setLine(int row, const DocLines::Line &line)
{
    if (row < 0 || row >= m_lines.size()) return;
    m_lines[row] = line;
    m_totals = DocLines::totals(m_lines);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void DocLinesModel::removeLine(int row)
{
    if (row < 0 || row >= m_lines.size()) return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    if (row < m_extraValues.size()) m_extraValues.removeAt(row);
    if (row < m_spec.size()) m_spec.removeAt(row);
    if (row < m_model.size()) m_model.removeAt(row);
    m_totals = DocLines::totals(m_lines);
    endRemoveRows();
}

int DocLinesModel::rowOf(int autoId) const
{
    for (int r = 0; r < m_lines.size(); ++r)
        if (m_lines[r].autoId == autoId) return r;
    return -1;
}

QString DocLinesModel::footerText(int column) const
{
    switch (column) {
    case Goods: return QStringLiteral("记录数：%1").arg(m_totals.lines);
    case Quantity: return m_totals.quantity.format(3);
    case Amount: return m_totals.amount.format(SysParams::moneyDecimals());
    default: return {};
    }
}

int DocLinesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }
int DocLinesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant DocLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size() || index.column() >= ColumnCount) return {};
    const DocLines::Line &l = m_lines[index.row()];
    const int c = index.column();
    if (role == Qt::TextAlignmentRole)
        return c >= Price && c <= Amount ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != ValueRole) return {};
    const bool exact = role == ValueRole;
    const int money = SysParams::moneyDecimals();
    auto number = [&](Currency v, int decimals) { return exact ? QVariant::fromValue(v) : QVariant(v.format(decimals)); };
    switch (c) {
    case Goods: return l.goods;
    case Name: return l.name;
    case Barcode: return l.barcode;
    case Unit: return l.unit;
    case Spec: return m_spec.value(index.row());
    case Model: return m_model.value(index.row());
    case Price: return number(l.dj, money);
    case Quantity: return number(l.sl, 3);
    case Rate: return number(l.dzl, 3);
    case Amount: return number(l.amount(), money);
    case Note: return l.bz;
    }
    return {};
}

QVariant DocLinesModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const char *const titles[] = {"商品编号", "商品名称", "条码", "单位", "规格", "型号", "单价", "数量", "折扣率", "总金额", "备注"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(titles[section]);
    if (o == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return {};
}
