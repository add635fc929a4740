#pragma once
// "导入商品信息": goods from a workbook, with opening stock in the chosen warehouse.
#include "backoffice/masterdata/sheetimportdialog.h"

class QComboBox;
class QLabel;

class TF_M_Input_new : public TKvSheetImportDialog {
    Q_OBJECT
public:
    explicit TF_M_Input_new(QWidget *parent = nullptr);
    QComboBox *wareBox() const { return ComboBox1; }

protected:
    bool CheckImport() override;
    SheetImport::Outcome RunImport(const SheetData &sheet, const QList<int> &mapping, const SheetImport::LogFn &log,
                                   const SheetImport::ProgressFn &progress) override;
    void BindingChanged(int field) override;

private:
    QLabel *Label3 = nullptr;
    QComboBox *ComboBox1 = nullptr;
};
