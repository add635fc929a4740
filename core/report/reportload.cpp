#include "core/report/reportload.h"
#include "core/report/reportxml.h"
#include "core/korvexhome.h"
#include "core/myadoquery.h"
#include <QFile>
#include <QFileInfo>

namespace Report {

QString templateFileName(const QString &name)
{
    QString base = QFileInfo(name.trimmed()).fileName();
    const int dot = int(base.lastIndexOf(u'.'));
    if (dot > 0) base.truncate(dot);
    return base + QStringLiteral(".xml");
}

QString templatePath(const QString &name)
{
    const QString file = templateFileName(name);
    for (const QString &dir : {KorvexHome::filePath(QStringLiteral("report")), KorvexHome::programDir() + QStringLiteral("/report")}) {
        const QString p = dir + u'/' + file;
        if (QFileInfo(p).isFile()) return p;
    }
    return {};
}

bool LoadReport(const QString &name, Template *out, QString *error)
{
    const QString path = templatePath(name);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("找不到报表文件：%1").arg(KorvexHome::filePath(QStringLiteral("report/") + templateFileName(name)));
        return false;
    }
    return loadTemplate(path, out, error);
}

CompanyInfo ReadCompany()
{
    CompanyInfo c;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Company"));
    q.OpenQuery();
    if (q.IsEmpty()) return c;
    auto f = [&](const char *n) { return q.HasField(QLatin1String(n)) ? q.FieldByName(QLatin1String(n)).AsString() : QString(); };
    c.name = f("C_Name");
    c.address = f("C_Address");
    c.postalCode = f("C_PostalCode");
    c.tel = f("C_Tel");
    c.fax = f("C_Fax");
    c.net = f("C_Net");
    if (q.HasField(QStringLiteral("C_Image"))) {
        const QByteArray bytes = q.FieldByName(QStringLiteral("C_Image")).Value().toByteArray();
        if (!bytes.isEmpty()) c.logo.loadFromData(bytes);
    }
    return c;
}

void setCompanyBlock(ReportData &data, const CompanyInfo &c)
{
    data.setVariable(QStringLiteral("单位名称"), c.name);
    data.setVariable(QStringLiteral("单位地址"), c.address);
    data.setVariable(QStringLiteral("邮政编码"), c.postalCode);
    data.setVariable(QStringLiteral("单位联系电话"), c.tel);
    data.setVariable(QStringLiteral("传真号码"), c.fax);
    data.setVariable(QStringLiteral("网址"), c.net);
    if (c.logo.isNull()) data.pictures.remove(QStringLiteral("Picture1"));
    else data.pictures.insert(QStringLiteral("Picture1"), c.logo);
}
}
