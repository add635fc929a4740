#pragma once
// The operator list: add, change, delete and grant rights.
#include "core/formkit/listform.h"

class QToolButton;

class TF_Set_Use : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_Set_Use(QWidget *parent = nullptr);
    QToolButton *SpeedButton13; // 授权
    QString currentId() const;
public slots:
    void Refresh() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
    void Grant();
    void FormKeyDown(QKeyEvent *e) override;
};
