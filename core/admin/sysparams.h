#pragma once
// Company data and system parameters every form reads: loaded once after the
// login from the one-row tables Sys_Setup and Company, rewritten by the company
// and parameter forms when the user changes them.
#include "core/base/currency.h"
#include <QByteArray>
#include <QString>
#include <array>

namespace Globals {
// Company (table Company).
inline QString CompanyName, CompanyAddress, CompanyPostalCode, CompanyFax, CompanyTel, CompanyNet;
// Bytes of Company.C_Image; empty when the company has no logo. Widgets decode it
// (CompanyLogo in core/ui/companylogo.h).
inline QByteArray CompanyLogoStream;

// System parameters (table Sys_Setup).
inline Currency SysPurchasePrice_TS;     // purchase-price warning threshold (0 = no warning)
inline bool SysP_MinimumPrice_TS = false; // warn below the minimum price
inline bool SysFkc = false;               // issuing goods without stock allowed
inline bool SysCK_TS = false;             // warn when an issue exceeds the stock
inline bool SysSMS_Tx = false;            // confirm each automatic SMS
inline bool SysSet_xscb = false;          // refuse sales below cost
inline int SysSPid = 0;                   // digits of an automatic goods code (5 or 0)
inline int SysHtxsw = 2;                  // decimals of money amounts (0 to 4)
inline bool SysMemberID = false;          // number new members automatically
inline int SysTm_lx = 0;                  // barcode label content mode

// True when the program carries a reseller name (the title shows it).
inline bool HasOemName = false;

// Colours of chart points of the analysis forms, taken in turn (0..8, then 0 again).
struct Rgb { int r, g, b; };
inline constexpr std::array<Rgb, 9> ReportColors{{{255, 0, 0}, {128, 0, 0}, {0, 128, 0}, {255, 0, 255}, {128, 0, 128},
                                                  {0, 0, 255}, {0, 255, 0}, {255, 255, 0}, {0, 255, 255}}};
}

namespace SysParams {
// Reads Sys_Setup into the Sys* globals and copies the card-reader settings into
// section IC of Sys_Setup.ini. Throws DbError when the table cannot be read; an
// empty table (or a column an older database lacks) gives false and 0.
void LoadSysSetup();
// Reads Company into the Company* globals. Throws DbError.
void LoadCompany();
// The money decimals forms show: SysHtxsw (0 to 4).
int moneyDecimals();
// Turns the confirmation of automatic messages on or off: Sys_Setup.SMS_TX and the
// running program's SysSMS_Tx at once. Throws DbError.
void SetSmsConfirm(bool on);
// The card-reader settings of Sys_Setup: switched on, reader kind, port and the card
// password as stored (scrambled). Throws DbError.
void SaveCardReader(bool on, int kind, int port, const QString &storedPassword);
// The daily closing of Sys_Setup: its mode (0 none, 1 by hand, 2 automatic) and the
// time of the automatic one. Throws DbError.
void SaveDailyClosing(int mode, const QTime &at);
}
