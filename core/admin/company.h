#pragma once
// The company's own data (table Company) and the system parameters (Sys_Setup):
// reading them for the forms and saving them, after which the globals of
// core/sysparams.h hold the saved values.
#include "core/base/refusal.h"
#include "core/base/currency.h"
#include <QByteArray>
#include <QString>

namespace Company {
struct Data {
    QString name, address, postalCode, tel, fax, net;
    QByteArray logo; // JPEG file data; empty = no logo
};
Data Load();
// Replaces the one Company row in one transaction, then sets the company globals.
// On a database error (DbError) nothing is changed, globals included.
void Save(const Data &d);
}

namespace SystemParameters {
struct Data {
    Currency purchasePriceTs;       // PurchasePrice_TS (0 = no warning)
    bool minimumPriceTs = false;    // P_MinimumPrice_TS
    bool fkc = false;               // Fkc
    bool ckTs = false;              // CK_TS
    bool selectMh = false;          // SelectMH
    int posWs = 0;                  // POSws: 0 元, 1 角, 2 分
    bool posWsZt = false;           // POSws_zt
    bool spid = false;              // SPid (automatic goods codes of 5 digits)
    bool memberId = false;          // MemberID
    bool smsTx = false;             // SMS_TX
    int htxsw = 2;                  // decimals of money amounts, 0..4
    bool setXscb = false;           // set_xscb
};
inline constexpr int MaxDecimals = 4;
Data Load();
// The decimals typed in the form ("2", "2.00"): the whole-number value; nullopt-like
// -1 when the text is no number.
int ParseDecimals(const QString &text);
// Writes the parameters (one statement) and then the Sys* globals. Refuses decimals
// outside 0..4 with Refusal; a database error (DbError) leaves the globals.
void Save(const Data &d);
}
