#include "core/admin/sysparams.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include <QTime>

namespace {
bool flag(const TMyADOQuery &q, const char *name)
{
    const QString n = QLatin1String(name);
    return !q.IsEmpty() && q.HasField(n) && q.FieldByName(n).AsBoolean();
}
int number(const TMyADOQuery &q, const char *name)
{
    const QString n = QLatin1String(name);
    return !q.IsEmpty() && q.HasField(n) ? q.FieldByName(n).AsInteger() : 0;
}
QString text(const TMyADOQuery &q, const char *name)
{
    const QString n = QLatin1String(name);
    return !q.IsEmpty() && q.HasField(n) ? q.FieldByName(n).AsString() : QString();
}
}

namespace SysParams {
void LoadSysSetup()
{
    using namespace Globals;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Sys_Setup"));
    q.OpenQuery();
    q.First();
    SysPurchasePrice_TS = !q.IsEmpty() && q.HasField(QStringLiteral("PurchasePrice_TS"))
                              ? q.FieldByName(QStringLiteral("PurchasePrice_TS")).AsCurrency()
                              : Currency();
    SysP_MinimumPrice_TS = flag(q, "P_MinimumPrice_TS");
    SysFkc = flag(q, "Fkc");
    SysCK_TS = flag(q, "CK_TS");
    SysSMS_Tx = flag(q, "SMS_Tx");
    SysSet_xscb = flag(q, "set_xscb");
    SysSPid = flag(q, "SPid") ? 5 : 0;
    // a column not set yet keeps the design default of two decimals
    SysHtxsw = !q.IsEmpty() && q.HasField(QStringLiteral("htxsw")) && !q.FieldByName(QStringLiteral("htxsw")).IsNull()
                   ? number(q, "htxsw")
                   : 2;
    SysMemberID = flag(q, "MemberID");
    SysTm_lx = number(q, "Tm_lx");

    // The card readers read their settings from the file, not from the database.
    IniFile ini = IniFile::inHome(QStringLiteral("Sys_Setup.ini"));
    ini.WriteBool(QStringLiteral("IC"), QStringLiteral("ICzt"), flag(q, "IC"));
    ini.WriteInteger(QStringLiteral("IC"), QStringLiteral("IClx"), number(q, "IC_LX"));
    ini.WriteInteger(QStringLiteral("IC"), QStringLiteral("ICdk"), number(q, "IC_DK"));
    ini.WriteString(QStringLiteral("IC"), QStringLiteral("ICPWD"), text(q, "IC_MM"));
    q.CloseQuery();
}

void SetSmsConfirm(bool on)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update Sys_Setup set SMS_TX=:v0"));
    q.setParams(int(on));
    q.ExecQuery();
    Globals::SysSMS_Tx = on;
}

void LoadCompany()
{
    using namespace Globals;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Company"));
    q.OpenQuery();
    q.First();
    CompanyName = text(q, "C_Name");
    CompanyAddress = text(q, "C_Address");
    CompanyPostalCode = text(q, "C_PostalCode");
    CompanyFax = text(q, "C_Fax");
    CompanyTel = text(q, "C_Tel");
    CompanyNet = text(q, "C_Net");
    CompanyLogoStream.clear();
    if (!q.IsEmpty() && q.HasField(QStringLiteral("C_Image"))) {
        TField f = q.FieldByName(QStringLiteral("C_Image"));
        if (!f.IsNull()) CompanyLogoStream = f.Value().toByteArray();
    }
    q.CloseQuery();
}

int moneyDecimals() { return qBound(0, Globals::SysHtxsw, 4); }

void SaveCardReader(bool on, int kind, int port, const QString &storedPassword)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update Sys_Setup set IC=:v0,IC_LX=:v1,IC_DK=:v2,IC_MM=:v3"));
    q.setParams(on ? 1 : 0, kind, port, storedPassword);
    q.ExecQuery();
}

void SaveDailyClosing(int mode, const QTime &at)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update Sys_Setup set rj=:v0, rj_date=:v1"));
    q.setParams(mode, at.toString(QStringLiteral("HH:mm:ss")));
    q.ExecQuery();
}
}
