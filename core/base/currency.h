#pragma once
// Exact fixed-point money and quantity value: a 64-bit count of ten-thousandths,
// the same range and precision as the database's numeric(19,4).
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    constexpr Currency(int whole) : m_raw(int64_t(whole) * Scale) {}
    static constexpr Currency fromInt(int64_t whole) { return fromRaw(whole * Scale); }

    // Parses the database's numeric text ("-12.3456", "1e3" is refused). More than four
    // decimals are rounded half away from zero. Returns nullopt on anything else.
    static std::optional<Currency> parse(QStringView text);
    // Like parse, but empty or invalid text gives zero.
    static Currency fromString(QStringView text);
    // From a query value (numeric text in high precision, integer, or null as zero).
    static Currency fromVariant(const QVariant &v);
    // For values that only exist as binary floating point (never for database values).
    static Currency fromDouble(double d);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Exact text with four decimals, the form bound into statements: "-12.3400".
    QString toSqlText() const;
    QVariant toVariant() const { return QVariant(toSqlText()); }
    // Rounded half away from zero to `decimals` (0..4) places and formatted with
    // exactly that many decimals, no grouping: format(2) of 1.005 is "1.01".
    QString format(int decimals = 2) const;
    // Rounds half away from zero to `decimals` places (0..4).
    Currency rounded(int decimals) const;
    // Truncates towards zero to `decimals` places (0..4).
    Currency truncated(int decimals) const;
    bool isZero() const { return m_raw == 0; }
    Currency abs() const { return fromRaw(m_raw < 0 ? -m_raw : m_raw); }

    constexpr auto operator<=>(const Currency &) const = default;
    Currency operator-() const { return fromRaw(-m_raw); }
    Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    // Product and quotient are exact to the fifth decimal and then rounded half away
    // from zero to four decimals, as the database rounds numeric(19,4) results.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const; // division by zero throws std::domain_error
    Currency operator*(int64_t n) const { return fromRaw(m_raw * n); }

private:
    int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)
