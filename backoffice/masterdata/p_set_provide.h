#pragma once
// The supplier list "供货商设置".
#include "core/formkit/listform.h"

class QPushButton;

class TF_Set_Provide : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_Set_Provide(QWidget *parent = nullptr);
    QString listTitle() const override { return QStringLiteral("供货商信息表"); }
    QPushButton *SpeedButton6; // 查询
public slots:
    void Refresh() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
};
