#pragma once
// "导入会员信息": members from a workbook, each row with its opening stored value and
// points, each in its own transaction.
#include "backoffice/masterdata/sheetimportdialog.h"

class TF_M_InputMerber_New : public TKvSheetImportDialog {
    Q_OBJECT
public:
    explicit TF_M_InputMerber_New(QWidget *parent = nullptr);
protected:
    SheetImport::Outcome RunImport(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                                   const SheetImport::ProgressFn &progress) override;
};
