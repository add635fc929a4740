#pragma once
// The promotion list: the goods in use with their counter prices and promotions, a
// preview of what each kind of customer pays for the current item, the one-item and
// batch editors, and the change log of the settings.
#include "backoffice/sales/engine/promotionlist.h"
#include "core/formkit/kvform.h"
#include <QHash>
#include <QStringList>

class QAction;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TKvGrid;

class TF_cxfa : public TKvForm {
    Q_OBJECT
public:
    explicit TF_cxfa(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QLineEdit *AdvEditBtn1;   // 商品类型：
    QPushButton *ClassButton; // ">"
    QLineEdit *AdvEdit1;      // 商品编码或名称：
    QPushButton *SpeedButton6, *SpeedButton1, *SpeedButton2, *SpeedButton3; // 查询, 调价, 打印, 退出
    QAction *N1, *N2, *N3, *N4; // grid popup: 设置显示列, 调整价格, 打印, 退出
    TKvGrid *DBGridEh2;
    QTreeWidget *ListView1;   // preview
    QFrame *Panel1;           // class panel
    QTreeWidget *RzTreeView1;
    QPushButton *SpeedButton4, *SpeedButton5;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QToolButton *SpeedButton8;   // 更多查询
    QLineEdit *AdvEdit2;
    QPushButton *SpeedButton10, *SpeedButton12, *SpeedButton13; // 导出, 打印, 退出
    QPushButton *BitBtn2;
    TKvGrid *DBGridEh4;

public slots:
    void FormKeyDown(QKeyEvent *e) override;
    void SpeedButton6Click();  // goods query
    void SpeedButton1Click();  // edit the current or the selected items
    void SpeedButton2Click();  // print the goods list
    void N1Click();            // column chooser of the goods list
    void SpeedButton4Click();  // choose the class of the panel
    void BitBtn2Click();       // change-log query
    void SetDatePreset(int preset); // "更多查询": 今天 .. 所有 (0..5), then the change-log query
    void SpeedButton10Click(); // export the change log
    void SpeedButton12Click(); // print the change log
    void DataSource1DataChange(); // preview of the current item
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void FormClose() override;
private:
    QStringList m_classCodes;
    QHash<QString, PromotionList::Item> m_items; // the listed goods by code
    QList<PromotionList::MemberType> m_memberTypes;
};
