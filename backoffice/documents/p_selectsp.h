#pragma once
// The purchase-side goods picker (purchase receipt and order): active stock goods,
// last purchase price proposed, shelf-life dialog for goods with a shelf life, F9 adds
// goods. See p_selectspbase.h.
#include "backoffice/documents/p_selectspbase.h"

class TF_SelectSP : public TF_SelectSPBase {
    Q_OBJECT
public:
    explicit TF_SelectSP(QWidget *parent = nullptr);
};
