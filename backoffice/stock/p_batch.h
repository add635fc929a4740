#pragma once
// "商品批次查询" (TF_Batch): the first-in first-out batches (layers) of one goods item
// with what remains of each, exhausted ones included, by date. F2 exports, F3 prints,
// F4 (or a double click) shows the receipt behind a purchase or sales-return batch.
#include "core/formkit/kvform.h"

class QLabel;
class QMenu;
class QStatusBar;
class TKvGrid;

class TF_Batch : public TKvForm {
    Q_OBJECT
public:
    explicit TF_Batch(QWidget *parent = nullptr);
    QLabel *Label_Ware, *Label_ID, *Label_Name;
    TKvGrid *DBGridEh1;
    QMenu *PopupMenu1;
    QStatusBar *StatusBar1;
    // Fills the labels and reads the batches (warehouse "所有仓库": all).
    void open(const QString &warehouse, const QString &goods, const QString &name);

public slots:
    void ExportClick();   // F2
    void PrintClick();    // F3
    void DocumentClick(); // F4
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void FormClose() override;
};
