#pragma once
// The item list of a kind ("费用设置" / "收入设置"): the items' names and remarks; F2
// adds, F3 (or a double click) changes, F4 deletes an item no record names, Esc
// closes. Shown modally by the entry dialogs.
#include "core/formkit/listform.h"

class TF_Set_Fy_Sr : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_Set_Fy_Sr(int zt, QWidget *parent = nullptr);
    int kind() const { return m_zt; }

public slots:
    void Add() override;
    void Edit() override;
    void Delete() override;
    void Refresh() override;

private:
    int m_zt;
};
