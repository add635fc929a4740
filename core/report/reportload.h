#pragma once
// Finding document templates and filling the company block every document shares.
#include "core/report/reportdata.h"
#include "core/report/reportmodel.h"

namespace Report {
// The template file for `name` ("xsd", "xsd.rmf" or "xsd.xml" all mean report/xsd.xml):
// the data folder's report/ first, then the report/ beside the program. Empty when
// neither holds it.
QString templatePath(const QString &name);
// The file name a template name stands for ("xsd.xml").
QString templateFileName(const QString &name);
// Loads a template by name. A missing or unreadable file gives false and an error
// text naming the file ("找不到报表文件：.../report/xsd.xml").
bool LoadReport(const QString &name, Template *out, QString *error);

struct CompanyInfo {
    QString name, address, postalCode, tel, fax, net;
    QImage logo;
};
// The company row of the current account set (empty when there is none).
CompanyInfo ReadCompany();
// The company variables 单位名称 … 网址 and the logo in the picture slot Picture1
// (no logo leaves the slot empty).
void setCompanyBlock(ReportData &data, const CompanyInfo &c);
}
