#include "backoffice/stock/p_kc_change.h"
#include "core/formkit/functionregistry.h"

KORVEX_REGISTER_FORM(TF_KC_Change)

TF_KC_Change::TF_KC_Change(QWidget *parent) : TStockDocForm(Posting::StockDocKind::Transfer, parent) {}
