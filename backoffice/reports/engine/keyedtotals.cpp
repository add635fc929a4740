#include "backoffice/reports/engine/keyedtotals.h"
#include "core/db/myadoquery.h"
#include <algorithm>

Currency KeyedTotals::Row::number(const QString &field) const { return Currency::fromVariant(value(field)); }

KeyedTotals::KeyedTotals(const QStringList &keyFields, const QStringList &numberFields)
{
    for (const QString &k : keyFields) m_keys << k.toLower();
    for (const QString &n : numberFields) m_numbers << n.toLower();
}

QString KeyedTotals::keyOf(const std::function<QVariant(const QString &)> &value) const
{
    QStringList parts;
    for (const QString &k : m_keys) parts << value(k).toString();
    return parts.join(QChar(0x1F));
}

KeyedTotals::Row &KeyedTotals::rowFor(const QString &key)
{
    auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) return m_rows[it.value()];
    m_index.insert(key, int(m_rows.size()));
    m_rows.append(Row());
    return m_rows.last();
}

void KeyedTotals::add(const QHash<QString, QVariant> &fields)
{
    QHash<QString, QVariant> lower;
    for (auto it = fields.begin(); it != fields.end(); ++it) lower.insert(it.key().toLower(), it.value());
    Row &r = rowFor(keyOf([&](const QString &k) { return lower.value(k); }));
    for (auto it = lower.begin(); it != lower.end(); ++it) {
        if (m_numbers.contains(it.key())) {
            r.setNumber(it.key(), r.number(it.key()) + Currency::fromVariant(it.value()));
        } else if (!r.m_values.contains(it.key()) || r.m_values.value(it.key()).toString().isEmpty()) {
            r.set(it.key(), it.value().isNull() ? QVariant(QString()) : QVariant(it.value().toString()));
        }
    }
}

void KeyedTotals::add(TMyADOQuery &q)
{
    const QStringList names = q.FieldNames();
    for (q.First(); !q.Eof(); q.Next()) {
        QHash<QString, QVariant> fields;
        for (int f = 0; f < names.size(); ++f) fields.insert(names[f], q.Fields(f).Value());
        add(fields);
    }
}

void KeyedTotals::computeEach(const std::function<void(Row &)> &f)
{
    for (Row &r : m_rows) f(r);
}

void KeyedTotals::sortBy(const QString &field, Qt::SortOrder order)
{
    const QString f = field.toLower();
    const bool number = m_numbers.contains(f);
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) {
        if (number) {
            const Currency x = a.number(f), y = b.number(f);
            return order == Qt::AscendingOrder ? x < y : y < x;
        }
        const int d = QString::compare(a.text(f), b.text(f));
        return order == Qt::AscendingOrder ? d < 0 : d > 0;
    });
    m_index.clear();
    for (int i = 0; i < m_rows.size(); ++i)
        m_index.insert(keyOf([&](const QString &k) { return m_rows[i].value(k); }), i);
}

QVector<QVector<QVariant>> KeyedTotals::rows(const QStringList &fields) const
{
    QVector<QVector<QVariant>> out;
    out.reserve(m_rows.size());
    for (const Row &r : m_rows) {
        QVector<QVariant> v;
        v.reserve(fields.size());
        for (const QString &f : fields) {
            if (m_numbers.contains(f.toLower())) v << QVariant::fromValue(r.number(f));
            else v << r.value(f);
        }
        out << v;
    }
    return out;
}

void KeyedTotals::clear()
{
    m_rows.clear();
    m_index.clear();
}
