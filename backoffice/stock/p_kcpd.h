#pragma once
// "库存盘点" (TF_KcPd): the count sheet of one warehouse and the posted count lines.
//
// Page "商品盘点": the header (warehouse Label2, date Label4, number Label6, handler
// AdvComboBox2, scope AdvEdit12, note AdvEdit1), barcode entry in two Enter presses
// (AdvEdit2 then the quantity AdvEdit3; "覆盖" RadioButton1 / "累加" RadioButton2
// decide what a goods item counted again does) and the lines, of which only 盘点数量
// is typed into. Keys: F2 新建 (空盘点单 / 带商品盘点单), F3 打开, F4 导入商品, F5 添加商品,
// F6 保存, F7 修正库存 (right 5 of U_Kc), F8 作废, F9 打印, Esc 退出.
// Page "历史盘点单": posted lines by date, warehouse and operator; F2 导出, F3 打印.
//
// Closing with lines loaded asks whether to save (Yes / No / Cancel).
#include "backoffice/stock/engine/stockcount.h"
#include "core/formkit/kvform.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class DocLinesGrid;
class TDecimalEdit;
class TKvGrid;

class TF_KcPd : public TKvForm {
    Q_OBJECT
public:
    explicit TF_KcPd(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QLabel *Label2, *Label4, *Label6;
    QComboBox *AdvComboBox2;           // 经办人
    QLineEdit *AdvEdit12, *AdvEdit1;   // 盘点范围, 盘点说明
    QLineEdit *AdvEdit2;               // 条码
    TDecimalEdit *AdvEdit3;            // 数量
    QRadioButton *RadioButton1, *RadioButton2;
    TKvGrid *DBGridEh1;
    QMenu *NewMenu;                    // 空盘点单, 带商品盘点单
    QMenu *PopupMenu1;
    // history page
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QComboBox *AdvComboBox3, *AdvComboBox4; // warehouse, operator
    QPushButton *BitBtn1;                   // 查询
    TKvGrid *DBGridEh2;

    // The header as the engine takes it.
    StockCount::Sheet sheet() const;
    // Sets the header (the dialogs that start or open a sheet).
    void setHeader(const QString &warehouse, const QString &date, const QString &number, const QString &scope);
    void clearHeader();
    bool hasLines() const;

public slots:
    void OpenPDD();
    void NewEmptyClick();   // 空盘点单
    void NewFilledClick();  // 带商品盘点单
    void OpenClick();       // F3
    void ImportClick();     // F4
    void AddGoodsClick();   // F5
    void SaveClick();       // F6
    void PostClick();       // F7
    void VoidClick();       // F8
    void PrintClick();      // F9
    void ExportClick();
    void DeleteGoodsClick();
    void HistoryClick();    // 查询
    void AdvEdit2KeyPress();
    void AdvEdit3KeyPress();
    void FormKeyDown(QKeyEvent *e) override;

protected:
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    bool sheetOpen();
    bool readyToSave();
    StockCount::Merge merge() const;
    bool historyPage() const;
    DocLinesGrid *m_lines = nullptr; // the sheet's lines in DBGridEh1
};
