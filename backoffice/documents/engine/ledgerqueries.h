#pragma once
// The statements of the payables and receivables ledgers, one per page, over a
// DocumentSide. Typed names and the handler are bound values; the customer-type
// filter is one bound list of codes.
#include "core/posting/documentside.h"
#include <QDate>
#include <QStringList>
#include <QVariantList>

class TMyADOQuery;

namespace Ledger {

struct Filter {
    QDate from, to;
    QString partnerName;     // equality with the documents' partner name; blank: all
    QString handler;         // blank: all staff
    bool allAccounts = false; // "显示所有账务": page 0 over all dates
    bool debtorsOnly = false; // "显示所有欠款客户": page 0 rows with a balance above 0
    bool openOnly = false;    // "显示所有欠款单据": page 1 documents with a debt, any date
    int docKind = 0;          // page-1 document filter: 1, 2 or 3 (0: all kinds)
    QStringList typeCodes;    // customer types (sales); empty: all customers
};

struct Statement {
    QString sql;
    QVariantList params; // :v0, :v1 ...
    void bind(TMyADOQuery &q) const;
};

Statement Partners(const DocumentSide &side, const Filter &f);                          // page 0
Statement PartnerDocuments(const DocumentSide &side, const QString &partnerId, const Filter &f); // page 0, below
Statement Documents(const DocumentSide &side, const Filter &f);                         // page 1
Statement DocumentLines(const DocumentSide &side, const QString &documentId);          // page 1, below
Statement Payments(const DocumentSide &side, const Filter &f);                          // page 2
Statement GoodsLines(const DocumentSide &side, const Filter &f);                        // page 3

// The reconciliation tick of one goods line.
void SetCompared(qint64 autoId, bool on);
}
