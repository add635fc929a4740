#pragma once
// An amount in Chinese capital money words ("壹佰零伍元贰角伍分"), as printed on
// documents and receipts; the one implementation lives in core/base.
#include "core/base/chinesemoney.h"

namespace Report {
using DmServices::DXRmb;
}
