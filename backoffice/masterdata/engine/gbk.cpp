#include "backoffice/masterdata/engine/gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace Gbk {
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

// Converts in to out with cd; on a sequence cd cannot convert, skips `skip(byte)`
// input bytes and appends `replacement`.
template <typename Skip>
void convert(iconv_t cd, const QByteArray &in, QByteArray &out, const QByteArray &replacement, Skip skip)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // reset the shift state
    out.resize(in.size() * 2 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    qsizetype written = 0;
    while (srcLeft > 0) {
        char *dst = out.data() + written;
        size_t dstLeft = size_t(out.size() - written);
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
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
}
}

QByteArray fromUnicode(const QString &text)
{
    thread_local Converter toGbk("GBK", "UTF-8");
    QByteArray out;
    if (text.isEmpty() || !toGbk.ok())
        return out;
    convert(toGbk.cd(), text.toUtf8(), out, QByteArrayLiteral("?"), utf8Length);
    return out;
}

QString toUnicode(const QByteArray &gbk)
{
    thread_local Converter fromGbk("UTF-8", "GBK");
    QByteArray out;
    if (gbk.isEmpty() || !fromGbk.ok())
        return {};
    convert(fromGbk.cd(), gbk, out, QByteArrayLiteral("\xEF\xBF\xBD"), [](unsigned char) { return 1; });
    return QString::fromUtf8(out);
}
}
