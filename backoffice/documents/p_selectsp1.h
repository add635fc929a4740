#pragma once
// The stock-side goods picker (purchase return, transfer, loss, overflow, stock
// count): the goods with a stock row in WareName, price by Tag. See p_selectspbase.h.
#include "backoffice/documents/p_selectspbase.h"

class TF_SelectSP1 : public TF_SelectSPBase {
    Q_OBJECT
public:
    explicit TF_SelectSP1(QWidget *parent = nullptr);
};
