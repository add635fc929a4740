#include "pos/engine/posdevices.h"
#include "core/base/inifile.h"
#include "core/base/msg.h"
#include "core/platform/printerport.h"
#include "core/report/reportload.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/posprintbmp.h"
#include "pos/engine/receipt.h"

namespace Pos {

bool PosDevices::OpenDrawer()
{
    try {
        const QString printer = ReceiptSettings::Read().printer;
        return !printer.trimmed().isEmpty() && PrinterPort::Write(printer, DrawerPulse(), QStringLiteral("开钱箱"));
    } catch (...) {
        return false;
    }
}

bool PosDevices::PrintTicket(const TicketFigures &figures)
{
    try {
        const ReceiptSettings s = ReceiptSettings::Read();
        if (s.style == Raw58) {
            if (s.printer.trimmed().isEmpty()) return false;
            const ReceiptRecord r = ReadReceipt(figures);
            const QByteArray logo = s.logo && s.copies > 0 ? TPosPrintBmp(s.logoFile).GetBuffer() : QByteArray();
            const QByteArray qr = s.qrCode && s.copies > 0 ? TPosPrintBmp(s.qrCodeFile).GetBuffer() : QByteArray();
            return PrinterPort::Write(s.printer, RawReceipt(r, s, logo, qr), ReceiptJobName(r.number));
        }
        if (s.style != Roll76 && s.style != DocumentStyle) return true;
        Report::Template t;
        QString error;
        if (!Report::LoadReport(ReceiptTemplate(s.style), &t, &error)) {
            Msg::error(error);
            return false;
        }
        Report::ReportData data = ReceiptReportData(ReadReceipt(figures), s.style);
        if (s.style == DocumentStyle && DM()) DM()->LoadCompany(data);
        if (!m_output) return false;
        m_output(t, data);
        return true;
    } catch (...) {
        return false;
    }
}

int DisplayPortSetting()
{
    return IniFile::inHome(QStringLiteral("SysSetup.ini")).ReadInteger(QStringLiteral("F_xp"), QStringLiteral("COM_KX"), 0);
}

bool PrintSavedTicket(CounterDevices &devices, const QString &number)
{
    try {
        const std::optional<TicketFigures> f = SavedFigures(number);
        return f && devices.PrintTicket(*f);
    } catch (...) {
        return false;
    }
}
}
