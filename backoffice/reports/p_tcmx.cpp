#include "backoffice/reports/p_tcmx.h"
#include "backoffice/reports/engine/salelines.h"
#include "backoffice/reports/reportparts.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include <QLabel>

TF_tcmx::TF_tcmx(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_tcmx"));
    setCaption(QStringLiteral("员工提成明细"));
    Label4 = new QLabel;
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setMinimumWidth(80);
    addFilter(QStringLiteral("员工姓名："), Label4, false);
    setDocumentCommand(false);
    grid()->setColumns(ReportParts::commissionLineColumns());
    grid()->setFrozenColumns(2);
    grid()->setFilterRowVisible(true);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
}

void TF_tcmx::setEmployee(const QString &name) { Label4->setText(name); }
QString TF_tcmx::employee() const { return Label4->text(); }
QString TF_tcmx::printTitle() const { return u'(' + employee() + QStringLiteral(")提成明细"); }

void TF_tcmx::Query()
{
    TMyADOQuery q;
    SaleLines::OpenCommissionLines(q, employee(), dateFrom(), dateTo());
    grid()->model()->load(q);
}

KORVEX_REGISTER_FORM(TF_tcmx)
