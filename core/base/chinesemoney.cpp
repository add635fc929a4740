#include "core/base/chinesemoney.h"
#include <stdexcept>

namespace DmServices {
namespace {
const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

int digitOf(QChar c)
{
    if (c < u'0' || c > u'9') throw std::invalid_argument("amount text holds a character that is no digit");
    return c.unicode() - u'0';
}

QString unitOf(int i, int d, const QString &wordsSoFar)
{
    if (d == 0) return {};
    static const QString small[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟"), QStringLiteral("万")};
    if (i >= 1 && i <= 4) return small[i];
    if (i >= 5 && i <= 7) {
        QString u = small[i - 4];
        if (!wordsSoFar.contains(u'万')) u += u'万';
        return u;
    }
    if (i >= 9 && i <= 12) return small[i - 8];
    return {};
}
}

QString DXRmb(const QString &amount)
{
    QString text = amount.trimmed();
    QString sign;
    if (text.startsWith(u'-')) {
        sign = QStringLiteral("负");
        text.remove(0, 1);
    }
    const int dot = int(text.indexOf(u'.'));
    const QString intPart = dot < 0 ? text : text.left(dot);
    const QString fracPart = dot >= 0 ? text.mid(dot + 1) : QString();
    const bool hasFraction = !fracPart.isEmpty();

    QString words;
    const int n = int(intPart.size());
    for (int i = 0; i < n; ++i) {
        const int d = digitOf(intPart.at(n - 1 - i));
        if (d == 0 && i == n - 1) words = QStringLiteral("零");
        const QString unit = unitOf(i, d, words);
        words = kDigits.at(d) + unit + words;
        if (i == 8) words.insert(1, u'亿');
    }
    while (words.contains(QStringLiteral("零零"))) words.replace(QStringLiteral("零零"), QStringLiteral("零"));
    if (words.endsWith(u'零')) words.chop(1);
    {
        const int p = int(words.indexOf(QStringLiteral("零亿")));
        if (p >= 0) words.replace(p, 2, QStringLiteral("亿"));
    }

    if (hasFraction) {
        for (QChar c : fracPart) digitOf(c);
        if (words.isEmpty()) words = QStringLiteral("零");
        words += u'元';
        words += kDigits.at(digitOf(fracPart.at(0)));
        words += u'角';
        if (fracPart.size() >= 2) {
            words += kDigits.at(digitOf(fracPart.at(1)));
            words += u'分';
        }
        const QString zz = QStringLiteral("零角零分");
        if (words.contains(zz)) {
            words.remove(words.indexOf(zz), zz.size());
            words += u'整';
        } else if (words.contains(QStringLiteral("零角")) && !words.contains(QStringLiteral("零分"))) {
            words.remove(words.indexOf(QStringLiteral("零角")) + 1, 1);
        }
        const int zf = int(words.indexOf(QStringLiteral("零分")));
        if (zf >= 0) words.truncate(zf);
    } else {
        words = words.isEmpty() ? QStringLiteral("零元整") : words + QStringLiteral("元整");
    }
    return sign + words;
}
}
