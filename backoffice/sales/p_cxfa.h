#pragma once
// The promotion list: the goods in use with their counter prices and promotions, a
// preview of what each kind of customer pays for the current item, the one-item and
// batch editors, and the change log of the settings.
#include "core/formkit/kvform.h"
#include <QStringList>

class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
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
    QPushButton *SpeedButton6, *SpeedButton1, *SpeedButton3;
    TKvGrid *DBGridEh2;
    QTreeWidget *ListView1;   // preview
    QFrame *Panel1;           // class panel
    QTreeWidget *RzTreeView1;
    QPushButton *SpeedButton4, *SpeedButton5;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QLineEdit *AdvEdit2;
    QPushButton *BitBtn2, *SpeedButton13;
    TKvGrid *DBGridEh4;

public slots:
    void FormKeyDown(QKeyEvent *e) override;
    void SpeedButton6Click();  // goods query
    void SpeedButton1Click();  // edit the current or the selected items
    void SpeedButton4Click();  // choose the class of the panel
    void BitBtn2Click();       // change-log query
    void DataSource1DataChange(); // preview of the current item
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void FormClose() override;
private:
    QStringList m_classCodes;
};
