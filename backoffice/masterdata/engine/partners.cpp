#include "backoffice/masterdata/engine/partners.h"
#include "core/db/adminsql.h"
#include "core/db/serverrefusal.h"
#include "backoffice/masterdata/engine/pinyin.h"
#include "core/base/codes.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/keptstatements.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/numbering.h"
#include <QDateTime>

namespace {
using AdminSql::nn;

const QString OpeningRemark = QStringLiteral("期初建账");

// "in (2,3)" of fixed kind numbers.
QString inList(const QList<int> &kinds)
{
    QStringList s;
    for (int k : kinds) s << QString::number(k);
    return QStringLiteral("in (") + s.join(u',') + u')';
}
// "in ('RK','CT')" of fixed number prefixes.
QString inList(const QList<QStringView> &prefixes)
{
    QStringList s;
    for (QStringView p : prefixes) s << u'\'' + p.toString() + u'\'';
    return QStringLiteral("in (") + s.join(u',') + u')';
}

int count(const QString &sql, const QVariantList &params)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql, params);
    return q.Fields(0).AsInteger();
}

// The column of the head that is paid at once: SS (sales) / SF (purchases).
QString paidNowColumn(const DocumentSide &s) { return s.isPurchase() ? QStringLiteral("SF") : QStringLiteral("SS"); }

// Where a head is the partner's opening head.
QString openingHeadWhere(const DocumentSide &s)
{
    return QStringLiteral("%1=:v0 and id like '%2%' and %3=%4 and sm='%5'")
        .arg(s.partnerIdColumn, s.settlePrefix.toString(), s.headKindColumn, QString::number(s.settleKind), OpeningRemark);
}

template <typename Rows> PartnerRow readRow(const Rows &q, const DocumentSide &s)
{
    PartnerRow r;
    r.id = q.FieldByName(s.partnerTableId).AsString();
    r.name = q.FieldByName(s.partnerTableName).AsString();
    r.shortName = q.FieldByName(s.partnerShortColumn).AsString();
    r.tel = q.FieldByName(s.partnerTelColumn).AsString();
    r.stopped = q.FieldByName(s.partnerStopColumn).AsInteger() != 0;
    r.isDefault = q.FieldByName(QStringLiteral("mr")).AsInteger() != 0;
    r.balance = q.FieldByName(s.balanceColumn).AsCurrency();
    r.opening = q.FieldByName(s.openingColumn).AsCurrency();
    if (s.isPurchase()) {
        r.linkman = q.FieldByName(QStringLiteral("Provide_Linkman")).AsString();
        r.address = q.FieldByName(QStringLiteral("Provide_Address")).AsString();
        r.remark = q.FieldByName(QStringLiteral("Provide_BZ")).AsString();
        return r;
    }
    r.linkman = q.FieldByName(QStringLiteral("C_Linkman")).AsString();
    r.address = q.FieldByName(QStringLiteral("C_Address")).AsString();
    r.remark = q.FieldByName(QStringLiteral("C_BZ")).AsString();
    r.type = q.FieldByName(QStringLiteral("C_Type")).AsString();
    r.typeName = q.FieldByName(QStringLiteral("NoteName")).AsString();
    r.salesman = q.FieldByName(QStringLiteral("C_Personnel_Name")).AsString();
    r.priceLevel = q.FieldByName(QStringLiteral("mrsj")).AsInteger();
    r.priceLevelText = q.FieldByName(QStringLiteral("mrsjbz")).AsString();
    r.discount = q.FieldByName(QStringLiteral("xszk")).AsCurrency();
    r.carNo = q.FieldByName(QStringLiteral("CarNO")).AsString();
    r.zt = q.FieldByName(QStringLiteral("C_ZT")).AsString();
    r.birthday = q.FieldByName(QStringLiteral("C_Birthday")).AsString();
    return r;
}

QString selectRows(const DocumentSide &s)
{
    if (s.isPurchase()) return QStringLiteral("select p.* from ProvideBasic p where p.Provide_id<>''");
    return QStringLiteral(
        "select t.NoteName, p.*, case p.mrsj when 0 then '零售价' when 1 then '批发价格1' when 2 then '批发价格2' "
        "when 3 then '批发价格3' when 4 then '最近售价' end as mrsjbz "
        "from CustomerBasic p left join Customer_Type t on p.C_Type=t.Child_Num where p.C_ID<>''");
}
}

