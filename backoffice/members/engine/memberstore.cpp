#include "backoffice/members/engine/memberstore.h"
#include "backoffice/masterdata/engine/pinyin.h"
#include "core/admin/passwords.h"
#include "core/admin/uselog.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/serverrefusal.h"

namespace Members {

namespace {
const QString kIdTaken = QStringLiteral("该会员编号已经存在，请重新输入！");
const QString kTypeTaken = QStringLiteral("该会员类型已经存在，请重新输入！");
// A deposit row of the stored-value journal, as an adding and a top-up write it.
const char *kDepositInsert = "insert into M_Money(M_ID,M_DataTime,M_M_Money,M_Yh_Money,U_Name,M_M_bz,Settlement,Chain_ID)";

// A statement of the store prepared once, at its first use.
TMyADOQuery &prepared(std::shared_ptr<TMyADOQuery> &q, const QString &conn, const QString &sql)
{
    if (!q) {
        q = std::make_shared<TMyADOQuery>(conn);
        q->SQL.Add(sql);
    }
    return *q;
}

// One operation's transaction; an operation called inside a transaction the caller
// holds (a row of an import) joins it and leaves the commit to the caller.
class Scope {
public:
    explicit Scope(TRmoHelper &h) : m_h(h), m_own(!h.InTransaction())
    {
        if (m_own) m_h.BeginTrans();
    }
    ~Scope()
    {
        if (m_own && !m_done) {
            try {
                m_h.RollbackTrans();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        if (m_own) m_h.CommitTrans();
        m_done = true;
    }
private:
    TRmoHelper &m_h;
    bool m_own;
    bool m_done = false;
};

QString nn(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }
QString minuteNow() { return DateText::now().left(16); }

// The bigram pre-filter and the contained-in test over the member's search text;
// `columns` names the columns the text is looked for in, and the pre-filter reads the
// two-character pieces of just those columns: the list's search (number, name, short
// name, phone) and the journals' (number, name, short name) each have their index in
// ix_members.sql, so a number typed into a journal is not narrowed by every phone
// number that holds its pieces.
QString searchCondition(const QString &alias, const QStringList &columns, int param)
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    QStringList text, tests;
    for (const QString &c : columns) {
        text << QStringLiteral("coalesce(%1%2,'')").arg(a, c);
        tests << QStringLiteral("%1%2 ilike :v%3").arg(a, c).arg(param);
    }
    return QStringLiteral("(kv_Bigrams(%1) @> kv_Bigrams(:v%2) and (%3))")
        .arg(text.join(QLatin1String("||chr(1)||")))
        .arg(param + 1)
        .arg(tests.join(QLatin1String(" or ")));
}
}

Store::Store(const QString &connectionName)
    : m_conn(connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName), m_own(m_conn)
{
}

TRmoHelper &Store::tx() { return m_conn == DbConnection::mainConnectionName() ? RmoHelper() : m_own; }

void Store::log(const QString &content)
{
    if (m_conn == DbConnection::mainConnectionName()) {
        DmServices::WriteUseLog(content);
        return;
    }
    TMyADOQuery q(m_conn);
    q.SQL.Add(QStringLiteral("insert into UseLog(Date_Time,U_Name,Content) values(:v0,:v1,:v2)"));
    q.setParams(DateText::now(), Globals::CurrentUserName, content);
    tx().TryExec(q);
}

QString Store::NextMemberId()
{
    TMyADOQuery q(m_conn);
    try {
        // a number that is not a whole number makes the cast fail: no proposal
        q.SQL.Add(QStringLiteral("select coalesce(max(cast(M_ID as numeric)), 0) + 1 from Member"));
        q.OpenQuery();
    } catch (const DbError &) {
        return {};
    }
    const QString n = q.Fields(0).AsString();
    if (n.contains(u'.') || n.contains(u'e', Qt::CaseInsensitive)) return {};
    return n.size() < 5 ? n.rightJustified(5, u'0') : n;
}

bool Store::HasBusiness(const QString &id)
{
    TMyADOQuery q(m_conn);
    // (`DW_ID<>''`: the journal's partner index holds only rows that name one)
    DMx::OpenSQL(q, QStringLiteral("select exists(select 1 from StockChange where DW_ID=:v0 and DW_ID<>'')"), {id});
    return q.Fields(0).AsBoolean();
}

void Store::Add(const Record &m, const std::optional<Deposit> &deposit, bool pointsRow, const QString &depositRemark,
                const QString &pointsRemark)
{
    const QString id = m.id.trimmed();
    const QString pass = m.passChange == Record::Pass::Set ? Passwords::MakeRecord(m.password.trimmed()) : QString();
    const QString now = DateText::now();
    Scope guard(tx());
    // The member, its deposit and its points row in one statement (an import writes one
    // row after another), prepared once per store; no row when the number is taken.
    TMyADOQuery &q = prepared(m_add, m_conn, QStringLiteral(
        "with m as (insert into Member(M_ID,M_Name,M_NameShort,M_Type,M_Integral,M_Money,M_Consume,M_Pass,Add_RQ,M_State,"
        "End_Data,M_Sex,BirState,M_Birthday,M_Tel,M_Credentials,M_Address,M_Bz,U_Name,zdsj,Chain_ID)"
        " select :v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7,:v8,:v9,:v10,:v11,:v12,:v13,:v14,:v15,:v16,:v17,:v18,:v19,:v20"
        " where not exists(select 1 from Member where upper(trim(M_ID))=upper(cast(:v0 as varchar))) returning M_ID),"
        " d as (%1 select m.M_ID,:v21,:v22,:v23,:v18,:v24,:v25,:v20 from m where cast(:v26 as int)=1),"
        " i as (insert into M_Integral(M_id,Date_Time,Integral,U_Name,Integral_bz)"
        " select m.M_ID,:v27,:v4,:v18,:v28 from m where cast(:v29 as int)=1)"
        " select count(*) from m").arg(QLatin1String(kDepositInsert)));
    const Currency received = deposit ? deposit->received : Currency();
    q.setParams(id, nn(m.name), Pinyin::PinyinCode(m.name), nn(m.type), m.points, m.money, m.consume, nn(pass), nn(m.joined),
                m.state, nn(m.expiry), nn(m.sex), m.birthCalendar, nn(m.birthday), nn(m.tel), nn(m.credentials),
                nn(m.address), nn(m.remark), Globals::CurrentUserName, int(m.autoUpgrade), nn(Globals::CurrentChainId),
                now, received.toVariant(), (m.money - received).toVariant(), depositRemark,
                deposit ? deposit->settlement : QString(), int(deposit.has_value()), now.left(16), pointsRemark,
                int(pointsRow));
    int added = 0;
    try {
        q.OpenQuery();
        added = q.Fields(0).AsInteger();
        q.CloseQuery();
    } catch (const DbError &e) {
        // another workstation saved the same number a moment earlier
        ServerRefusal::rethrow(e, {.taken = Refusal(kIdTaken, QStringLiteral("AdvEdit1"))});
    }
    if (added == 0) throw Refusal(kIdTaken, QStringLiteral("AdvEdit1"));
    guard.commit();
}

void Store::Edit(const Record &m, bool countersEditable, int shownPoints, Currency shownConsume)
{
    const QString pass = m.passChange == Record::Pass::Set ? Passwords::MakeRecord(m.password.trimmed()) : QString();
    Scope guard(tx());
    TMyADOQuery q(m_conn);
    q.SQL.Add(QStringLiteral("update Member set M_Name=:v1,M_NameShort=:v2,M_Type=:v3,Add_RQ=:v4,M_State=:v5,End_Data=:v6,"
                             "M_Sex=:v7,BirState=:v8,M_Birthday=:v9,M_Tel=:v10,M_Credentials=:v11,M_Address=:v12,M_Bz=:v13,"
                             "U_Name=:v14,zdsj=:v15,"
                             "M_Pass=case when cast(:v16 as int)=1 then :v17 else M_Pass end,"
                             "M_Integral=coalesce(M_Integral,0)+:v18,M_Consume=coalesce(M_Consume,0)+:v19"));
    q.SQL.Add(QStringLiteral("where M_ID=:v0"));
    const int dPoints = countersEditable ? m.points - shownPoints : 0;
    const Currency dConsume = countersEditable ? m.consume - shownConsume : Currency();
    const QVariantList values{m.id, nn(m.name), Pinyin::PinyinCode(m.name), nn(m.type), nn(m.joined), m.state, nn(m.expiry),
                              nn(m.sex), m.birthCalendar, nn(m.birthday), nn(m.tel), nn(m.credentials), nn(m.address),
                              nn(m.remark), Globals::CurrentUserName, int(m.autoUpgrade),
                              int(m.passChange != Record::Pass::Keep), nn(pass), dPoints, dConsume.toVariant()};
    if (DMx::ExeSQL(q.SQL.Text(), values, m_conn) == 0) throw Refusal(GoneText);
    if (dPoints != 0)
        DMx::ExeSQL(QStringLiteral("insert into M_Integral(M_id,Date_Time,Integral,U_Name,Integral_bz) values(:v0,:v1,:v2,:v3,:v4)"),
                    {m.id, minuteNow(), dPoints, Globals::CurrentUserName, QStringLiteral("修改会员积分")}, m_conn);
    guard.commit();
}

namespace {
// What keeps a member from being deleted; `lock` takes the member row for the delete.
QString deleteRefusal(const QString &id, const QString &conn, bool lock)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select exists(select 1 from Member where M_ID=:v0") +
                        (lock ? QStringLiteral(" for update") : QString()) +
                        QStringLiteral("), exists(select 1 from StockChange where DW_ID=:v0 and DW_ID<>''),"
                                       " exists(select 1 from M_Money where M_ID=:v0 and coalesce(M_M_Money,0)<>0)"),
                 {id});
    if (!q.Fields(0).AsBoolean()) return GoneText;
    if (q.Fields(1).AsBoolean()) return QStringLiteral("该会员已经发生过业务，不能删除！");
    if (q.Fields(2).AsBoolean()) return QStringLiteral("该会员已经有交费记录，不能删除！");
    return {};
}
}

QString Store::DeleteRefusal(const QString &id) { return deleteRefusal(id, m_conn, false); }

void Store::Delete(const QString &id)
{
    Scope guard(tx());
    // asked again under the lock: another workstation may have booked meanwhile
    if (const QString refusal = deleteRefusal(id, m_conn, true); !refusal.isEmpty()) throw Refusal(refusal);
    for (const char *sql : {"delete from M_Money where M_ID=:v0", "delete from M_Integral where M_id=:v0",
                            "delete from Member where M_ID=:v0"})
        DMx::ExeSQL(QString::fromLatin1(sql), {id}, m_conn);
    log(QStringLiteral("删除会员：") + id);
    guard.commit();
}

void Store::ChangeCard(const QString &oldId, const QString &newId, const QString &remark)
{
    const QString to = newId.trimmed();
    if (to.isEmpty()) throw Refusal(QStringLiteral("更换的新卡号不能为空！"), QStringLiteral("Edit1"));
    Scope guard(tx());
    TMyADOQuery q(m_conn);
    DMx::OpenSQL(q, QStringLiteral("select exists(select 1 from Member where upper(trim(M_ID))=upper(:v0))"), {to});
    if (q.Fields(0).AsBoolean()) throw Refusal(QStringLiteral("该会员卡号已经存在，请重新输入！"), QStringLiteral("Edit1"));
    try {
        if (DMx::ExeSQL(QStringLiteral("update Member set M_ID=:v1 where M_ID=:v0"), {oldId, to}, m_conn) == 0)
            throw Refusal(GoneText);
    } catch (const DbError &e) {
        ServerRefusal::rethrow(e, {.taken = Refusal(QStringLiteral("该会员卡号已经存在，请重新输入！"), QStringLiteral("Edit1"))});
    }
    // the journals follow the card: top-ups, points rows, and the counter's receipts
    // and their movement rows (a card's rows by the journal's partner index, which holds
    // only rows that name a partner)
    for (const char *sql : {"update M_Money set M_ID=:v1 where M_ID=:v0", "update M_Integral set M_id=:v1 where M_id=:v0",
                            "update StockChange set DW_ID=:v1 where DW_ID=:v0 and DW_ID<>'' and id like 'LS%'",
                            "update PJ_CK set C_id=:v1 where C_id=:v0 and id like 'LS%'"})
        DMx::ExeSQL(QString::fromLatin1(sql), {oldId, to}, m_conn);
    log(QStringLiteral("会员换卡：由卡号%1 换成%2 备注：%3").arg(oldId, to, remark));
    guard.commit();
}

Balance Store::TopUp(const QString &id, Currency received, Currency bonus, const QString &settlement, const QString &remark)
{
    Balance b;
    // The member's stored value and its deposit row in one statement, prepared once per
    // store: atomic on its own (inside the caller's transaction when one is open), so a
    // top-up is one round trip; no deposit row when the member is gone.
    TMyADOQuery &q = prepared(m_topUp, m_conn, QStringLiteral(
        "with m as (update Member set M_Money=coalesce(M_Money,0)+:v0 where M_ID=:v1 returning M_Money, M_Integral),"
        " d as (%1 select :v1,:v2,:v3,:v4,:v5,:v6,:v7,:v8 from m)"
        " select M_Money, M_Integral from m").arg(QLatin1String(kDepositInsert)));
    q.setParams((received + bonus).toVariant(), id, DateText::now(), received.toVariant(), bonus.toVariant(),
                Globals::CurrentUserName, nn(remark), settlement, nn(Globals::CurrentChainId));
    q.OpenQuery();
    const bool gone = q.IsEmpty();
    if (!gone) {
        b.money = q.Fields(0).AsCurrency();
        b.points = q.Fields(1).AsInteger();
    }
    q.CloseQuery();
    if (gone) throw Refusal(GoneText);
    return b;
}

void Store::AdjustPoints(const QString &id, int n, const QString &remark)
{
    if (n == 0) return;
    Scope guard(tx());
    TMyADOQuery q(m_conn);
    // the deduction is measured against the points under the row lock, not the
    // points the dialog showed
    DMx::OpenSQL(q, QStringLiteral("select coalesce(M_Integral,0) from Member where M_ID=:v0 for update"), {id});
    if (q.IsEmpty()) throw Refusal(GoneText);
    if (n < 0 && q.Fields(0).AsInteger() < -n)
        throw Refusal(QStringLiteral("会员积分小于要减少的积分，请重新输入！"), QStringLiteral("AdvEdit1"));
    q.CloseQuery();
    DMx::ExeSQL(QStringLiteral("update Member set M_Integral=coalesce(M_Integral,0)+:v1 where M_ID=:v0"), {id, n}, m_conn);
    DMx::ExeSQL(QStringLiteral("insert into M_Integral(M_id,Date_Time,Integral,U_Name,Integral_bz) values(:v0,:v1,:v2,:v3,:v4)"),
                {id, minuteNow(), n, Globals::CurrentUserName, nn(remark)}, m_conn);
    guard.commit();
}

void Store::ClearAll(bool points, bool consumption)
{
    if (!points && !consumption) return;
    Scope guard(tx());
    if (points) {
        // each member holding points gives them back through one journal row
        DMx::ExeSQL(QStringLiteral(
                        "with old as (select M_ID, M_Integral from Member where coalesce(M_Integral,0)<>0 for update),"
                        " j as (insert into M_Integral(M_id,Date_Time,Integral,U_Name,Integral_bz)"
                        " select M_ID, :v0, -M_Integral, :v1, :v2 from old)"
                        " update Member m set M_Integral=m.M_Integral-old.M_Integral from old where m.M_ID=old.M_ID"),
                    {minuteNow(), Globals::CurrentUserName, QStringLiteral("清除所有会员积分")}, m_conn);
        log(QStringLiteral("清除所有会员积分"));
    }
    if (consumption) {
        DMx::ExeSQL(QStringLiteral("update Member set M_Consume=0 where coalesce(M_Consume,0)<>0"), {}, m_conn);
        log(QStringLiteral("清除所有会员累计金额"));
    }
    guard.commit();
}

void Store::SaveType(const MemberType &t)
{
    const QString name = t.name.trimmed();
    if (name.isEmpty()) throw Refusal(QStringLiteral("会员类型不能为空！"), QStringLiteral("AdvEdit1"));
    Scope guard(tx());
    TMyADOQuery q(m_conn);
    // type names are keys of the members and the per-type discounts: never twice
    DMx::OpenSQL(q, QStringLiteral("select exists(select 1 from Member_Type where upper(trim(M_T_Name))=upper(:v0) and id<>:v1)"),
                 {name, t.id});
    if (q.Fields(0).AsBoolean()) throw Refusal(kTypeTaken, QStringLiteral("AdvEdit1"));
    q.CloseQuery();
    const QVariantList values{name, t.dzl.toVariant(), t.perPoint.toVariant(), t.from.toVariant(), t.to.toVariant(),
                              UpgradeText(t.from, t.to)};
    try {
        if (t.id == 0) {
            DMx::ExeSQL(QStringLiteral("insert into Member_Type(M_T_Name,Dzl,M_T_Jf,sx,xx,sjbz) values(:v0,:v1,:v2,:v3,:v4,:v5)"),
                        values, m_conn);
        } else {
            DMx::OpenSQL(q, QStringLiteral("select M_T_Name from Member_Type where id=:v0 for update"), {t.id});
            if (q.IsEmpty()) throw Refusal(QStringLiteral("该会员类型已经不存在！"));
            const QString old = q.Fields(0).AsString();
            DMx::ExeSQL(QStringLiteral("update Member_Type set M_T_Name=:v0,Dzl=:v1,M_T_Jf=:v2,sx=:v3,xx=:v4,sjbz=:v5 where id=:v6"),
                        QVariantList(values) << t.id, m_conn);
            if (old != name) {
                DMx::ExeSQL(QStringLiteral("update Member set M_Type=:v1 where M_Type=:v0"), {old, name}, m_conn);
                DMx::ExeSQL(QStringLiteral("update Member_dzl set hylx=:v1 where hylx=:v0"), {old, name}, m_conn);
            }
        }
    } catch (const DbError &e) {
        ServerRefusal::rethrow(e, {.taken = Refusal(kTypeTaken, QStringLiteral("AdvEdit1"))});
    }
    guard.commit();
}

void Store::DeleteType(int id)
{
    Scope guard(tx());
    TMyADOQuery q(m_conn);
    DMx::OpenSQL(q, QStringLiteral("select M_T_Name, exists(select 1 from Member m where m.M_Type=t.M_T_Name)"
                                   " from Member_Type t where id=:v0 for update"),
                 {id});
    if (q.IsEmpty()) throw Refusal(QStringLiteral("该会员类型已经不存在！"));
    if (q.Fields(1).AsBoolean()) throw Refusal(QStringLiteral("该类型已经有会员在使用，不能删除！"));
    const QString name = q.Fields(0).AsString();
    DMx::ExeSQL(QStringLiteral("delete from Member_dzl where hylx=:v0"), {name}, m_conn);
    DMx::ExeSQL(QStringLiteral("delete from Member_Type where id=:v0"), {id}, m_conn);
    guard.commit();
}

Scheme Store::LoadScheme()
{
    Scheme s;
    TMyADOQuery q(m_conn);
    DMx::OpenSQL(q, QStringLiteral("select jf_zt,jf_je,jf_jf,jf_Double_zt,rq1,rq2,rq3,jf_Double_sr,jf_Double_sl,jfxf,jf_tjsp"
                                   " from Member_JF limit 1"));
    if (q.IsEmpty()) return s;
    s.mode = q.Fields(0).AsInteger();
    s.amount = q.Fields(1).AsCurrency();
    s.points = q.Fields(2).AsCurrency();
    s.doubleMode = q.Fields(3).AsInteger();
    s.from = q.Fields(4).AsString();
    s.to = q.Fields(5).AsString();
    s.weekdays = q.Fields(6).AsString();
    s.birthday = q.Fields(7).AsInteger() != 0;
    s.multiplier = q.Fields(8).AsInteger();
    s.pointsPerYuan = q.Fields(9).AsCurrency();
    s.specialPriceExcluded = q.Fields(10).AsInteger() != 0;
    return s;
}

void Store::SaveEarning(int mode, Currency amount, Currency points, bool specialPriceExcluded)
{
    DMx::ExeSQL(QStringLiteral("update Member_JF set jf_zt=:v0,jf_je=:v1,jf_jf=:v2,jf_tjsp=:v3"),
                {mode, amount.toVariant(), points.toVariant(), int(specialPriceExcluded)}, m_conn);
}

void Store::SaveDoublePoints(int doubleMode, const QString &from, const QString &to, const QString &weekdays, bool birthday,
                             int multiplier)
{
    DMx::ExeSQL(QStringLiteral("update Member_JF set jf_Double_zt=:v0,rq1=:v1,rq2=:v2,rq3=:v3,jf_Double_sr=:v4,jf_Double_sl=:v5"),
                {doubleMode, from, to, weekdays, int(birthday), multiplier}, m_conn);
}

void Store::SavePointsPayment(Currency pointsPerYuan)
{
    DMx::ExeSQL(QStringLiteral("update Member_JF set jfxf=:v0"), {pointsPerYuan.toVariant()}, m_conn);
}

int Store::SetClassPoints(const QString &classCode, Currency amount, bool children)
{
    // whole amounts only: the fraction is dropped (2.5 -> 2), never rounded
    const int whole = int(amount.raw() / Currency::Scale);
    Scope guard(tx());
    DMx::ExeSQL(QStringLiteral("update Part_Class set jf=:v1 where Child_Num=:v0 or (cast(:v2 as int)=1 and Father_Num=:v0)"),
                {classCode, whole, int(children)}, m_conn);
    guard.commit();
    return whole;
}

void Store::SetSpecialGoods(const QString &goods, bool on, int points)
{
    DMx::ExeSQL(QStringLiteral("update PartBasic set p_jf_zt=:v1,p_jf=:v2 where P_ID=:v0"), {goods, int(on), on ? points : 0},
                m_conn);
}

QString Store::listWhere(const ListFilter &f)
{
    QString sql = QStringLiteral("from Member where M_ID>:v0");
    if (!f.text.trimmed().isEmpty())
        sql += QStringLiteral(" and ") + searchCondition({}, {QStringLiteral("M_ID"), QStringLiteral("M_Name"),
                                                         QStringLiteral("M_NameShort"), QStringLiteral("M_Tel")}, 1);
    if (!f.type.isEmpty()) sql += QStringLiteral(" and M_Type=:vt");
    if (!f.withDisabled) sql += QStringLiteral(" and M_State=0");
    if (f.withPhoneOnly) sql += QStringLiteral(" and coalesce(M_Tel,'')<>''");
    return sql;
}

void Store::bindList(TMyADOQuery &q, const ListFilter &f)
{
    const QString text = f.text.trimmed();
    if (!text.isEmpty()) {
        q.setParam(QStringLiteral("v1"), DMx::ContainsPattern(text));
        q.setParam(QStringLiteral("v2"), text);
    }
    if (!f.type.isEmpty()) q.setParam(QStringLiteral("vt"), f.type);
}

void Store::OpenListPage(TMyADOQuery &q, const ListFilter &f, const QVariant &after, int limit)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select M_ID,M_Name,M_Type,M_Integral,M_Money,M_Consume,M_State,Add_RQ,M_Sex,M_Birthday,End_Data,"
                             "M_Tel,M_Credentials,M_Address,M_Bz,BirState,M_NameShort,zdsj"));
    q.SQL.Add(listWhere(f));
    q.SQL.Add(QStringLiteral("order by M_ID limit :vl"));
    q.setParam(QStringLiteral("v0"), after.isNull() ? QStringLiteral("") : after.toString()); // '' sorts first: members without a number never list
    bindList(q, f);
    q.setParam(QStringLiteral("vl"), limit);
    q.OpenQuery();
}

