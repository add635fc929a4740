#include "core/base/labelrecords.h"
#include <QStringList>

namespace DmServices {

std::array<LabelRecord, LabelRecordCount> &LabelRecords()
{
    static std::array<LabelRecord, LabelRecordCount> records;
    return records;
}

bool frxReport4GetValue(const QString &name, int n, QString *value)
{
    static const QStringList names{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("条码"),
                                   QStringLiteral("单价"), QStringLiteral("会员价"), QStringLiteral("单位"),
                                   QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("产地"),
                                   QStringLiteral("类型")};
    const qsizetype field = names.indexOf(name);
    if (field < 0 || n < 0 || n + 1 >= LabelRecordCount) return false;
    *value = LabelRecords()[size_t(n + 1)][size_t(field)];
    return true;
}
}