const QStringList &PriceLevelNames()
{
    static const QStringList names = {QStringLiteral("零售价"), QStringLiteral("批发价格1"), QStringLiteral("批发价格2"),
                                      QStringLiteral("批发价格3"), QStringLiteral("最近售价")};
    return names;
}

Currency ClampDiscount(Currency d) { return d <= Currency() || d > Currency(1) ? Currency(1) : d; }

PartnerStore PartnerStore::customers() { return PartnerStore(DocumentSides::sales()); }
PartnerStore PartnerStore::suppliers() { return PartnerStore(DocumentSides::purchase()); }

QString PartnerStore::word() const { return isCustomer() ? QStringLiteral("客户") : QStringLiteral("供货商"); }
QString PartnerStore::idTakenText() const { return QStringLiteral("该%1编号已经存在，请重新输入！").arg(word()); }
QString PartnerStore::defaultTakenText() const { return QStringLiteral("默认%1已经存在，请重新输入！").arg(word()); }
QString PartnerStore::inUseText() const { return QStringLiteral("该%1已经有往来账务，不能删除！").arg(word()); }

bool PartnerStore::CodeUsedByDocuments(const QString &code) const
{
    const DocumentSide &s = m_side;
    const QString sql = QStringLiteral(
        "select (exists(select 1 from StockChange where DW_ID=:v0 and DW_ID<>'' and Zt %1)"
        " or exists(select 1 from %2 where %3=:v0)"
        " or exists(select 1 from %4 where %3=:v0)"
        " or exists(select 1 from TempSheet where Provide_id=:v0 and zt %5))::int")
        .arg(inList(s.stockKinds), s.headTable, s.partnerIdColumn, s.paymentTable, inList(s.heldKinds));
    return count(sql, {code.trimmed()}) > 0;
}

QString PartnerStore::NextCode() const
{
    const QString col = m_side.partnerTableId;
    // A code that is not a whole number makes the proposal empty; blank codes count 0.
    const QString whole = QStringLiteral("trim(%1) ~ '^[+-]?[0-9]{1,18}$'").arg(col);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) filter (where coalesce(trim(%1),'')<>'' and not (%2)),"
                             " coalesce(max(case when %2 then trim(%1)::bigint end),0) from %3")
                  .arg(col, whole, m_side.partnerTable));
    q.OpenQuery();
    if (q.Fields(0).AsInteger() > 0) return {};
    qint64 n = q.Fields(1).AsLargeInt() + 1;
    auto fmt = [](qint64 v) { return QStringLiteral("%1").arg(v, 5, 10, QLatin1Char('0')); };
    for (int tries = 0; tries < 100000 && CodeUsedByDocuments(fmt(n)); ++tries) ++n;
    return fmt(n);
}

QString PartnerStore::ClaimHeadKey() const
{
    // held until the saving transaction ends, so no other save takes the same number
    return Numbering::ClaimTimeStampKey(m_side.settlePrefix.toString());
}

void PartnerStore::WriteOpeningHead(const QString &code, const QString &name, Currency amount, const QString &remark,
                                    bool signedDue) const
{
    const DocumentSide &s = m_side;
    const bool due = signedDue || amount > Currency();
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString cols = QStringLiteral("id,Date_Time,%1,%2,W_Name,InvoiceNO,Personnel_Name,Settlement,%3,%4,%5,%6,YH,YFK_JE,bz,%7,sm,U_Name")
                       .arg(s.partnerIdColumn, s.partnerNameColumn, s.dueColumn, s.paidColumn, s.discountColumn,
                            paidNowColumn(s), s.headKindColumn);
    QString vals = QStringLiteral(":v0,:v1,:v2,:v3,'','','','',:v4,:v5,0,0,0,0,:v9,:v7,:v6,:v8");
    if (!s.isPurchase()) {
        cols += QStringLiteral(",HK_Date_Time");
        vals += QStringLiteral(",''");
    }
    DMx::ExeSQL(QStringLiteral("insert into %1(%2) values(%3)").arg(s.headTable, cols, vals),
                {ClaimHeadKey(), now, code.trimmed(), nn(name), (due ? amount : Currency()).toVariant(),
                 (due ? Currency() : -amount).toVariant(), OpeningRemark, s.settleKind, nn(Globals::CurrentUserName),
                 remark.isEmpty() ? OpeningRemark : remark});
}

