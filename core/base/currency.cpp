#include "core/base/currency.h"
#include <cmath>
#include <stdexcept>

namespace {
// Rounds n / d half away from zero (d > 0).
int64_t divRound(__int128 n, __int128 d)
{
    __int128 q = n / d, r = n % d;
    if (r < 0) r = -r;
    if (2 * r >= d) q += (n < 0 ? -1 : 1);
    return int64_t(q);
}
const int64_t kPow10[] = {1, 10, 100, 1000, 10000};
}

std::optional<Currency> Currency::parse(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool neg = false;
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+') { neg = t[0] == u'-'; ++i; }
    __int128 whole = 0;
    int64_t frac = 0; // up to 5 digits, the fifth for rounding
    int fracDigits = 0;
    bool anyDigit = false, point = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == u'.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        anyDigit = true;
        int d = c.unicode() - u'0';
        if (!point) {
            whole = whole * 10 + d;
            if (whole > (__int128(INT64_MAX) / Scale)) return std::nullopt;
        } else if (fracDigits < 5) {
            frac = frac * 10 + d;
            ++fracDigits;
        }
    }
    if (!anyDigit) return std::nullopt;
    while (fracDigits < 5) { frac *= 10; ++fracDigits; }
    // frac now holds five digits; round the fifth half away from zero.
    int64_t fr4 = frac / 10;
    if (frac % 10 >= 5) ++fr4;
    __int128 raw = whole * Scale + fr4;
    if (raw > INT64_MAX) return std::nullopt;
    return fromRaw(neg ? -int64_t(raw) : int64_t(raw));
}

Currency Currency::fromString(QStringView text)
{
    return parse(text).value_or(Currency());
}

Currency Currency::fromVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return Currency();
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UInt: case QMetaType::ULongLong:
        return fromInt(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        if (v.canConvert<Currency>() && v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>();
        return fromString(v.toString());
    }
}

Currency Currency::fromDouble(double d)
{
    return fromRaw(int64_t(std::llround(d * Scale)));
}

QString Currency::toSqlText() const
{
    return format(4);
}

Currency Currency::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    int64_t unit = kPow10[4 - decimals];
    return fromRaw(divRound(m_raw, unit) * unit);
}

Currency Currency::truncated(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    int64_t unit = kPow10[4 - decimals];
    return fromRaw(m_raw / unit * unit);
}

QString Currency::format(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    int64_t r = rounded(decimals).m_raw;
    bool neg = r < 0;
    uint64_t a = neg ? uint64_t(-(r + 1)) + 1 : uint64_t(r);
    uint64_t whole = a / Scale, frac = a % Scale;
    QString s = QString::number(whole);
    if (decimals > 0) {
        QString f = QString::number(frac).rightJustified(4, u'0').left(decimals);
        s += u'.' + f;
    }
    if (neg) s.prepend(u'-');
    return s;
}

Currency Currency::operator*(Currency o) const
{
    return fromRaw(divRound(__int128(m_raw) * o.m_raw, Scale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0) throw std::domain_error("division by zero");
    __int128 n = __int128(m_raw) * Scale;
    __int128 d = o.m_raw;
    if (d < 0) { n = -n; d = -d; }
    return fromRaw(divRound(n, d));
}
