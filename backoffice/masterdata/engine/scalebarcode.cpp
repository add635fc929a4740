#include "backoffice/masterdata/engine/scalebarcode.h"
#include "core/base/refusal.h"
#include "core/db/myadoquery.h"

namespace ScaleBarcode {

std::optional<Decoded> Decode(const QString &scanned, const Settings &s)
{
    const QString code = scanned.trimmed();
    if (code.size() != 13 || s.prefix.isEmpty() || !code.startsWith(s.prefix)) return std::nullopt;
    const QString digits = code.mid(7, 5);
    int value = 0;
    for (QChar c : digits) {
        if (!c.isDigit() || c.unicode() > 0x7f) return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    Decoded d;
    d.goodsBarcode = code.mid(2, 5);
    if (s.mode == Amount) {
        d.quantity = Currency(1);
        d.price = Currency::fromRaw(int64_t(value) * (Currency::Scale / 100));
    } else {
        d.quantity = Currency::fromRaw(int64_t(value) * (Currency::Scale / 1000));
    }
    return d;
}

Settings Load()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select tm_ms,tm_bs from tmc limit 1"));
    q.OpenQuery();
    Settings s;
    if (!q.Eof()) {
        s.mode = q.FieldByName(QStringLiteral("tm_ms")).AsInteger() == Amount ? Amount : Weight;
        s.prefix = q.FieldByName(QStringLiteral("tm_bs")).AsString().trimmed();
    }
    return s;
}

void Save(const Settings &s)
{
    if (s.prefix.size() != 2)
        throw Refusal(QStringLiteral("电子秤标识码只有是两位的数字！"), QStringLiteral("AdvEdit1"));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update tmc set tm_ms=:v0,tm_bs=:v1"));
    q.setParams(s.mode, s.prefix);
    q.ExecQuery();
}
}
