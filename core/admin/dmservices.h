#pragma once
// The small services of the data module that forms of every subsystem call, each
// declared beside its definition; this header gathers them for callers that use
// several: the operation log and recent list, the operator's warehouses,
// conversions, the amount in capital money words, the label records, ending another
// program and the reseller name. GUI-free; the tab hosting and the column chooser
// live in the form kit (formhost.h, kvgrid.h).
#include "core/admin/uselog.h"
#include "core/admin/userwares.h"
#include "core/base/chinesemoney.h"
#include "core/base/conversions.h"
#include "core/base/labelrecords.h"
#include "core/platform/oemname.h"
#include "core/platform/processes.h"
