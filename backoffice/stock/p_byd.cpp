#include "backoffice/stock/p_byd.h"
#include "core/formkit/functionregistry.h"

KORVEX_REGISTER_FORM(TF_Byd)

TF_Byd::TF_Byd(QWidget *parent) : TStockDocForm(Posting::StockDocKind::Overflow, parent) {}
