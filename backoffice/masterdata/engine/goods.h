#pragma once
// Goods items (table PartBasic, extra barcodes in SP_TM). The record as the goods
// editor and the goods import fill it, its derived columns, the proposed code of a
// new item, and the writers: each runs inside the caller's transaction, so an
// import can write row by row in its own; Save() is the editor's one save.
#include "backoffice/masterdata/engine/openingstock.h"
#include "core/base/currency.h"
#include "core/base/refusal.h"
#include <QString>
#include <QStringList>
#include <optional>

namespace Goods {

struct GoodsRecord {
    QString P_ID, P_Name, P_NameShort, P_Type, P_Brand;
    QString P_Specifications; // class code (Part_Class.Child_Num)
    QString P_Unit, P_Tm, P_A_Unit;
    int Unit_Connec = 1;
    QString P_Tm1; // auxiliary barcode as typed; stored only with an auxiliary unit
    Currency P_A_TradePrice, P_A_RetailPrice, P_A_Member_Price;
    int costing = 0; // 0 加权平均法, 1 先进先出法, 2 手工指定法
    int P_StockUp = 0, P_StockDown = 0;
    int lifeUnit = 0;   // P_Useful_Life_zt: 0 none, 1 days, 2 months, 3 years
    int lifeNumber = 0; // the number entered in that unit
    QString P_Address, P_BZ, hjwz;
    bool P_StopUse = false;
    Currency P_PurchasePrice1, P_PurchasePrice2, P_PurchasePrice3;
    Currency P_TradePrice1, P_TradePrice2, P_TradePrice3;
    Currency P_RetailPrice, P_MinimumPrice, P_Member_Price;
    int tc = 0; // Codes::CommissionMode
    Currency Tc_Money;
    int Kc_SP = 0; // 0 stock-kept, 1 not kept in stock

    // "1条=10盒" with base unit, auxiliary unit and a non-zero relation, else "".
    QString unitConnecText() const;
    // The auxiliary barcode as stored: empty without an auxiliary unit.
    QString storedAuxBarcode() const;
    // Shelf life in days: the number times 1, 30 or 365; 0 without a unit.
    int usefulLifeDays() const;
    // "6月", "7天", "2年"; "无" without a shelf life.
    QString usefulLifeText() const;
    QString costingText() const;
};

// The unit word of a shelf-life unit ("天", "月", "年"; "" for none).
QString lifeUnitWord(int unit);
// Days per unit: 1, 30, 365 (0 for none).
int lifeUnitDays(int unit);
// Position of a costing text among the three methods; 0 when unknown.
int costingPos(const QString &text);
QString costingText(int pos);

// The proposed code of a new item: empty when automatic numbering is off or some
// code is not a whole number; else the highest code plus one, at least five digits.
QString GetSpId();
// The same rule over a given numbering switch (for callers that test it).
QString NextCode(bool autoNumbering);

// True when an item other than `exceptCode` has the non-empty barcode `tm`.
bool BarcodeTaken(const QString &tm, const QString &exceptCode = {});
// True when an item with this code exists (codes compare trimmed, without case).
bool CodeExists(const QString &code);
// True when the item has any stock movement (its costing method is then fixed).
bool HasMovements(const QString &code);

// Refusals the editor shows with their field.
inline const QString CodeTakenText = QStringLiteral("该商品编码已经存在，请重新输入！");

// Inserts a new item (Lately_PurchasePrice 0) inside the caller's transaction.
// Throws Refusal(CodeTakenText, "AdvEdit1") when the code exists, also when a
// second workstation saved it meanwhile; DbError otherwise.
void Insert(const GoodsRecord &r);
// Rewrites every editor column of the item except its code and latest purchase price.
void Update(const GoodsRecord &r);
// Replaces the item's extra barcodes by the non-empty trimmed lines, in order.
void WriteBarcodes(const QString &code, const QStringList &lines);
// Gives every item of the class this commission mode and amount (four decimals).
void ApplyClassCommission(const QString &classCode, int tc, Currency money);

struct SaveRequest {
    GoodsRecord record;
    bool adding = true;
    QStringList extraBarcodes;       // memo lines as typed
    bool classCommission = false;    // "…类商品都按该提成模式"
    std::optional<OpeningStock::Entry> opening; // written only when adding a stock-kept item
};
// The editor's save in one transaction: the goods row, its extra barcodes, the
// opening stock and the class commission; any failure leaves none of them.
void Save(const SaveRequest &request);

// Deleting an item: refused with "该商品已经发生过业务，不能删除！" when it has any
// movement besides opening stock.
void CheckDeletable(const QString &code);
// Deletes the item with its opening layers, stock rows, extra barcodes and counter
// prices in one transaction (checks again inside it).
void Delete(const QString &code);
// Tables emptied of the item's rows by the force delete, in order (column in brackets
// when it is not P_ID).
extern const QStringList ForceDeleteTables;
// Deletes the item and its whole history in one transaction and logs
// "强制删除商品：[code]".
void ForceDelete(const QString &code);
// Stops an item in use or puts a stopped one back in use; returns the new state.
bool ToggleStop(const QString &code);
}
