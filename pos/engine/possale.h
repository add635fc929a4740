#pragma once
// The sale of the sale screen, without widgets: its lines (T_Table rows under the
// sheet number), the member beside them, entry by code, barcode, auxiliary and extra
// barcode and scale label, line changes, holding, pricing and points, checkout
// rounding and saving. Everything runs on the working connection of Pos::DM(): the
// server online, the offline file offline, with the same rules on both.
//
// Refusals the cashier can mend, the engine's among them, come as Refusal (the text
// to show); database failures as DbError.
#include "core/lines/docline.h"
#include "backoffice/masterdata/engine/scalebarcode.h"
#include "backoffice/sales/engine/promotionprice.h"
#include "core/base/currency.h"
#include "core/base/engineerror.h"
#include "pos/engine/possql.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace Posting { class Session; }

namespace Pos {

// Sys_Setup, tmc and Member_JF as the sale screen reads them at start.
struct SaleSettings {
    bool selectMH = false;       // goods search by part of the text
    bool fkc = false;            // negative stock allowed
    int posWs = 2;               // decimals kept of the amount due
    bool posWsZt = false;        // cut off (true) or round
    bool smsTx = false;          // confirm the consumption message
    bool minimumPriceAsk = false; // P_MinimumPrice_TS
    bool belowCostRefuse = false; // set_xscb
    bool ic = false;
    int icLx = 0, icDk = 0;
    QString icMm;
    ScaleBarcode::Settings scale;
    Currency jfxf;               // points per yuan of a points payment; 0: off
    static SaleSettings Load();
};

// The member of the sale (empty id: none).
struct MemberInfo {
    QString id, name, type, tel, birthday, password;
    int birState = 0;
    Currency typeDiscount = Currency(1), balance, consume, pointsRate;
    int points = 0;
    bool autoUpgrade = false;
    bool isSet() const { return !id.isEmpty(); }
    // The type discount as the member panels show it: the rate followed by "折"
    // ("0.9折"); a rate of 1 is no discount at all and reads "无折扣", not "1折".
    QString discountText() const;
};

// One row of the goods search.
struct GoodsRow {
    QString id, name, unit, type, brand, address, auxUnit, barcode, auxBarcode;
    Currency stock, cost, trade1, trade2, trade3, retail, member, auxTrade, auxRetail, auxMember;
    int unitConnec = 0;
    bool kcSp = false;           // kept without stock
};

// One line of the sale with the goods values the screen and the save use.
struct SaleLine : DocLines::Line {
    Currency partSl;
    bool sptj = false, amountScale = false;
    Currency retail, member, auxRetail, auxMember, trade1, trade2, trade3, minimum;
    QString costing, classCode;
    bool kcSp = false, ownPoints = false;
    int pointsPerUnit = 0;
    Currency zhj() const;        // dj × dzl, two decimals
    Currency zje() const;        // dj × sl × dzl, two decimals
};

struct Totals {
    Currency quantity, amount;
};

// The key map of the sale screen: one row per key, the one place a key is named.
// The screen handles a key by its row's action and writes its shortcut list from
// the rows' names and captions, so the list never tells of a key that does
// something else.
enum class KeyAction {
    PrevLine, NextLine, DeleteLine, DeleteAll, Price, Quantity, Discount, Mode, Checkout, Member, HoldOrRetrieve,
    Drawer, Shortcuts, Reprint, Warehouse, Handler, ShiftRecords, Settings, Lock, Handover, ClearMember, Minimise,
    Scheme, ReadCard, Returns, HandlerItem, Exit
};
struct KeyRow {
    int key;                     // Qt::Key
    bool keypadOnly;             // the key of the numeric pad only
    bool needsLines;             // does nothing without lines (PageUp: a message)
    int right;                   // position in U_POS, 0: none
    KeyAction action;
    QString caption;             // what the shortcut list says it does
    bool ctrl = false;           // pressed with Ctrl
    int lastKey = 0;             // a row for the keys key ... lastKey (Ctrl+0 … Ctrl+9)
};
const QList<KeyRow> &KeyMap();
// The row for a key press; nothing for keys the map does not hold. Function keys act
// only without Shift, Ctrl or Alt, except Ctrl+F2 (returns); Ctrl+0 … Ctrl+9 choose
// a handler.
std::optional<KeyRow> FindKey(int key, bool shift, bool ctrl, bool alt, bool keypad);
// The key of a row as the shortcut list names it ("F5", "*", "Ctrl+F2", "Ctrl+0…9").
QString KeyName(const KeyRow &row);
// The shortcut list: one line per action in the map's order, its keys joined by
// " 或 ", then its caption ("* 或 [ 修改单价").
QString ShortcutText();
// True for the characters the entry never takes ("+", "-", "=", "/", "*", "[", "]", "\").
bool IsKeyCharacter(QChar c);

// A quantity in its shortest decimal form ("1.25", "3").
QString QuantityText(Currency q);

// The amount due of a total: POSws 0, 1 or 2 decimals kept, cut off towards zero or
// rounded half away from zero; any other POSws: rounded to two decimals.
Currency RoundDue(Currency total, int posWs, bool cutOff);

// What the checkout hands to the save. A negative amount due is a return: money paid
// out, every means then negative (the checkout shows them as amounts paid out).
struct Payment {
    bool print = false;
    bool refund = false;         // the amount due was negative
    Currency total;              // YS_je: sum of the line amounts
    Currency receivable;         // SS_je: due − discount field
    Currency discount;           // YH_je: discount field + rounding
    Currency cashPart;           // due − every other means and the discount
    Currency card, credit, voucher, points; // stored value, bank card, voucher, points (money)
    Currency tendered;           // the cash field
    // From the checkout's fields.
    static Payment FromCheckout(Currency total, Currency due, Currency discountField, Currency cashField, Currency card,
                                Currency credit, Currency voucher, Currency points, bool print);
    // The cash the amount due leaves after the other means (and the discount): on a
    // sale what is still to pay, never below 0; on a return what is still to pay out,
    // never above 0. The cash handed over beyond it is the change.
    static Currency CashDue(Currency due, Currency others);
};

struct SaveResult {
    QString number;
    int pointsEarned = 0, pointsUsed = 0;
    Currency change, cashPart, quantity;
};

// Checks before the save's transaction.
struct SaveChecks {
    QString minimumPriceQuestion; // not empty: ask, No stops
    QString refusal;              // not empty: show, the save stops
};

// The sums of a sale that the points rule takes.
struct PointsSums {
    Currency ownAmount;          // lines of goods with their own points
    Currency ownPoints;          // their points (p_jf × sl), overlap taken out
    Currency amount;             // sale total − points payment
    Currency promotionAmount;    // special-price lines
    Currency overlapAmount;      // lines that are both
};

class Sale {
public:
    Sale();