bool PartnerStore::UpdateOpeningHead(const QString &code, Currency amount) const
{
    const DocumentSide &s = m_side;
    const bool due = amount > Currency();
    return DMx::ExeSQL(QStringLiteral("update %1 set %2=:v1,%3=:v2,YFK_JE=0 where %4")
                           .arg(s.headTable, s.dueColumn, s.paidColumn, openingHeadWhere(s)),
                       {code.trimmed(), (due ? amount : Currency()).toVariant(), (due ? Currency() : -amount).toVariant()})
           > 0;
}

void PartnerStore::RenameCascade(const QString &code, const QString &newName) const
{
    const DocumentSide &s = m_side;
    const QVariantList p = {code, newName};
    const QString kinds = inList(s.stockKinds);
    DMx::ExeSQL(QStringLiteral("update Del_pj set Dw_Name=:v1 where Dw_id=:v0 and left(id,2) %1").arg(inList(s.numberPrefixes)), p);
    DMx::ExeSQL(QStringLiteral("update Del_StockChange set Dw_Name=:v1 where Dw_id=:v0 and zt %1").arg(kinds), p);
    DMx::ExeSQL(QStringLiteral("update %1 set %2=:v1 where %3=:v0").arg(s.paymentTable, s.partnerNameColumn, s.partnerIdColumn), p);
    DMx::ExeSQL(QStringLiteral("update %1 set %2=:v1 where %3=:v0").arg(s.headTable, s.partnerNameColumn, s.partnerIdColumn), p);
    if (!s.isPurchase()) DMx::ExeSQL(QStringLiteral("update Quotations set C_Name=:v1 where C_id=:v0"), p);
    // (`Dw_id<>''` on the journal: its partner index holds only rows that name a partner)
    DMx::ExeSQL(QStringLiteral("update StockChange set Dw_Name=:v1 where Dw_id=:v0 and Dw_id<>'' and zt %1").arg(kinds), p);
    DMx::ExeSQL(QStringLiteral("update TempSheet set Provide_Name=:v1 where Provide_id=:v0 and zt %1").arg(inList(s.heldKinds)), p);
}

