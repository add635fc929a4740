#pragma once
// "商品期初建账" (TF_PartBegin): the goods in use with their stock in the chosen
// warehouse; F2 期初建账 (also a double click) enters the opening of the current goods,
// "导入" takes openings from a workbook, F3 导出, F4 打印, Esc 退出. The main window
// shows it modally.
#include "core/formkit/kvform.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class TKvGrid;

class TF_PartBegin : public TKvForm {
    Q_OBJECT
public:
    explicit TF_PartBegin(QWidget *parent = nullptr);
    QComboBox *AdvComboBox1;   // 选择建账仓库
    QLineEdit *AdvEdit1;       // 请输入商品编码或名称
    QPushButton *BitBtn1;      // 查询
    TKvGrid *DBGridEh1;
    QMenu *PopupMenu1;
    QStatusBar *StatusBar1;

public slots:
    void Query();
    void EnterClick();  // F2
    void ImportClick(); // 导入
    void ExportClick(); // F3
    void PrintClick();  // F4
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void FormClose() override;
    void showEvent(QShowEvent *e) override;
};
