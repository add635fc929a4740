#pragma once
// The one reader of document lines: a row of a read with the field names of
// p_OpenSpxx (the document forms' work lines, the counter's sale, a count sheet, a
// repair order's parts) as a DocLines::Line. The positions of the fields are found
// once per read; a field the read lacks leaves the line's default (a rate of 1).
// `key` names the field that keys a line.
//
// Money is read by the `money` reader given, so a read whose money columns are kept
// another way (the counter's offline file keeps ten-thousandths as integers) gives
// the same lines; without one a money value is read as the server gives it.
#include "core/lines/docline.h"
#include <QString>
#include <QStringList>
#include <QVariant>

namespace DocLines {

class LineFields {
public:
    explicit LineFields(const QStringList &names, const QString &key = QStringLiteral("Auto_ID"));
    // Position of a field (case-insensitive), -1 when the read lacks it.
    int at(const QString &name) const;
    // `value(i)` gives the value of the row's field at position i, `money(v)` a money
    // value of it.
    template <typename Value, typename Money> Line lineOf(Value value, Money money) const
    {
        Line l;
        auto text = [&](int i) { return i < 0 ? QString() : value(i).toString(); };
        auto number = [&](int i) { return i < 0 ? Currency() : money(value(i)); };
        if (m_key >= 0) l.autoId = value(m_key).toInt();
        l.goods = text(m_goods);
        l.name = text(m_name);
        l.unit = text(m_unit);
        l.barcode = text(m_barcode);
        l.mainUnit = text(m_mainUnit);
        l.auxUnit = text(m_auxUnit);
        if (m_unitConnec >= 0) l.unitConnec = value(m_unitConnec).toInt();
        l.dj = number(m_dj);
        l.sl = number(m_sl);
        if (m_dzl >= 0 && !value(m_dzl).isNull()) l.dzl = number(m_dzl);
        l.bz = text(m_bz);
        l.usefulLife = text(m_usefulLife);
        return l;
    }
    template <typename Value> Line lineOf(Value value) const
    {
        return lineOf(value, [](const QVariant &v) { return Currency::fromVariant(v); });
    }
    // The same over a query's current row (TMyADOQuery, DMx::KeptRows).
    template <typename Rows> Line line(const Rows &q) const
    {
        return lineOf([&q](int i) { return q.Fields(i).Value(); });
    }
    // The goods' 规格 (P_Type) and 型号 (P_Brand) beside the line.
    template <typename Rows> QString spec(const Rows &q) const { return m_spec < 0 ? QString() : q.Fields(m_spec).AsString(); }
    template <typename Rows> QString model(const Rows &q) const { return m_model < 0 ? QString() : q.Fields(m_model).AsString(); }

private:
    int m_key, m_goods, m_name, m_unit, m_barcode, m_mainUnit, m_auxUnit, m_unitConnec, m_dj, m_sl, m_dzl, m_bz,
        m_usefulLife, m_spec, m_model;
    QStringList m_names;
};

} // namespace DocLines
