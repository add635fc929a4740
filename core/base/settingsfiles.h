#pragma once
// The workstation's settings files in the data folder and the named entries the
// main window, the administration and the master-data forms share. Every access
// opens the file, reads or writes and closes it again; readers never fail and give
// the default for anything missing or unreadable.
//
// Most SysSetup.ini entries follow one rule: section = the Name of the form that
// owns the setting, key = the Name of the control whose state is remembered
// (see core/ui/formsettings.h for the widget side).
#include "core/base/inifile.h"
#include <QString>

namespace SettingsFiles {
inline const QString SysSetupIni = QStringLiteral("SysSetup.ini");
inline const QString Sys_SetupIni = QStringLiteral("Sys_Setup.ini");
inline const QString GridIni = QStringLiteral("Grid.ini");

IniFile sysSetup();   // SysSetup.ini
IniFile sys_Setup();  // Sys_Setup.ini
IniFile grid();       // Grid.ini

// ---- SysSetup.ini, section F_Bf (written by the backup dialog)
bool autoBackupOn();          // CheckBox1, false
bool backupOnExit();          // CheckBox2, false
QString backupFolder();       // AdvEdit2, empty
int backupHours();            // AdvEdit3, 0
bool mailEachBackup();        // CheckBox3, false
QString backupRecipients();   // AdvEdit8, empty
// ---- other SysSetup.ini entries
bool remindAfterStart();      // F_Remind/CheckBox1, true
bool androidRun();            // Android/Run, false
QString labelTemplate();      // TM_Report/AdvComboBox1, empty
bool holdPreselected();       // F_Hint/RadioButton1, false
// "保存后继续添加" of an editor dialog: section = the dialog's Name, key CheckBox3, true.
bool continueAdding(const QString &formName);
void setContinueAdding(const QString &formName, bool on);

// ---- Sys_Setup.ini
QString lastOperator();       // KvCS/DL_Czy, empty
void setLastOperator(const QString &name);
// KvCS/DL_sj: start of the current shift "yyyy-mm-dd hh:mm:ss"; now when missing.
QString shiftStart();
void setShiftStart(const QString &dateTime);
// SMS/Net: the gateway endpoint list of the last account login; the list of the
// first network choice when the login never ran here.
QString smsGateway();
void setSmsGateway(const QString &endpoints);
// The endpoint lists the installer writes, one per network choice: SMS/Net0
// ("网通用户", one endpoint) and SMS/Net1 ("电信用户", two), "address:port;address:port".
QString smsEndpoints(int netType);
bool cardsInUse();            // IC/ICzt, false
int cardReaderKind();         // IC/IClx, 0
int cardReaderPort();         // IC/ICdk, 0
QString cardPassword();       // IC/ICPWD (scrambled form), empty
int cardSector();             // IC/SecNr, 0
int cardBlock();              // IC/adr, 1

// ---- Grid.ini: one section per form, erased by the upgrade to reset a form's grids.
void eraseGridLayout(const QString &formName);
}
