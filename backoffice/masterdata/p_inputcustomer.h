#pragma once
// "导入客户信息": customers from a workbook, each with its opening receivable.
#include "backoffice/masterdata/sheetimportdialog.h"

class TF_InputCustomer : public TKvSheetImportDialog {
    Q_OBJECT
public:
    explicit TF_InputCustomer(QWidget *parent = nullptr);

protected:
    SheetImport::Outcome RunImport(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                                   const SheetImport::ProgressFn &progress) override;
};
