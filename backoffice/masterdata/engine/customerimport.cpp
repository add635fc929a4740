#include "backoffice/masterdata/engine/customerimport.h"
#include "backoffice/masterdata/engine/partners.h"
#include "core/admin/uselog.h"

namespace CustomerImport {

const QStringList &Captions()
{
    static const QStringList captions = {
        QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("客户类型"), QStringLiteral("联系人"),
        QStringLiteral("联系电话"), QStringLiteral("联系地址"), QStringLiteral("备注"), QStringLiteral("期初金额"),
        QStringLiteral("业务员")};
    return captions;
}

namespace {

void writeRow(const PartnerStore &store, SheetImport::Row &row, SheetImport::RowResult &out)
{
    PartnerRecord r;
    r.id = row.text(Code).trimmed();
    r.name = row.text(Name);
    out.name = r.name;
    out.where = QStringLiteral("第%1行：客户编号%2").arg(row.sheetRow()).arg(r.id);
    const std::optional<Currency> opening = row.number(Opening);
    out.notes = row.notes();
    if (store.Find(r.id)) throw SheetImport::RowRefusal(out.where + QStringLiteral("已经存在"));
    r.type = SheetImport::NodeCode(QStringLiteral("Customer_Type"), row.text(Type).trimmed());
    r.linkman = row.text(Linkman);
    r.tel = row.text(Tel);
    r.address = row.text(Address);
    r.remark = row.text(Remark);
    r.salesman = row.text(Salesman);
    r.opening = opening.value_or(Currency());
    store.Save(r, true, {}, true, OpeningHeadRule{opening.has_value(), HeadRemark, true});
}
}

SheetImport::Outcome Run(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                         const SheetImport::ProgressFn &progress)
{
    const int count = SheetImport::Start(sheet, mapping, Code, Captions(), log);
    const PartnerStore store = PartnerStore::customers();
    // the columns the texts go to, by field
    const QList<int> lengths = SheetImport::Lengths(
        QStringLiteral("CustomerBasic"), {QStringLiteral("C_ID"), QStringLiteral("C_Name"), {}, QStringLiteral("C_Linkman"),
                                          QStringLiteral("C_Tel"), QStringLiteral("C_Address"), QStringLiteral("C_BZ"), {},
                                          QStringLiteral("C_Personnel_Name")});
    const SheetImport::Outcome outcome = SheetImport::Run(
        count, QStringLiteral("导入客户："),
        [&](int i, SheetImport::RowResult &out) {
            SheetImport::Row row(sheet, i + 1, mapping, Captions());
            row.setLengths(lengths);
            writeRow(store, row, out);
        },
        log, progress);
    const QString counts = QStringLiteral("导入成功%1个，导入失败%2个").arg(outcome.ok).arg(outcome.failed);
    log(QStringLiteral("导入客户完成；") + counts);
    DmServices::WriteUseLog(QStringLiteral("导入客户；") + counts);
    return outcome;
}
}