QString PartnerStore::Save(const PartnerRecord &r, bool adding, const QString &oldName, bool openingField,
                           const OpeningHeadRule &headRule) const
{
    const DocumentSide &s = m_side;
    const QString code = r.id.trimmed();
    const QString name = r.name.trimmed();
    if (code.isEmpty()) throw Refusal(QStringLiteral("%1编号不能为空，请重新输入！").arg(word()), QStringLiteral("AdvEdit1"));
    if (name.isEmpty()) throw Refusal(QStringLiteral("%1名称不能为空，请重新输入！").arg(word()), QStringLiteral("AdvEdit2"));
    AdminSql::LockKind(lockKey());
    const QString table = s.partnerTable, idCol = s.partnerTableId;
    if (r.isDefault
        && count(QStringLiteral("select count(*) from %1 where mr<>0 and upper(trim(%2))<>upper(:v0)").arg(table, idCol), {code}) > 0)
        throw Refusal(defaultTakenText(), QStringLiteral("CheckBox2"));

    const QString shortName = Pinyin::PinyinCode(name);
    const Currency discount = ClampDiscount(r.discount);
    if (adding) {
        if (count(QStringLiteral("select count(*) from %1 where upper(trim(%2))=upper(:v0)").arg(table, idCol), {code}) > 0)
            throw Refusal(idTakenText(), QStringLiteral("AdvEdit1"));
        if (CodeUsedByDocuments(code))
            throw Refusal(QStringLiteral("该%1编号已有单据使用，请重新输入！").arg(word()), QStringLiteral("AdvEdit1"));
        try {
            if (isCustomer())
                DMx::ExeSQL(QStringLiteral(
                                "insert into CustomerBasic(C_id,C_Name,C_NameShort,C_Linkman,C_Tel,C_Address,C_Money,C_BZ,C_Stop,"
                                "C_Type,C_ZT,C_Birthday,CarNO,Customer_Qcje,xszk,C_Personnel_Name,mr,mrsj) "
                                "values(:v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7,:v8,:v9,'','','',:v6,:v10,:v11,:v12,:v13)"),
                            {code, name, shortName, nn(r.linkman), nn(r.tel), nn(r.address), r.opening.toVariant(), nn(r.remark),
                             int(r.stopped), nn(r.type), discount.toVariant(), nn(r.salesman), int(r.isDefault), r.priceLevel});
            else
                DMx::ExeSQL(QStringLiteral(
                                "insert into ProvideBasic(Provide_id,Provide_Name,Provide_NameShort,Provide_Linkman,Provide_Tel,"
                                "Provide_Address,Provide_Money,Provide_BZ,Provide_Stop,Provide_Qcje,mr) "
                                "values(:v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7,:v8,:v6,:v9)"),
                            {code, name, shortName, nn(r.linkman), nn(r.tel), nn(r.address), r.opening.toVariant(), nn(r.remark),
                             int(r.stopped), int(r.isDefault)});
        } catch (const DbError &e) {
            // another workstation added the code since the check
            ServerRefusal::rethrow(e, {.taken = Refusal(idTakenText(), QStringLiteral("AdvEdit1"))});
        }
        if (r.opening != Currency() || headRule.evenAtZero)
            WriteOpeningHead(code, name, r.opening, headRule.remark, headRule.signedDue);
        return code;
    }

    // A change: the opening balance follows the field only while nothing has moved
    // the balance, checked again on the locked row (another workstation may have
    // posted since the editor opened).
    TMyADOQuery cur;
    DMx::OpenSQL(cur, QStringLiteral("select %1,%2 from %3 where %4=:v0 for update").arg(s.balanceColumn, s.openingColumn, table, idCol),
                 {code});
    if (cur.IsEmpty()) throw Refusal(QStringLiteral("该%1已经不存在！").arg(word()));
    const bool opening = openingField && cur.Fields(0).AsCurrency() == cur.Fields(1).AsCurrency();
    if (isCustomer())
        DMx::ExeSQL(QStringLiteral("update CustomerBasic set C_Name=:v1,C_NameShort=:v2,C_Linkman=:v3,C_Tel=:v4,C_Address=:v5,"
                                   "C_BZ=:v6,C_Stop=:v7,C_Type=:v8,C_ZT='',C_Birthday='',CarNO='',xszk=:v9,C_Personnel_Name=:v10,"
                                   "mr=:v11,mrsj=:v12 where C_ID=:v0"),
                    {code, name, shortName, nn(r.linkman), nn(r.tel), nn(r.address), nn(r.remark), int(r.stopped), nn(r.type),
                     discount.toVariant(), nn(r.salesman), int(r.isDefault), r.priceLevel});
    else
        DMx::ExeSQL(QStringLiteral("update ProvideBasic set Provide_Name=:v1,Provide_NameShort=:v2,Provide_Linkman=:v3,"
                                   "Provide_Tel=:v4,Provide_Address=:v5,Provide_BZ=:v6,Provide_Stop=:v7,mr=:v8 where Provide_id=:v0"),
                    {code, name, shortName, nn(r.linkman), nn(r.tel), nn(r.address), nn(r.remark), int(r.stopped),
                     int(r.isDefault)});
    if (opening) {
        DMx::ExeSQL(QStringLiteral("update %1 set %2=:v1,%3=:v1 where %4=:v0").arg(table, s.balanceColumn, s.openingColumn, idCol),
                    {code, r.opening.toVariant()});
        if (!UpdateOpeningHead(code, r.opening)) WriteOpeningHead(code, name, r.opening);
    }
    if (name != oldName.trimmed()) RenameCascade(code, name);
    return code;
}

void PartnerStore::CheckDeletable(const QString &code) const
{
    const DocumentSide &s = m_side;
    // Stock movements of either side that carry the code.
    bool used = count(QStringLiteral("select count(*) from StockChange where DW_ID=:v0 and DW_ID<>''"), {code}) > 0;
    // A customer's money history: any head but its opening head, any receipt row.
    if (!used && isCustomer())
        used = count(QStringLiteral("select (exists(select 1 from PJ_CK where C_id=:v0 and not (%1))"
                                    " or exists(select 1 from KhFk where C_id=:v0))::int")
                         .arg(openingHeadWhere(s)),
                     {code})
               > 0;
    if (used) throw Refusal(inUseText());
}

