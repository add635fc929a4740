#pragma once
// "经营情况表(利润表)" (TF_Money_Jyqk): the fifteen lines of the profit statement as a
// tree with the columns "科目名称", "累计发生金额" and "当月发生金额"; each line keeps its
// text "label;￥cumulative;￥month" (ItemText role). The cumulative column is read once
// when the statement opens; "查询" reads the month of the picked date. "查看明细" (or a
// double click, or Enter on a line) shows the line's detail rows; "导出" writes the tree
// as text. Opened modally by the money hub.
#include "backoffice/service/engine/profitstatement.h"
#include <QDialog>

class QDateEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TF_Money_Jyqk : public QDialog {
    Q_OBJECT
public:
    explicit TF_Money_Jyqk(QWidget *parent = nullptr);
    static constexpr int ItemText = Qt::UserRole + 1; // the line's ";" text
    static constexpr int ItemLine = Qt::UserRole + 2; // the line's number (0..14)

    QDateEdit *DateTimePicker1; // 查询月份
    QPushButton *BitBtn1;       // 查询
    QPushButton *SpeedButton1;  // 导出
    QPushButton *SpeedButton2;  // 查看明细
    QPushButton *SpeedButton3;  // 退出
    QTreeWidget *TreeView1;
    QTreeWidgetItem *line(int n) const { return m_items[n]; }
    QString month() const;

public slots:
    void BitBtn1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();

private:
    void showLine(int n);
    QTreeWidgetItem *m_items[ProfitStatement::LineCount] = {};
    ProfitStatement::Column m_total{}, m_month{};
};
