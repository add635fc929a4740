#pragma once
// The counter's real devices behind the CounterDevices seam: the receipt printer and
// cash drawer on the printer port of the receipt settings, the pole display on its
// serial port. The 76 mm and document receipts are laid out from their templates and
// handed to the report output the program installs (the preview); the raw receipt
// goes to the printer port in one write.
#include "core/report/reportdata.h"
#include "core/report/reportmodel.h"
#include "pos/engine/counterdevices.h"
#include "pos/engine/poledisplay.h"
#include <functional>

namespace Pos {

class PosDevices : public CounterDevices {
public:
    // Shows a template receipt (the program installs the preview; tests capture).
    using ReportOutput = std::function<void(const Report::Template &, const Report::ReportData &)>;
    explicit PosDevices(ReportOutput output = {}) : m_output(std::move(output)) {}

    bool OpenDrawer() override;
    bool KxInit(int port, int baud) override { return m_display.KxInit(port, baud); }
    bool KxShow(Indicator indicator, Currency value) override { return m_display.KxShow(int(indicator), value); }
    bool KxClear() override { return m_display.KxClear(); }
    bool KxReset() override { return m_display.KxReset(); }
    // Prints in the style of the receipt settings; style 0 (or an unknown one)
    // prints nothing and succeeds. False when the receipt could not be printed
    // (no printer, a port that does not open, a picture that does not load, a
    // missing template: the last is also named in a message).
    bool PrintTicket(const TicketFigures &figures) override;

private:
    ReportOutput m_output;
    PoleDisplay m_display;
};

// The pole display's serial port of the settings ([F_xp] COM_KX; 0 = none).
int DisplayPortSetting();
// The speed the counter drives its pole display at.
constexpr int DisplayBaud = 2400;
// Reprints the receipt saved as `number` with the figures of its head and no change
// (false when there is no such receipt or it could not be printed).
bool PrintSavedTicket(CounterDevices &devices, const QString &number);
}
