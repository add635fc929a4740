#pragma once
// "特殊商品积分": the goods in use with their special points, found by text or by
// class (a class with all its sub-classes), read page by page; "设置" opens the
// special-points dialog of the current goods item.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKvGrid;

class TF_tssp : public QDialog {
    Q_OBJECT
public:
    explicit TF_tssp(QWidget *parent = nullptr);
    QLineEdit *AdvEdit1;
    QPushButton *Button1, *Button2, *Button3; // 查询, 设置, 退出
    QTreeWidget *RzTreeView1;
    TKvGrid *DBGridEh1;
public slots:
    void Button1Click();
    void Button2Click();
    void RzTreeView1Click(QTreeWidgetItem *node);
private:
    void load(const QStringList &classes, bool withBarcode, const QString &goods = {});
    QStringList m_classes;
    bool m_byClass = false;
};
