#pragma once
// Reading the member number from a member card with the reader and card type of
// Sys_Setup.ini [IC] (ICzt on, IClx 0 = 4442 / 1 = M1, ICdk port, ICPWD the
// scrambled card password, SecNr and adr the M1 sector and block). Each failure
// shows its message ("系统信息") and gives false. The reader's handle stays open
// from one read to the next; each read closes it and opens the reader again.
#include <QString>

namespace CardReading {
// False at once, showing nothing, when card reading is off or the type unknown.
bool Read_IC(QString *memberNo);
// The two reads on their own (the password as the settings hold it, scrambled).
bool read4442(int port, const QString &scrambledPassword, QString *memberNo);
bool readM1(int port, const QString &scrambledPassword, int sector, int block, QString *memberNo);
}
