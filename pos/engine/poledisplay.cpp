#include "pos/engine/poledisplay.h"
#include "core/base/conversions.h"
#include "core/base/inifile.h"
#include <QSerialPort>

namespace Pos {
namespace {
constexpr int kWriteTimeoutMs = 2000;
}

PoleDisplay::PoleDisplay() = default;
PoleDisplay::~PoleDisplay() = default;

QString PoleDisplay::DeviceOf(int port)
{
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(port - 1);
    return IniFile::inHome(QStringLiteral("SysSetup.ini"))
        .ReadString(QStringLiteral("COM"), QStringLiteral("COM%1").arg(port), fallback).trimmed();
}

QByteArray PoleDisplay::ClearCommand() { return QByteArray(1, '\x0C'); }

QByteArray PoleDisplay::IndicatorCommand(int indicator) { return QByteArray("\x1B\x73", 2) + QByteArray::number(indicator); }

QByteArray PoleDisplay::ValueCommand(Currency value)
{
    return QByteArray("\x1B\x51\x41", 3) + DmServices::ShortText(value).toLatin1() + '\x0D';
}

bool PoleDisplay::isOpen() const { return m_port && m_port->isOpen(); }

bool PoleDisplay::send(const QByteArray &bytes)
{
    if (!isOpen()) return false;
    if (m_port->write(bytes) != bytes.size()) return false;
    while (m_port->bytesToWrite() > 0)
        if (!m_port->waitForBytesWritten(kWriteTimeoutMs)) return false;
    return true;
}

bool PoleDisplay::KxInit(int port, int baud)
{
    try {
        m_port.reset();
        if (port < 1) return false;
        auto p = std::make_unique<QSerialPort>();
        p->setPortName(DeviceOf(port));
        if (!p->open(QIODevice::ReadWrite)) return false;
        const bool set = p->setBaudRate(baud) && p->setDataBits(QSerialPort::Data8) && p->setParity(QSerialPort::NoParity)
                         && p->setStopBits(QSerialPort::OneStop) && p->setFlowControl(QSerialPort::NoFlowControl);
        if (!set) return false;
        m_port = std::move(p);
        return send(ClearCommand());
    } catch (...) {
        m_port.reset();
        return false;
    }
}

bool PoleDisplay::KxShow(int indicator, Currency value)
{
    try {
        return send(IndicatorCommand(indicator)) && send(ValueCommand(value));
    } catch (...) {
        return false;
    }
}

bool PoleDisplay::KxClear()
{
    try {
        return send(ClearCommand());
    } catch (...) {
        return false;
    }
}

bool PoleDisplay::KxReset()
{
    try {
        const bool ok = send(ClearCommand());
        m_port.reset();
        return ok;
    } catch (...) {
        m_port.reset();
        return false;
    }
}
}
