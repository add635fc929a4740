#pragma once
// The staff list "员工设置": employees, their disabled flag ("是否禁用" in the grid's
// menu) and their commission scheme (F7).
#include "core/formkit/listform.h"

class QAction;
class QPushButton;

class TF_Set_Personnel : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_Set_Personnel(QWidget *parent = nullptr);
    QPushButton *SpeedButton6;  // 查询
    QPushButton *SpeedButton9;  // 设置提成
    QAction *N9;                // 是否禁用
public slots:
    void Refresh() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
    void SetCommission();       // F7
    void ToggleStop();
    void FormKeyDown(QKeyEvent *e) override;
};
