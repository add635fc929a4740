#include "backoffice/masterdata/engine/gbk.h"
#include "core/base/gbcodec.h"

namespace Gbk {
QByteArray fromUnicode(const QString &text) { return GbCodec::toGbk(text); }
QString toUnicode(const QByteArray &gbk) { return GbCodec::fromGbk(gbk); }
}