QStringList Store::ListPhones(const ListFilter &f)
{
    TMyADOQuery q(m_conn);
    q.SQL.Add(QStringLiteral("select trim(coalesce(M_Tel,'')) ") + listWhere(f) + QStringLiteral(" order by M_ID"));
    q.setParam(QStringLiteral("v0"), QStringLiteral(""));
    bindList(q, f);
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

std::pair<QStringList, QStringList> Store::MatchingMembers(const QString &text)
{
    TMyADOQuery q(m_conn);
    DMx::OpenSQL(q, QStringLiteral("select M_ID, M_Name from Member b where ") +
                        searchCondition(QStringLiteral("b"), {QStringLiteral("M_ID"), QStringLiteral("M_Name"),
                                                              QStringLiteral("M_NameShort")}, 0),
                 {DMx::ContainsPattern(text), text});
    std::pair<QStringList, QStringList> out;
    for (; !q.Eof(); q.Next()) {
        out.first << q.Fields(0).AsString();
        out.second << q.Fields(1).AsString();
    }
    return out;
}

namespace {
// The members a journal shows: all of them, or (with a search text) the ones found
// beforehand, handed over as two arrays (:v2 numbers, :v3 names) so each part of the
// journal reads its rows by member number.
QString journalMembers(bool searched)
{
    return searched ? QStringLiteral("unnest(cast(:v2 as text[]), cast(:v3 as text[])) as m(M_ID, M_Name)")
                    : QStringLiteral("Member m");
}

void bindJournal(TMyADOQuery &q, const QDate &from, const QDate &to, const std::optional<std::pair<QStringList, QStringList>> &found)
{
    q.setParam(QStringLiteral("v0"), DateText::date(from));
    q.setParam(QStringLiteral("v1"), DateText::date(to));
    if (found) {
        q.setParam(QStringLiteral("v2"), DMx::TextArray(found->first));
        q.setParam(QStringLiteral("v3"), DMx::TextArray(found->second));
    }
    q.OpenQuery();
}
}

void Store::OpenMoneyJournal(TMyADOQuery &q, const QDate &from, const QDate &to, const QString &text)
{
    const QString t = text.trimmed();
    std::optional<std::pair<QStringList, QStringList>> found;
    if (!t.isEmpty()) found = MatchingMembers(t);
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select a.M_ID,m.M_Name,a.M_DataTime,a.M_M_Money,a.M_Yh_Money,"
                             "coalesce(a.M_M_Money,0)+coalesce(a.M_Yh_Money,0) as zje,a.Settlement,a.U_Name,a.M_M_bz"));
    q.SQL.Add(QStringLiteral("from M_Money a join %1 on m.M_ID=a.M_ID where left(a.M_DataTime,10) between :v0 and :v1")
                  .arg(journalMembers(found.has_value())));
    q.SQL.Add(QStringLiteral("order by a.M_DataTime"));
    bindJournal(q, from, to, found);
}

