#pragma once
// The supplier editor ("添加供货商" / "修改供货商"). Enter in the remark saves.
#include "backoffice/masterdata/p_partnereditor.h"

class TF_Set_ProvideAdd : public TPartnerEditor {
    Q_OBJECT
public:
    explicit TF_Set_ProvideAdd(QWidget *parent = nullptr);
};
