#pragma once
// The customer list "客户信息": the customer type tree beside the list of customers.
// A search lists customers by code, name, short code or telephone whatever type is
// chosen; choosing a type lists that type and the types below it.
#include "core/formkit/listform.h"

class GoodsClassTree;
class QPushButton;
class QTreeWidget;

class TF_Set_Customer : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_Set_Customer(QWidget *parent = nullptr);
    QString listTitle() const override { return QStringLiteral("客户信息表"); }
    QTreeWidget *RzTreeView1;
    QPushButton *SpeedButton6; // 查询
    QPushButton *ImportButton; // 导入
public slots:
    void Refresh() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
    void SpeedButton6Click();  // search
    void RzTreeView1Click();   // list the chosen type
    void ImportClick();
protected:
    void FormClose() override;
private:
    GoodsClassTree *m_types;
    bool m_byType = false;
};
