#pragma once
// "维修查询": posted repair work on four pages, each with its own dates, filters and
// "查询" (only the page in front queries): repair orders, repair item lines, goods
// lines of every sales-side document, and the technicians' performance. "查看单据" and
// a double click reprint the row's document (pages 1 to 3); the grid menus jump from
// an order or a line to its items or goods, and from a technician to his items,
// copying the number or technician and the dates. Shown modally from the repair hub.
#include "core/formkit/queryform.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

class TF_wx_cx : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_wx_cx(QWidget *parent = nullptr);

    // One page's dates, quick picks and query button.
    struct Dates {
        QDateEdit *from, *to;
        QToolButton *picks;
        QPushButton *query;
    };
    Dates page[4];
    // Page 1 维修单查询
    QComboBox *AdvComboBox1;  // 经办人：
    QComboBox *AdvComboBox5;  // 客户名称：
    QLineEdit *AdvEdit1;      // 车牌号码：
    QLineEdit *AdvEdit2;      // 单据号码：
    QComboBox *AdvComboBox6;  // 品牌车型：
    QCheckBox *CheckBox1;     // 显示所有欠款单据
    // Page 2 维修项目查询
    QComboBox *AdvComboBox2;  // 主修人：
    QComboBox *AdvComboBox7;  // 品牌车型：
    QComboBox *AdvComboBox8;  // 客户名称：
    QLineEdit *AdvEdit3;      // 车牌号码：
    QLineEdit *AdvEdit4;      // 维修单号：
    QLineEdit *AdvEdit5;      // 维修项目：
    // Page 3 维修用料查询
    QComboBox *AdvComboBox3;  // 经办人：
    QComboBox *AdvComboBox9;  // 品牌车型：
    QComboBox *AdvComboBox10; // 客户名称：
    QLineEdit *AdvEdit6;      // 车牌号码：
    QLineEdit *AdvEdit7;      // 维修单号：
    QLineEdit *AdvEdit8;      // 配件名称：
    // Page 4 维修员工业绩
    QComboBox *AdvComboBox4;  // 维修员工：
    TKvGrid *DBGridEh2, *DBGridEh3, *DBGridEh4;

public slots:
    void ItemsOfOrder();      // 查看该单的维修项目 (pages 1 and 3)
    void PartsOfOrder();      // 查看该单的用料 (pages 1 and 2)
    void ItemsOfTechnician(); // 查看该员工的维修项目 (page 4)

protected:
    void Query() override;
    void OpenDocument() override;
    QString printTitle() const override;
    QStringList printHeadingLines() const override;
    void showEvent(QShowEvent *e) override;

private:
    void buildPages();
    void jump(int target, const QString &number);
    bool m_focused = false;
};
