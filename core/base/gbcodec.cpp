#include "core/base/gbcodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace GbCodec {
namespace {
// One conversion descriptor per thread and direction, opened on first use.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd() const { return cd_; }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
int utf8Length(unsigned char b)
{
    if (b >= 0xF0)
        return 4;
    if (b >= 0xE0)
        return 3;
    if (b >= 0xC0)
        return 2;
    return 1;
}

// Converts in with cd; on a sequence cd cannot convert, skips `skip(byte)` input
// bytes and appends `replacement`.
template <typename Skip>
QByteArray convert(const Converter &c, const QByteArray &in, const QByteArray &replacement, Skip skip)
{
    QByteArray out;
    if (in.isEmpty() || !c.ok())
        return out;
    iconv(c.cd(), nullptr, nullptr, nullptr, nullptr); // reset the shift state
    out.resize(in.size() * 2 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    qsizetype written = 0;
    while (srcLeft > 0) {
        char *dst = out.data() + written;
        size_t dstLeft = size_t(out.size() - written);
        const size_t r = iconv(c.cd(), &src, &srcLeft, &dst, &dstLeft);
        written = dst - out.data();
        if (r != size_t(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else { // EILSEQ or EINVAL (a sequence cut short at the end)
            const size_t n = std::min<size_t>(srcLeft, size_t(skip(static_cast<unsigned char>(*src))));
            src += n;
            srcLeft -= n;
            if (out.size() - written < replacement.size())
                out.resize(out.size() * 2 + replacement.size());
            memcpy(out.data() + written, replacement.constData(), size_t(replacement.size()));
            written += replacement.size();
        }
    }
    out.resize(written);
    return out;
}
}

QByteArray toGbk(const QString &text)
{
    thread_local Converter c("GBK", "UTF-8");
    return convert(c, text.toUtf8(), QByteArrayLiteral("?"), utf8Length);
}

QString fromGbk(const QByteArray &gbk)
{
    thread_local Converter c("UTF-8", "GBK");
    return QString::fromUtf8(convert(c, gbk, QByteArrayLiteral("\xEF\xBF\xBD"), [](unsigned char) { return 1; }));
}

QByteArray toGb18030(const QString &text)
{
    thread_local Converter c("GB18030", "UTF-8");
    return convert(c, text.toUtf8(), QByteArrayLiteral("?"), utf8Length);
}

int columns(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character in two code units
        n += c.unicode() < 0x80 ? 1 : 2;
    }
    return n;
}
}
