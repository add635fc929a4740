#pragma once
// The counter's return list while the returns dialog is open: the goods the customer
// brings back, each with the price, rate and quantity to take back (the quantity
// positive here), shown as a table (序号, 商品编码, 商品名称, 单位, 零售价, 折扣率,
// 退货数量, 总金额). Saving writes them into the sale as negative "退货" lines, all of
// them or none.
#include "core/base/currency.h"
#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace Pos {

struct ReturnLine {
    QString spid, spmc, dw;  // goods code, name, unit of the line
    Currency dj, sl, dzl = Currency(1), zje;
    Currency kcsl;           // stock when the goods were chosen
    QString hykh;            // member of the earlier sale the line comes from
};

class ReturnList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { No, Code, Name, Unit, Price, Rate, Quantity, Amount, ColumnCount };
    explicit ReturnList(QObject *parent = nullptr);

    const QList<ReturnLine> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }
    void append(const ReturnLine &l);
    void replace(const QList<ReturnLine> &lines);
    void clear() { replace({}); }
    void removeAt(int row);
    // Changes a line as the editor gives it: the price not below 0 ("单价不能小于0！")
    // and the quantity above 0 ("数量必须大于0！"), else Refusal and nothing
    // changes; each value kept to four decimals, the amount dj × dzl × sl.
    void setLine(int row, Currency dj, Currency dzl, Currency sl);
    Currency totalQuantity() const;
    Currency totalAmount() const;

    // Writes the lines into the sale `sheetNo` of `user` in one transaction:
    // negative quantities, "退货", the line's unit, no barcode, stock as chosen.
    void Save(const QString &sheetNo, const QString &user) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // dj × dzl × sl rounded half away from zero to four decimals.
    static Currency amount(Currency dj, Currency dzl, Currency sl);

private:
    QList<ReturnLine> m_lines;
};
}
