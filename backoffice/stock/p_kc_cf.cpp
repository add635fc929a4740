#include "backoffice/stock/p_kc_cf.h"
#include "core/formkit/functionregistry.h"

KORVEX_REGISTER_FORM(TF_KC_Cf)

TF_KC_Cf::TF_KC_Cf(QWidget *parent) : TSplitBundleForm(SplitBundle::Kind::Split, parent) {}