void Store::OpenPointsJournal(TMyADOQuery &q, const QDate &from, const QDate &to, const QString &text)
{
    const QString t = text.trimmed();
    std::optional<std::pair<QStringList, QStringList>> found;
    if (!t.isEmpty()) found = MatchingMembers(t);
    const QString members = journalMembers(found.has_value());
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select * from ("));
    q.SQL.Add(QStringLiteral("select i.M_id as M_ID,m.M_Name,i.Date_Time,i.Integral,i.U_Name,i.Integral_bz"
                             " from M_Integral i join %1 on m.M_ID=i.M_id where left(i.Date_Time,10) between :v0 and :v1")
                  .arg(members));
    q.SQL.Add(QStringLiteral("union all select p.C_id,m.M_Name,p.Date_Time,p.jf,p.U_Name,'销售积分'"
                             " from PJ_CK p join %1 on m.M_ID=p.C_id where p.jf<>0 and left(p.Date_Time,10) between :v0 and :v1")
                  .arg(members));
    q.SQL.Add(QStringLiteral("union all select p.C_id,m.M_Name,p.Date_Time,-p.XF_JF,p.U_Name,'积分消费扣除'"
                             " from PJ_CK p join %1 on m.M_ID=p.C_id where p.XF_JF<>0 and left(p.Date_Time,10) between :v0 and :v1")
                  .arg(members));
    q.SQL.Add(QStringLiteral(") j order by Date_Time"));
    bindJournal(q, from, to, found);
}

void Store::OpenGoodsPage(TMyADOQuery &q, const QString &text, bool withBarcode, const QStringList &classes,
                          const QVariant &after, int limit)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select p.P_ID,p.P_Name,p.P_Unit,c.NoteName as cx,p.P_Tm,p.P_RetailPrice,p.P_MinimumPrice,"
                             "p.P_Member_Price,p.p_jf_zt,p.p_jf from PartBasic p"
                             " left join Part_Class c on c.Child_Num=p.P_Specifications"));
    q.SQL.Add(QStringLiteral("where coalesce(p.P_StopUse,0)=0 and p.P_ID>:v0"));
    const QString t = text.trimmed();
    if (!t.isEmpty()) {
        QStringList cols{QStringLiteral("p.P_ID"), QStringLiteral("p.P_Name"), QStringLiteral("p.P_NameShort"),
                         QStringLiteral("p.P_Type"), QStringLiteral("p.P_Brand")};
        if (withBarcode) cols << QStringLiteral("p.P_Tm");
        QStringList tests;
        for (const QString &c : cols) tests << c + QStringLiteral(" ilike :vt");
        q.SQL.Add(QStringLiteral("and (") + tests.join(QLatin1String(" or ")) + u')');
    }
    if (!classes.isEmpty()) q.SQL.Add(QStringLiteral("and p.P_Specifications = any(cast(:vc as text[]))"));
    q.SQL.Add(QStringLiteral("order by p.P_ID limit :vl"));
    q.setParam(QStringLiteral("v0"), after.isNull() ? QStringLiteral("") : after.toString());
    if (!t.isEmpty()) q.setParam(QStringLiteral("vt"), DMx::ContainsPattern(t));
    if (!classes.isEmpty()) q.setParam(QStringLiteral("vc"), DMx::TextArray(classes));
    q.setParam(QStringLiteral("vl"), limit);
    q.OpenQuery();
}

QString UpgradeText(Currency from, Currency to)
{
    if (from.isZero() && to.isZero()) return QStringLiteral("无");
    return QStringLiteral("升级区间为：%1元至%2元").arg(from.format(2), to.format(2));
}

std::optional<QString> BirthdayText(int month, int day, int year)
{
    if (month == 0 && day == 0) return QString();
    if (!QDate(2000, month, day).isValid() || !QDate(year, month, day).isValid()) return std::nullopt;
    return QStringLiteral("%1-%2").arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
}

} // namespace Members
