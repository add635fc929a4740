#include "backoffice/stock/p_bsd.h"
#include "core/formkit/functionregistry.h"

KORVEX_REGISTER_FORM(TF_Bsd)

TF_Bsd::TF_Bsd(QWidget *parent) : TStockDocForm(Posting::StockDocKind::Loss, parent) {}
