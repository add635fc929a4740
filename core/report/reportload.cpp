#include "core/report/reportload.h"
#include "core/admin/company.h"
#include "core/report/reportxml.h"
#include "core/base/korvexhome.h"
#include "core/db/myadoquery.h"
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
    for (const QString &dir : {KorvexHome::filePath(QStringLiteral("report")), KorvexHome::resourceDir() + QStringLiteral("/report")}) {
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
    const Company::Data d = Company::Load();
    CompanyInfo c{d.name, d.address, d.postalCode, d.tel, d.fax, d.net, QImage()};
    if (!d.logo.isEmpty()) c.logo.loadFromData(d.logo);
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
