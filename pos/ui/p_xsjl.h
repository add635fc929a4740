#pragma once
// "当班销售记录": the cashier's "LS" receipts of the shift (from the shift start to
// the moment of opening, or a quick pick, or a window of his own), in three tabs:
// the receipts, the goods summed per goods item and unit, and every sold line.
// Filtered by typed text and (summary and lines) by goods class; drill-downs from a
// receipt or a goods item to its lines; export to .xlsx and grid print per tab;
// offline, one receipt or every pending receipt can be uploaded to the server.
// Keys: F2 the class tree, F3 the quick picks, F5 查询, F6 导出, F7 打印, F8 全部上传,
// Esc 退出.
#include "pos/engine/posshift.h"
#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class QDateTimeEdit;
class TKvClassTree;
class TKvGrid;

namespace Pos {
class TF_xsjl : public QDialog {
    Q_OBJECT
public:
    explicit TF_xsjl(QWidget *parent = nullptr);
    ~TF_xsjl() override;

    Shift::Window window() const { return m_window; }
    TKvGrid *grid(int tab) const;
    // The print title of tab `tab`: "销售单据表", "销售汇总表", "销售流水表".
    static QString printTitle(int tab);

    QLabel *Label1;                 // the window as from 至 to
    QPushButton *Button5;           // 选择查询时间
    QWidget *PanelCustom;           // 自定义: two pickers, 确定, 取消
    QDateTimeEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *Edit1;               // 商品类型 (the chosen class)
    QPushButton *Button6;           // >
    QWidget *PanelTree;
    TKvClassTree *RzTreeView1;
    QLineEdit *Edit2;               // 单据号/商品/会员
    QPushButton *Button1, *Button2, *Button3, *Button4; // 查询, 导出, 打印, 退出
    QPushButton *Button7;           // 全部上传 (offline only)
    QTabWidget *PageControl1;
    TKvGrid *DBGridEh1, *DBGridEh2, *DBGridEh3;
    QAction *N_Upload;              // 上传本条记录
    QAction *N_UploadAll;           // 上传全部未上传记录

public slots:
    void Button1Click();  // search
    void ExportClick();
    void PrintClick();
    void DocumentDetailClick(); // 查看本单明细
    void GoodsDetailClick();    // 查看该商品明细
    void UploadClick();         // 上传本条记录
    void UploadAllClick();      // every pending receipt of the file
    void TreeOkClick();
    void CustomOkClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void setWindow(const Shift::Window &w);
    void tabChanged();
    Shift::Window m_window;
    QStringList m_classes;
};
}
