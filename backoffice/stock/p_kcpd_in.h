#pragma once
// "导入商品" (TF_KcPd_in): count lines from a workbook, into the open sheet (its
// warehouse fixed) or a new one of the chosen warehouse. Each row in its own
// transaction; the log names the row and the reason of a failure.
#include "backoffice/masterdata/sheetimportdialog.h"
#include "backoffice/stock/engine/stockcount.h"

class QComboBox;

class TF_KcPd_in : public TKvSheetImportDialog {
    Q_OBJECT
public:
    // `open`: the sheet the count form shows (number empty: none).
    TF_KcPd_in(const StockCount::Sheet &open, QWidget *parent = nullptr);
    QComboBox *AdvComboBox1; // 选择盘点仓库
    // The sheet the lines went into (a new one when none was open).
    StockCount::Sheet Sheet;
    bool Imported = false;

protected:
    bool CheckImport() override;
    SheetImport::Outcome RunImport(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                                   const SheetImport::ProgressFn &progress) override;
};
