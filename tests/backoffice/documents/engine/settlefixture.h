#pragma once
// Test data of the payables and receivables: partners and posted heads written
// through the head functions (which move the partner's balance as a posting does),
// and the figures the balance identity compares. GUI-free and gtest-free, so the
// benchmarks compile it too.
#include "backoffice/documents/engine/settlement.h"
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include "core/posting/documentside.h"

namespace SettleFixture {
// A partner of the side (supplier or customer) with balance 0, and the settlement
// account "现金" when missing.
void addPartner(const DocumentSide &side, const QString &id, const QString &name,
                const QString &conn = DbConnection::mainConnectionName());

struct Head {
    QString id;
    QString partner;
    int kind = 1;              // Dj_zt
    Currency due, paid, discount, prepay;
    QString dateTime = QStringLiteral("2024-05-01 10:00:00");
    Currency cash;             // sales: FK_xj (the cash part of what was received)
};
// Posts one head through p_SaveRK / p_SaveCK.
void postHead(const DocumentSide &side, const Head &h, const QString &conn = DbConnection::mainConnectionName());

// The partner's stored balance (Provide_Money / C_Money).
Currency balance(const DocumentSide &side, const QString &partner, const QString &conn = DbConnection::mainConnectionName());
// Sum over the partner's heads of due - paid - discount.
Currency headBalance(const DocumentSide &side, const QString &partner, const QString &conn = DbConnection::mainConnectionName());
// due - paid - discount - prepay of one head.
Currency debtOf(const DocumentSide &side, const QString &id, const QString &conn = DbConnection::mainConnectionName());
// A payment (receipt on the sales side) of `amount` in cash, no discount, by 李娜, as the
// settle dialog fills it from typed values.
Settlement::Request cashPayment(const QString &partnerId, const QString &partnerName, int amount, const QDate &date);
Currency value(const QString &sql, const QString &param, const QString &conn = DbConnection::mainConnectionName());
int count(const QString &sql, const QString &param, const QString &conn = DbConnection::mainConnectionName());
// Runs a statement that returns no rows.
void exec(const QString &sql, const QString &conn = DbConnection::mainConnectionName());
}
