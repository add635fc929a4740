#pragma once
// The owner's business report (营业报表): per day or per month of a period the value
// of goods moved in and out, sales, cost of sales, new debts, member deposits, profit
// and takings; the breakdown of one day or month; the owner's SMS. GUI-free.
//
// Figures (signed quantities as stored; amounts exact, four decimals per line):
//   rk_je  Σ dj·sl of kinds 1, 2, 3, 8, 10
//   ck_je  Σ dj·dzl·|sl| of kinds 7, 9 + Σ dj·sl·dzl of kinds 4, 5
//   bs_je, by_je  Σ dj·sl of kind 9; of kind 10
//   xs_je  Σ YS_je − Σ YH_je;  xs_cb Σ XS_CB;  qk_je Σ (YS_je − SS_je − YH_je − yfk_je)
//   jfje   Σ M_Money.M_M_Money (never filtered by warehouse)
//   lr_je  Σ (YS_je − YH_je − XS_CB) + bs_je + by_je
//   yyzz   jfje + Σ (FK_Xj + FK_Xyk + FK_Djq + fk_jf)   (stored-value payments not counted)
// The movements are read from the period summary StockPeriodSum (kinds 2, 4, 8, 10)
// and the day summary StockDaySum (the other kinds), the heads' money and the deposits
// from the takings summary TakingsDaySum; all are kept by the postings, so a year is
// summed from them without reading the journal or the heads.
#include "core/base/currency.h"
#include <QString>
#include <QStringList>

class TMyADOQuery;

namespace BusinessReport {

struct Period {
    bool monthly = false;
    QString from, to;   // "yyyy-mm-dd" (daily) or "yyyy-mm" (monthly), both included
    QString warehouse;  // empty: every warehouse
};

// Prepares (does not open) the report: rq, rk_je, ck_je, bs_je, by_je, xs_je, xs_cb,
// yh_je, qk_je, jfje, lr_je, yyzz; one row per period unit with any figure, by rq.
void Rows(TMyADOQuery &q, const Period &p);

// The breakdown of one period unit `rq` ("yyyy-mm-dd" or "yyyy-mm").
struct Detail {
    Currency qcjz, jhrk, dbrk, byrk, cgth;   // 期初建账 进货入库 调拨入库 报溢入库 采购退货
    Currency rkze;                            // 入库总额
    Currency xsck, xsth, dbck, bsck;          // 销售出库 销售退货 调拨出库 报损出库
    Currency ckze;                            // 出库总额
    Currency xsje, xscb, qkje;                // 销售金额 销售成本 欠款总额
    Currency bs, by, lr;                      // 报损 (absolute) 报溢 利润
    Currency hyjf, xj, czk, xyk, djq, jf;     // 会员交费 现金 储值卡 银行卡 代金券 积分
    Currency yyze;                            // 营业额
};
// On the named connection (empty: the data module's).
Detail DetailOf(const QString &rq, const QString &warehouse, const QString &connection = {});

// The owner's message of one report row (values with two decimals, no separators).
struct RowText {
    QString rq;
    Currency rk, ck, xs, cb, qk, jf, lr, yyzz;
};
QString OwnerSmsText(bool monthly, const RowText &r);

// The owner's phones (Sys_Setup.Tel, one per line) and storing the trimmed list.
QString Phones();
void SetPhones(const QString &phones);

inline const QString OwnerSmsKind = QStringLiteral("给老板发短信");
// Sends the trimmed text to the trimmed list and writes one SMS_Record row of kind
// OwnerSmsKind with the result whatever it is (its own failure ignored); returns the
// result text.
QString SendToOwner(const QString &phones, const QString &text);
}
