#include "backoffice/masterdata/p_inputcustomer.h"
#include "backoffice/masterdata/engine/customerimport.h"
#include "core/formkit/functionregistry.h"

TF_InputCustomer::TF_InputCustomer(QWidget *parent)
    : TKvSheetImportDialog(QStringLiteral("导入客户信息"), CustomerImport::Captions(), CustomerImport::Code, parent)
{
    setObjectName(QStringLiteral("F_InputCustomer"));
    codeMissingText = CustomerImport::NoCodeText;
}

SheetImport::Outcome TF_InputCustomer::RunImport(const SheetData &sheet, const QList<int> &mapping,
                                                 const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress)
{
    return CustomerImport::Run(sheet, mapping, log, progress);
}

KORVEX_REGISTER_FORM(TF_InputCustomer)
