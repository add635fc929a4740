#include "core/admin/company.h"
#include "core/db/adminsql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/admin/sysparams.h"

namespace Company {
Data Load()
{
    Data d;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Company"));
    q.OpenQuery();
    if (q.IsEmpty()) return d;
    d.name = q.FieldByName(QStringLiteral("C_Name")).AsString();
    d.address = q.FieldByName(QStringLiteral("C_Address")).AsString();
    d.postalCode = q.FieldByName(QStringLiteral("C_PostalCode")).AsString();
    d.tel = q.FieldByName(QStringLiteral("C_Tel")).AsString();
    d.fax = q.FieldByName(QStringLiteral("C_Fax")).AsString();
    d.net = q.FieldByName(QStringLiteral("C_Net")).AsString();
    const TField img = q.FieldByName(QStringLiteral("C_Image"));
    if (!img.IsNull()) d.logo = img.Value().toByteArray();
    return d;
}

void Save(const Data &d)
{
    TransactionGuard tx(RmoHelper());
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from Company"));
    q.ExecQuery();
    TMyADOQuery ins;
    ins.SQL.Add(QStringLiteral("insert into Company(C_Name,C_Address,C_PostalCode,C_Fax,C_Tel,C_Net,C_Image)"));
    ins.SQL.Add(QStringLiteral("values(:C_Name,:C_Address,:C_PostalCode,:C_Fax,:C_Tel,:C_Net,:C_Image)"));
    using AdminSql::nn;
    ins.setParam(QStringLiteral("C_Name"), nn(d.name));
    ins.setParam(QStringLiteral("C_Address"), nn(d.address));
    ins.setParam(QStringLiteral("C_PostalCode"), nn(d.postalCode));
    ins.setParam(QStringLiteral("C_Fax"), nn(d.fax));
    ins.setParam(QStringLiteral("C_Tel"), nn(d.tel));
    ins.setParam(QStringLiteral("C_Net"), nn(d.net));
    ins.setParam(QStringLiteral("C_Image"), d.logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(d.logo));
    ins.ExecQuery();
    tx.commit();

    Globals::CompanyName = d.name;
    Globals::CompanyAddress = d.address;
    Globals::CompanyPostalCode = d.postalCode;
    Globals::CompanyTel = d.tel;
    Globals::CompanyFax = d.fax;
    Globals::CompanyNet = d.net;
    Globals::CompanyLogoStream = d.logo;
}
}

namespace SystemParameters {
Data Load()
{
    Data d;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Sys_Setup"));
    q.OpenQuery();
    if (q.IsEmpty()) return d;
    auto flag = [&](const char *n) {
        const QString f = QLatin1String(n);
        return q.HasField(f) && q.FieldByName(f).AsBoolean();
    };
    auto number = [&](const char *n) {
        const QString f = QLatin1String(n);
        return q.HasField(f) ? q.FieldByName(f).AsInteger() : 0;
    };
    d.purchasePriceTs = q.FieldByName(QStringLiteral("PurchasePrice_TS")).AsCurrency();
    d.minimumPriceTs = flag("P_MinimumPrice_TS");
    d.fkc = flag("Fkc");
    d.ckTs = flag("CK_TS");
    d.selectMh = flag("SelectMH");
    d.posWs = number("POSws");
    d.posWsZt = flag("POSws_zt");
    d.spid = flag("SPid");
    d.memberId = flag("MemberID");
    d.smsTx = flag("SMS_TX");
    d.htxsw = number("htxsw");
    d.setXscb = flag("set_xscb");
    return d;
}

int ParseDecimals(const QString &text)
{
    const std::optional<Currency> v = Currency::parse(QStringView(text.trimmed()));
    if (!v) return -1;
    const int64_t whole = v->raw() / Currency::Scale; // the whole-number part, towards zero
    if (whole < -1000 || whole > 1000) return -1;
    return int(whole);
}

void Save(const Data &d)
{
    if (d.htxsw < 0 || d.htxsw > MaxDecimals)
        throw Refusal(QStringLiteral("金额保留的小数位数必须在0到4之间！"), QStringLiteral("AdvEdit1"));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update Sys_Setup set CarID=:v0,PurchasePrice_TS=:v1,P_MinimumPrice_TS=:v2,Fkc=:v3"
                             ",CK_TS=:v4,SelectMH=:v5,POSws=:v6,SPid=:v7,SPidws=:v8,MemberID=:V9,SMS_TX=:v10,POSws_zt=:v11"
                             ",htxsw=:v12,set_xscb=:v13"));
    q.setParams(AdminSql::nn({}), d.purchasePriceTs, int(d.minimumPriceTs), int(d.fkc), int(d.ckTs), int(d.selectMh), d.posWs,
                int(d.spid), 5, int(d.memberId), int(d.smsTx), int(d.posWsZt), d.htxsw, int(d.setXscb));
    q.ExecQuery();

    using namespace Globals;
    SysPurchasePrice_TS = d.purchasePriceTs;
    SysP_MinimumPrice_TS = d.minimumPriceTs;
    SysFkc = d.fkc;
    SysCK_TS = d.ckTs;
    SysSPid = d.spid ? 5 : 0;
    SysMemberID = d.memberId;
    SysSMS_Tx = d.smsTx;
    SysHtxsw = d.htxsw;
    SysSet_xscb = d.setXscb;
}
}
