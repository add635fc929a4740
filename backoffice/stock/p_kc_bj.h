#pragma once
// "库存报警" (TF_KC_BJ): goods whose total stock lies above the upper or below the
// lower limit. F2 导出, F3 打印, F4 修改数量 (also a double click: the row's limit),
// F5 生成单据 (a held purchase receipt of the shortfalls and a held purchase return of
// the excesses), Esc 退出.
#include "core/formkit/kvform.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class TKvGrid;

class TF_KC_BJ : public TKvForm {
    Q_OBJECT
public:
    explicit TF_KC_BJ(QWidget *parent = nullptr);
    QComboBox *AdvComboBox1;  // 报警类型
    QLineEdit *AdvEdit1;      // 商品编码或名称
    QPushButton *BitBtn1;     // 查询
    TKvGrid *DBGridEh1;
    QMenu *PopupMenu1;
    QStatusBar *StatusBar1;

public slots:
    void Query();
    void ExportClick();   // F2
    void PrintClick();    // F3
    void LimitClick();    // F4
    void GenerateClick(); // F5
    void FormKeyDown(QKeyEvent *e) override;

protected:
    void FormClose() override;
    void showEvent(QShowEvent *e) override;
};
