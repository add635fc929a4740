#pragma once
// The member types view "会员类型设置": the type grid with add, edit and delete.
// Only Esc is a key here; the hub tests the right before opening it.
#include "core/formkit/listform.h"

class TF_member_hylx : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_member_hylx(QWidget *parent = nullptr);
public slots:
    void Refresh() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
    void FormKeyDown(QKeyEvent *e) override;
};
