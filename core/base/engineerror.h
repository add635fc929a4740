#pragma once
// The one table of engine refusals. A database function refuses with its own SQLSTATE
// ("KV" and three digits) and puts only the variable part (a goods name, a list) into
// the message; the engine turns the state into the text the user sees here, and names
// the field the refusal is about so a form can put the focus on its widget.
#include "core/base/refusal.h"
#include <QString>
#include <optional>

namespace EngineError {

enum class Code : int {
    None = 0,
    ShortageList = 1,        // KV001 the lines exceed the warehouse stock (argument: the list)
    Shortage = 2,            // KV002 one line exceeds the stock (argument: goods name)
    FifoShortage = 3,        // KV003 a first-in first-out line exceeds the stock (goods name)
    UnknownGoods = 4,        // KV004 a work line names goods that do not exist (goods code)
    QuantityNotPositive = 5, // KV005 quantity 0 or below
    NegativePrice = 6,       // KV006 price below 0
    NegativeRate = 7,        // KV007 discount rate below 0
    NumbersUsedUp = 8,       // KV008 the operator's 9999 serials of the day are used
    HeldTakenOver = 9,       // KV009 the held document or order was taken over already
    NoLines = 10,            // KV010 a document without lines
    NoOutWarehouse = 11,     // KV011 exchange: no warehouse for the given-out lines
    CostNeeded = 12,         // KV012 a manual-cost line reached posting without a typed cost
    HeldClosed = 13,         // KV013 opening a held document or order that was taken over in full
    AlreadyReturned = 14,    // KV014 returning against a posted document that was returned against
    ReturnShortageList = 15, // KV015 a purchase return exceeds the warehouse stock (the list)
    ReturnShortage = 16,     // KV016 one return line exceeds the stock (goods name)
    ReturnFifoShortage = 17, // KV017 a first-in first-out return line exceeds the stock (goods name)
    NotStockGoods = 18,      // KV018 goods kept without stock on a purchase return (goods name)
    TransferShortageList = 19, // KV019 a transfer exceeds the sending warehouse's stock (the list)
    LossShortageList = 20,   // KV020 a loss exceeds the warehouse stock (the list)
    LossShortage = 21,       // KV021 one loss line exceeds the stock (goods name)
    LossFifoShortage = 22,   // KV022 a first-in first-out loss line exceeds the stock (goods name)
    SplitShortage = 23,      // KV023 a split exceeds the stock of the split goods (the stock)
    BundleShortageList = 24, // KV024 a bundle's components exceed the stock (the list)
    SplitCoefficient = 25,   // KV025 a split coefficient 0 or below (goods name)
    BundleCoefficient = 26,  // KV026 a bundle coefficient 0 or below (goods name)
    FifoCostChange = 27,     // KV027 an average-cost change of first-in first-out goods
    CardBalanceShort = 28,   // KV028 a counter sale pays more stored value than the member holds (member)
    PointsShort = 29,        // KV029 a counter sale pays with more points than the member holds (member)
    CounterNumbersUsedUp = 30, // KV030 the operator's online counter serials of the day (below 5000) are used
    RepairShortageList = 31, // KV031 a repair order's parts exceed the warehouse stock (the list)
    MoneyItemExists = 60,    // KV060 an expense or income item name already used (the kind word)
    MoneyItemInUse = 61,     // KV061 an item that records name is not deleted (the kind word)
    MoneyRowGone = 62,       // KV062 the record or journal movement edited or deleted is no longer there
    MoneySameAccount = 63,   // KV063 a transfer from an account to itself
    QuotationNumbersUsedUp = 56, // KV056 the day's 9999 quotation serials are used
    CountPosted = 32,        // KV032 a stock count sheet that was posted already (sheet number)
    NegativeCount = 33,      // KV033 a counted quantity below 0 (goods name)
    CountEmpty = 34,         // KV034 a stock count sheet without lines (sheet number)
    OpeningHasBusiness = 35, // KV035 an opening of goods that have other movements in the warehouse
};

// The field a refusal is about.
enum class Field { None, Quantity, Price, Rate, Goods, Warehouse, Number, Lines, Cost, StoredValue, Points };

// The code of a server state ("KV005" -> QuantityNotPositive); None for any other state.
Code fromSqlState(const QString &sqlState);
// The state of a code ("KV005").
QString sqlState(Code code);
// The text shown for a refusal; `argument` fills the variable part where the text has one.
QString text(Code code, const QString &argument = {});
Field field(Code code);
// The primary message of a server error text: without the severity in front and the
// context, detail and hint lines the server adds after it.
QString primaryMessage(const QString &serverText);
// What a user is shown of a server error text: the primary message with the server's
// DETAIL and HINT lines, without the severity in front, the quoted statement line, the
// internal query and the CONTEXT lines (one per calling PL/pgSQL statement) and the
// SQLSTATE the driver appends in parentheses. A text that is no server error's comes
// back as it is.
QString shownMessage(const QString &serverText);

// The name a refusal carries for a field ("Quantity"; empty for None).
QString fieldName(Field field);

// What a failed statement's server state means where the caller knows it: the refusal
// for a unique key already taken (23505) and for a text longer than its column (22001).
struct KnownStates {
    std::optional<Refusal> taken = std::nullopt;
    std::optional<Refusal> tooLong = std::nullopt;
};
// The refusal a server state stands for: a database function's own state (KVnnn) as
// its table text, filled with the variable part the server sent (the primary line of
// `serverText`); 23505 and 22001 as the caller's refusals for them. None for any other
// state: that is a failure, and the caller throws the server's error on.
std::optional<Refusal> refusalFor(const QString &sqlState, const QString &serverText, const KnownStates &known = {});

}
