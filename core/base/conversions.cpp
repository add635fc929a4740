#include "core/base/conversions.h"
#include <QRegularExpression>
#include <stdexcept>

namespace DmServices {

QDateTime ChangeDateTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2}):(\d{1,2}))?\s*$)"));
    auto m = re.match(text);
    if (!m.hasMatch()) throw std::invalid_argument(("'" + text + "' is not a valid date").toStdString());
    QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime t(0, 0, 0);
    if (!m.captured(4).isEmpty()) t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid()) throw std::invalid_argument(("'" + text + "' is not a valid date").toStdString());
    return QDateTime(d, t);
}

Currency VariantToFloat(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return {};
    auto c = Currency::parse(s);
    if (!c) {
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok) throw std::invalid_argument(("'" + s + "' is not a valid number").toStdString());
        return Currency::fromDouble(d);
    }
    return *c;
}

bool VariantToBoolean(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok) throw std::invalid_argument(("'" + s + "' is not a valid boolean").toStdString());
        return d != 0;
    }
    return v.toBool();
}

QString ShortText(Currency c)
{
    QString s = c.format(4);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s;
}
}
