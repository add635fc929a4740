#include "pos/engine/returnlist.h"
#include "core/lines/docline.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/base/engineerror.h"
#include "pos/engine/possale.h"

namespace Pos {

ReturnList::ReturnList(QObject *parent) : QAbstractTableModel(parent) {}

Currency ReturnList::amount(Currency dj, Currency dzl, Currency sl) { return DocLines::product3(dj, dzl, sl); }

void ReturnList::append(const ReturnLine &l)
{
    const int row = int(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines << l;
    endInsertRows();
}

void ReturnList::replace(const QList<ReturnLine> &lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void ReturnList::removeAt(int row)
{
    if (row < 0 || row >= m_lines.size()) return;
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

void ReturnList::setLine(int row, Currency dj, Currency dzl, Currency sl)
{
    if (row < 0 || row >= m_lines.size()) return;
    if (dj < Currency()) throw Refusal(EngineError::Code::NegativePrice);
    if (sl <= Currency()) throw Refusal(EngineError::Code::QuantityNotPositive);
    ReturnLine &l = m_lines[row];
    l.dj = dj.rounded(4);
    l.dzl = dzl.rounded(4);
    l.sl = sl.rounded(4);
    l.zje = amount(l.dj, l.dzl, l.sl);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

Currency ReturnList::totalQuantity() const
{
    Currency t;
    for (const ReturnLine &l : m_lines) t += l.sl;
    return t;
}

Currency ReturnList::totalAmount() const
{
    Currency t;
    for (const ReturnLine &l : m_lines) t += l.zje;
    return t;
}

void ReturnList::Save(const QString &sheetNo, const QString &user) const
{
    QList<WorkTables::CounterLine> out;
    for (const ReturnLine &l : m_lines) {
        WorkTables::CounterLine c;
        c.goods = l.spid;
        c.dj = l.dj;
        c.dzl = l.dzl;
        c.sl = -l.sl;
        c.partSl = l.kcsl;
        c.bz = QStringLiteral("退货");
        c.unit = l.dw;
        out << c;
    }
    WorkTables::addCounterLines(sheetNo, user, out);
}

int ReturnList::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }
int ReturnList::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ReturnList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size()) return {};
    const ReturnLine &l = m_lines[index.row()];
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Price ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case No: return index.row() + 1;
    case Code: return l.spid;
    case Name: return l.spmc;
    case Unit: return l.dw;
    case Price: return l.dj.format(2);
    case Rate: return l.dzl.format(2);
    case Quantity: return l.sl.format(3);
    case Amount: return l.zje.format(2);
    default: return {};
    }
}

QVariant ReturnList::headerData(int section, Qt::Orientation o, int role) const
{
    static const char16_t *titles[] = {u"序号", u"商品编码", u"商品名称", u"单位", u"零售价", u"折扣率", u"退货数量", u"总金额"};
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
    return QString::fromUtf16(titles[section]);
}
}