    SaleSettings settings;
    QString operatorName, operatorCode, chainId;
    QString warehouse, handler;  // chosen warehouse; handler (empty: none)
    QString sheetNo, heldId;
    MemberInfo member;
    QDate today = QDate::currentDate();

    // The next sheet number of the operator and today (serials from 0001 online, 5001 offline).
    QString GetSheetNo() const;
    // New sheet number, held id cleared, member cleared; returns the new sheet's lines
    // (none unless some wait under its number, which are then re-priced).
    QList<SaleLine> NextSheet();

    QList<SaleLine> lines() const;
    static Totals totals(const QList<SaleLine> &lines);

    // The goods of the warehouse (and the goods kept without stock) that match the text:
    // its whole code or barcode, or with SelectMH any part of code, name, short name or
    // barcodes (a text of eight characters or more that is a whole code or barcode
    // finds that goods item only).
    QList<GoodsRow> SearchGoods(const QString &text) const;

    struct Entry {
        enum Kind { NotFound, Added, Several } kind = NotFound;
        QList<GoodsRow> hits;
    };
    // Enter in the entry field: a scale label, else a search (then the extra
    // barcodes). Throws Refusal for a shortage and a missing warehouse.
    Entry Enter(const QString &text);
    // Adds the chosen goods row as a new line; `entryText` tells an auxiliary barcode.
    void AddGoods(const GoodsRow &g, const QString &entryText);

    PromotionPrice::Result GetPrice(const QString &goods, Currency memberPrice, Currency retailPrice) const;

    // Line changes (by Auto_ID).
    void DeleteLine(int autoId);
    void DeleteAll();
    void SetMode(int autoId, const QString &bz);
    void SetPrice(int autoId, Currency price);
    void SetQuantity(int autoId, Currency quantity);
    enum class RateMode { Line, AllSales, LineOnTop, AllSalesOnTop };
    void SetRate(int autoId, Currency rate, RateMode mode);
    // The reference prices of the price menu.
    struct ReferencePrices { Currency trade1, trade2, trade3, retail, member; };
    ReferencePrices referencePrices(const QString &goods) const;

    // Holds the sale; returns the held id.
    QString Hold(const QDateTime &now = QDateTime::currentDateTime());

    // The usable member whose number or phone is the text (lowest number first).
    std::optional<MemberInfo> FindMember(const QString &text) const;
    void SetMember(const MemberInfo &m);
    void ClearMember();
    void Reprice();
    void Reprice(const QList<SaleLine> &lines);

    int CalcPoints(const PointsSums &s) const;
    int CalcPoints(const PointsSums &s, const QList<SaleLine> &lines) const;

    // The checks and the save take the sale's lines as the checkout read them (the
    // total the cashier took comes from the same lines); without them they read the
    // lines themselves.
    SaveChecks CheckSave() const;
    SaveChecks CheckSave(const QList<SaleLine> &lines) const;
    // The save's transaction; the lines leave the screen (the caller then calls NextSheet).
    SaveResult SaveSale(const Payment &p);
    SaveResult SaveSale(const Payment &p, const QList<SaleLine> &lines);
    // The consumption message of a saved sale to a member with a phone while the
    // message is switched on and the account set; empty otherwise.
    QString ConsumptionSms(const SaveResult &r, Currency total) const;

private:
    SaveResult saveOnServer(const Payment &p, const QList<SaleLine> &lines, int earned, int used);
    SaveResult saveOnFile(const Payment &p, const QList<SaleLine> &lines, int earned, int used);
    PointsSums pointsSums(const QList<SaleLine> &lines, Currency pointsPaid) const;
    std::optional<SaleLine> line(int autoId) const;
    QList<GoodsRow> search(const QString &text, bool contains) const;
    QSqlQuery &run(const QString &sql, const QVariantList &values = {}) const { return m_sql.run(sql, values); }
    mutable PosSql::Statements m_sql;
    // the server's posting, its statements kept prepared from sale to sale
    std::shared_ptr<Posting::Session> m_session;
    const void *m_sessionDriver = nullptr;
};
}
