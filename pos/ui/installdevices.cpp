#include "pos/ui/installdevices.h"
#include "core/reportui/reportpreview.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/posdevices.h"
#include <QApplication>

namespace Pos {
void InstallDevices(TDM &dm)
{
    dm.setDevices(std::make_unique<PosDevices>([](const Report::Template &t, const Report::ReportData &d) {
        ReportPreview::show(t, d, QApplication::activeWindow());
    }));
}
}
