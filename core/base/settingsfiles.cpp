#include "core/base/settingsfiles.h"
#include "core/base/datetext.h"

namespace SettingsFiles {
namespace {
const QString kBf = QStringLiteral("F_Bf");
const QString kKvCS = QStringLiteral("KvCS");
const QString kIC = QStringLiteral("IC");
}

IniFile sysSetup() { return IniFile::inHome(SysSetupIni); }
IniFile sys_Setup() { return IniFile::inHome(Sys_SetupIni); }
IniFile grid() { return IniFile::inHome(GridIni); }

bool autoBackupOn() { return sysSetup().ReadBool(kBf, QStringLiteral("CheckBox1"), false); }
bool backupOnExit() { return sysSetup().ReadBool(kBf, QStringLiteral("CheckBox2"), false); }
QString backupFolder() { return sysSetup().ReadString(kBf, QStringLiteral("AdvEdit2")); }
int backupHours() { return sysSetup().ReadInteger(kBf, QStringLiteral("AdvEdit3"), 0); }
bool mailEachBackup() { return sysSetup().ReadBool(kBf, QStringLiteral("CheckBox3"), false); }
QString backupRecipients() { return sysSetup().ReadString(kBf, QStringLiteral("AdvEdit8")); }

bool remindAfterStart() { return sysSetup().ReadBool(QStringLiteral("F_Remind"), QStringLiteral("CheckBox1"), true); }
bool androidRun() { return sysSetup().ReadBool(QStringLiteral("Android"), QStringLiteral("Run"), false); }
QString labelTemplate() { return sysSetup().ReadString(QStringLiteral("TM_Report"), QStringLiteral("AdvComboBox1")); }
bool holdPreselected() { return sysSetup().ReadBool(QStringLiteral("F_Hint"), QStringLiteral("RadioButton1"), false); }

bool continueAdding(const QString &formName) { return sysSetup().ReadBool(formName, QStringLiteral("CheckBox3"), true); }
void setContinueAdding(const QString &formName, bool on) { sysSetup().WriteBool(formName, QStringLiteral("CheckBox3"), on); }

QString lastOperator() { return sys_Setup().ReadString(kKvCS, QStringLiteral("DL_Czy")); }
void setLastOperator(const QString &name) { sys_Setup().WriteString(kKvCS, QStringLiteral("DL_Czy"), name); }
QString shiftStart()
{
    QString v = sys_Setup().ReadString(kKvCS, QStringLiteral("DL_sj")).trimmed();
    return v.isEmpty() ? DateText::now() : v;
}
void setShiftStart(const QString &dateTime) { sys_Setup().WriteString(kKvCS, QStringLiteral("DL_sj"), dateTime); }
QString smsGateway() { return sys_Setup().ReadString(QStringLiteral("SMS"), QStringLiteral("Net"), smsEndpoints(0)); }
void setSmsGateway(const QString &endpoints) { sys_Setup().WriteString(QStringLiteral("SMS"), QStringLiteral("Net"), endpoints); }
QString smsEndpoints(int netType)
{
    return sys_Setup().ReadString(QStringLiteral("SMS"), netType == 1 ? QStringLiteral("Net1") : QStringLiteral("Net0"));
}
bool cardsInUse() { return sys_Setup().ReadBool(kIC, QStringLiteral("ICzt"), false); }
int cardReaderKind() { return sys_Setup().ReadInteger(kIC, QStringLiteral("IClx"), 0); }
int cardReaderPort() { return sys_Setup().ReadInteger(kIC, QStringLiteral("ICdk"), 0); }
QString cardPassword() { return sys_Setup().ReadString(kIC, QStringLiteral("ICPWD")); }
int cardSector() { return sys_Setup().ReadInteger(kIC, QStringLiteral("SecNr"), 0); }
int cardBlock() { return sys_Setup().ReadInteger(kIC, QStringLiteral("adr"), 1); }

void eraseGridLayout(const QString &formName) { grid().EraseSection(formName); }
}
