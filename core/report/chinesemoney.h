#pragma once
// An amount in Chinese capital money words ("壹佰零伍元贰角伍分"), as printed on
// documents and receipts; the one implementation lives with the data module's
// services.
#include "core/startup/dmservices.h"

namespace Report {
using DmServices::DXRmb;
}
