#pragma once
// Customers and suppliers: one store over a document side (core/posting/documentside.h).
// The side names the partner table, its opening-balance head (PJ_CK "SK" / PJ_RK
// "FK", kind 3, remark "期初建账") and the rows of its documents, so one routine
// numbers, saves, renames and deletes either kind of partner.
//
// Save, WriteOpeningHead and RenameCascade run inside the caller's transaction (the
// editors, the customer import); Delete opens its own. Refusals are Refusal with
// the message to show and the Name of the editor field to focus.
#include "core/base/currency.h"
#include "core/base/refusal.h"
#include "core/db/keptstatements.h"
#include "core/posting/documentside.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TMyADOQuery;

// One partner as the editors and the import write it. The customer-only fields are
// ignored for suppliers.
struct PartnerRecord {
    QString id;
    QString name;
    QString linkman;
    QString tel;
    QString address;
    QString remark;
    Currency opening;         // opening balance: + the partner owes us / we owe the supplier
    bool stopped = false;
    bool isDefault = false;   // mr
    // customers only
    QString type;             // Child_Num of the customer type
    Currency discount = Currency(1); // xszk, 0 < x <= 1
    QString salesman;         // C_Personnel_Name
    int priceLevel = 0;       // mrsj
};

// A partner row as the pickers and the lists read it: every column of the table
// (customers also carry their type's NoteName and the price level's text mrsjbz).
struct PartnerRow {
    QString id, name, shortName, linkman, tel, address, remark;
    bool stopped = false;
    bool isDefault = false;
    Currency balance;   // C_Money / Provide_Money
    Currency opening;   // Customer_Qcje / Provide_Qcje
    // customers only
    QString type, typeName, salesman, priceLevelText, carNo, zt, birthday;
    Currency discount = Currency(1);
    int priceLevel = 0;
    // The opening balance may still be changed: nothing has moved the balance.
    bool openingEditable() const { return balance == opening; }
};

// How Save writes the opening head of an added partner: the editors write it for a
// balance other than 0, a negative one as money paid in; the import for every balance
// it read (0 included), with its own remark, the balance due with its sign and nothing
// paid.
struct OpeningHeadRule {
    bool evenAtZero = false;
    QString remark;         // bz of the head; empty: "期初建账"
    bool signedDue = false; // due = the balance with its sign, paid 0
};

class PartnerStore {
public:
    explicit PartnerStore(const DocumentSide &side) : m_side(side) {}
    static PartnerStore customers();
    static PartnerStore suppliers();
    const DocumentSide &side() const { return m_side; }
    bool isCustomer() const { return !m_side.isPurchase(); }

    // Messages of this side.
    QString word() const; // "客户" / "供货商"
    QString idTakenText() const;      // "该客户编号已经存在，请重新输入！"
    QString defaultTakenText() const; // "默认客户已经存在，请重新输入！"
    QString inUseText() const;        // "该客户已经有往来账务，不能删除！"

    // The proposed next code: the highest code read as a whole number plus one,
    // zero-padded to five digits; empty when some code is not a whole number. A code
    // that documents of this side still carry is skipped.
    QString NextCode() const;
    // True when documents of this side (heads, payments, stock movements, held
    // documents) carry the code, compared without case and surrounding blanks.
    bool CodeUsedByDocuments(const QString &code) const;

    // Saves a new partner (adding) or the changes to an existing one inside the
    // caller's transaction: existence and single-default checks, the row, the opening
    // head while the opening balance may change (`openingField` false: the editor
    // showed it read-only), and the rename cascade when the trimmed name differs from
    // `oldName`. Returns the trimmed code.
    QString Save(const PartnerRecord &r, bool adding, const QString &oldName = {}, bool openingField = true,
                 const OpeningHeadRule &headRule = {}) const;

    // Inserts the opening head of `code` with `amount` (inside the caller's
    // transaction): due = amount when above 0, else paid = -amount.
    // `remark` is the head's bz (empty: "期初建账"; sm is always "期初建账").
    void WriteOpeningHead(const QString &code, const QString &name, Currency amount, const QString &remark = {},
                          bool signedDue = false) const;
    // Sets the amounts of the partner's opening head; false when it has none.
    bool UpdateOpeningHead(const QString &code, Currency amount) const;
    // The key of a new opening head, taken inside the caller's transaction.
    QString ClaimHeadKey() const;

    // Copies the new name into every table of this side that stores it beside the code.
    void RenameCascade(const QString &code, const QString &newName) const;

    // Refuses (Refusal) a partner whose business would be lost by deleting it.
    void CheckDeletable(const QString &code) const;
    // Checks again and deletes the partner (customers also their opening head) in one
    // transaction of its own.
    void Delete(const QString &code) const;

    // One partner by code (not stopped ones only when `activeOnly`), on `conn` (empty:
    // the data module's connection).
    std::optional<PartnerRow> Find(const QString &code, const QString &conn = {}) const;
    // The read behind Find, to run inside a batch of reads, and the row from its rows.
    DMx::KeptRead FindRead(const QString &code) const;
    std::optional<PartnerRow> Find(const DMx::KeptRows &rows) const;
    // The code of the default partner (mr), the lowest code when several; empty when none.
    QString DefaultCode() const;
    // Partners whose code, name, short code or telephone contains `text` (all when
    // empty); `types` limits customers to these type codes (empty = all).
    QList<PartnerRow> Search(const QString &text, bool withStopped, const QStringList &types = {}) const;
    // The same rows one page at a time for the paged grids: at most `limit` rows in
    // code order after the code `after` (null: from the first). `carNumber`: a
    // customer's car number (CarNO) matches the text too (the repair forms' picker).
    void OpenPage(TMyADOQuery &q, const QString &text, bool withStopped, const QStringList &types, const QVariant &after,
                  int limit, bool carNumber = false) const;

private:
    void open(TMyADOQuery &q, const QString &text, bool withStopped, const QStringList &types, const QVariant &after,
              int limit, bool carNumber = false) const;
    QString lockKey() const { return m_side.partnerTable; }
    const DocumentSide &m_side;
};

// The price level texts in the order of their stored values (CustomerBasic.mrsj).
const QStringList &PriceLevelNames();
// A discount rate as stored: 1 when not above 0 or above 1.
Currency ClampDiscount(Currency d);
