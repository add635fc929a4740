#pragma once
// "导入期初商品数量" (TF_Qcjz_in): openings from a workbook into the chosen warehouse,
// each row by the single entry's rules in its own transaction.
#include "backoffice/masterdata/sheetimportdialog.h"

class QComboBox;

class TF_Qcjz_in : public TKvSheetImportDialog {
    Q_OBJECT
public:
    TF_Qcjz_in(const QString &warehouse, QWidget *parent = nullptr);
    QComboBox *AdvComboBox1; // 选择导入仓库

protected:
    bool CheckImport() override;
    SheetImport::Outcome RunImport(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                                   const SheetImport::ProgressFn &progress) override;
};
