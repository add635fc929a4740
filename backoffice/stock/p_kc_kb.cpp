#include "backoffice/stock/p_kc_kb.h"
#include "core/formkit/functionregistry.h"

KORVEX_REGISTER_FORM(TF_KC_Kb)

TF_KC_Kb::TF_KC_Kb(QWidget *parent) : TSplitBundleForm(SplitBundle::Kind::Bundle, parent) {}
