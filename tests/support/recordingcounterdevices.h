#pragma once
// Counter devices for tests: every call is recorded as one line of text
// ("KxShow 2 25.00", "KxClear", "PrintTicket LS...-0001", "OpenDrawer"), in order.
#include "pos/engine/counterdevices.h"
#include <QStringList>

class RecordingCounterDevices : public Pos::CounterDevices {
public:
    QStringList calls;
    bool OpenDrawer() override { return record(QStringLiteral("OpenDrawer")); }
    bool KxInit(int port, int baud) override { return record(QStringLiteral("KxInit %1 %2").arg(port).arg(baud)); }
    bool KxShow(Indicator i, Currency value) override
    {
        return record(QStringLiteral("KxShow %1 %2").arg(int(i)).arg(value.format(2)));
    }
    bool KxClear() override { return record(QStringLiteral("KxClear")); }
    bool KxReset() override { return record(QStringLiteral("KxReset")); }
    bool PrintTicket(const Pos::TicketFigures &f) override { return record(QStringLiteral("PrintTicket ") + f.number); }
private:
    bool record(const QString &c)
    {
        calls << c;
        return true;
    }
};
