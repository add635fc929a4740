#include "backoffice/members/engine/memberimport.h"
#include "backoffice/members/engine/memberstore.h"
#include "core/admin/uselog.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"

namespace MemberImport {

const QStringList &Captions()
{
    static const QStringList captions = {
        QStringLiteral("会员编号"), QStringLiteral("会员姓名"), QStringLiteral("会员类型"), QStringLiteral("会员积分"),
        QStringLiteral("卡内金额"), QStringLiteral("累计消费"), QStringLiteral("加入日期"), QStringLiteral("性别"),
        QStringLiteral("会员生日"), QStringLiteral("到期日期"), QStringLiteral("联系电话"), QStringLiteral("证件号码"),
        QStringLiteral("联系地址"), QStringLiteral("备注")};
    return captions;
}

QDate ReadDate(const QString &text)
{
    const QString t = text.trimmed().section(u' ', 0, 0);
    return QDate::fromString(t, QStringLiteral("yyyy-M-d"));
}

namespace {
QString dateText(const QString &cell, const char *format)
{
    const QDate d = ReadDate(cell);
    return d.isValid() ? d.toString(QLatin1String(format)) : QString();
}

void writeRow(Members::Store &store, SheetImport::Row &row, SheetImport::RowResult &out)
{
    Members::Record m;
    m.id = row.text(Id).trimmed();
    m.name = row.text(Name);
    out.name = m.name;
    out.where = QStringLiteral("第%1行：会员编号%2").arg(row.sheetRow()).arg(m.id);
    const std::optional<Currency> points = row.number(Points);
    const std::optional<Currency> money = row.number(Money);
    const std::optional<Currency> consume = row.number(Consume);
    out.notes = row.notes();
    if (points && points->raw() % Currency::Scale != 0)
        throw SheetImport::RowRefusal(out.where + QStringLiteral("，会员积分必须是整数！"));
    m.type = row.text(Type);
    m.points = points ? int(points->raw() / Currency::Scale) : 0;
    m.money = money.value_or(Currency());
    m.consume = consume.value_or(Currency());
    m.joined = dateText(row.text(Joined), "yyyy-MM-dd");
    m.sex = row.text(Sex);
    m.birthday = dateText(row.text(Birthday), "MM-dd");
    m.expiry = dateText(row.text(Expiry), "yyyy-MM-dd");
    m.tel = row.text(Tel);
    m.credentials = row.text(Credentials);
    m.address = row.text(Address);
    m.remark = row.text(Remark);
    m.state = Codes::MemberState::Active;
    m.birthCalendar = Codes::BirthCalendar::Solar;
    std::optional<Members::Deposit> deposit;
    if (money) deposit = Members::Deposit{*money, QStringLiteral("现金")};
    store.Add(m, deposit, points.has_value(), QStringLiteral("导入会员时交费"), QStringLiteral("导入会员时增加积分"));
}
}

SheetImport::Outcome Run(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                         const SheetImport::ProgressFn &progress)
{
    const int count = SheetImport::Start(sheet, mapping, Id, Captions(), log);
    Members::Store store;
    const SheetImport::Outcome outcome = SheetImport::Run(
        count, QStringLiteral("导入会员："),
        [&](int i, SheetImport::RowResult &out) {
            SheetImport::Row row(sheet, i + 1, mapping, Captions());
            writeRow(store, row, out);
        },
        log, progress);
    const QString counts = QStringLiteral("导入成功%1个，导入失败%2个").arg(outcome.ok).arg(outcome.failed);
    log(QStringLiteral("导入会员完成；") + counts);
    DmServices::WriteUseLog(QStringLiteral("导入会员；") + counts);
    return outcome;
}
}