void PartnerStore::Delete(const QString &code) const
{
    const DocumentSide &s = m_side;
    TransactionGuard tx(RmoHelper());
    AdminSql::LockKind(lockKey());
    CheckDeletable(code);
    DMx::ExeSQL(QStringLiteral("delete from %1 where %2=:v0").arg(s.partnerTable, s.partnerTableId), {code});
    // A supplier's heads stay (its code is never handed out again); a customer has
    // only its opening head left here, which goes with it.
    if (isCustomer()) DMx::ExeSQL(QStringLiteral("delete from PJ_CK where %1").arg(openingHeadWhere(s)), {code});
    tx.commit();
}

DMx::KeptRead PartnerStore::FindRead(const QString &code) const
{
    return {selectRows(m_side) + QStringLiteral(" and p.%1=:v0").arg(m_side.partnerTableId), {code}};
}

std::optional<PartnerRow> PartnerStore::Find(const QString &code, const QString &conn) const
{
    // read whenever a form picks or re-reads its partner: kept prepared
    const DMx::KeptRead r = FindRead(code);
    TMyADOQuery &q = DMx::OpenKept(r.sql, r.params, conn);
    if (q.IsEmpty()) return std::nullopt;
    return readRow(q, m_side);
}

std::optional<PartnerRow> PartnerStore::Find(const DMx::KeptRows &rows) const
{
    if (rows.IsEmpty()) return std::nullopt;
    return readRow(rows, m_side);
}

QString PartnerStore::DefaultCode() const
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select %1 from %2 where mr<>0 order by %1 limit 1").arg(m_side.partnerTableId, m_side.partnerTable));
    return q.Eof() ? QString() : q.Fields(0).AsString();
}

void PartnerStore::open(TMyADOQuery &q, const QString &text, bool withStopped, const QStringList &types, const QVariant &after,
                        int limit, bool carNumber) const
{
    const DocumentSide &s = m_side;
    QString sql = selectRows(s);
    QVariantList params;
    if (!withStopped) sql += QStringLiteral(" and coalesce(p.%1,0)=0").arg(s.partnerStopColumn);
    if (!text.isEmpty()) {
        sql += QStringLiteral(" and (p.%1 ilike :v0 or p.%2 ilike :v0 or p.%3 ilike :v0 or p.%4 ilike :v0%5)")
                   .arg(s.partnerTableId, s.partnerTableName, s.partnerShortColumn, s.partnerTelColumn,
                        carNumber && isCustomer() ? QStringLiteral(" or p.CarNO ilike :v0") : QString());
        params << DMx::ContainsPattern(text);
        // two characters or more: first the partners whose search text holds every
        // two-character piece of it (the index of ix_partners), then the tests above
        if (text.size() >= 2) {
            sql += QStringLiteral(" and kv_Bigrams(kv_PartnerText(p.%1, p.%2, p.%3, p.%4, %5)) @> kv_Bigrams(:v%6)")
                       .arg(s.partnerTableId, s.partnerTableName, s.partnerShortColumn, s.partnerTelColumn,
                            isCustomer() ? QStringLiteral("p.CarNO") : QStringLiteral("null"))
                       .arg(params.size());
            params << text;
        }
    }
    if (!types.isEmpty() && isCustomer()) {
        sql += QStringLiteral(" and p.C_Type = any(:v%1::text[])").arg(params.size());
        params << DMx::TextArray(types);
    }
    if (!after.isNull()) {
        sql += QStringLiteral(" and p.%1 > :v%2").arg(s.partnerTableId).arg(params.size());
        params << after.toString();
    }
    sql += QStringLiteral(" order by p.%1").arg(s.partnerTableId);
    if (limit > 0) sql += QStringLiteral(" limit %1").arg(limit);
    DMx::OpenSQL(q, sql, params);
}

void PartnerStore::OpenPage(TMyADOQuery &q, const QString &text, bool withStopped, const QStringList &types, const QVariant &after,
                            int limit, bool carNumber) const
{
    open(q, text, withStopped, types, after, limit, carNumber);
}

QList<PartnerRow> PartnerStore::Search(const QString &text, bool withStopped, const QStringList &types) const
{
    TMyADOQuery q;
    open(q, text, withStopped, types, QVariant(), 0);
    QList<PartnerRow> rows;
    rows.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next()) rows << readRow(q, m_side);
    return rows;
}
