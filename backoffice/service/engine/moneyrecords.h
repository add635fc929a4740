#pragma once
// Expenses ("费用支出") and other income ("其它收入"): the items each kind keeps (Fy_Sr)
// and the records (Fy_Sr_jl) that move a settlement account's balance. The two kinds
// are twins; everything that tells them apart is the Side table below, so every
// routine and form is written once.
//
// Each save and each delete is one transaction: the record, its stored balance dqje
// (the account's balance including the record, read after the record's own write)
// and, for an edit or delete, its operation-log row. Refusals come back as
// Refusal: MoneyItemExists, MoneyItemInUse, MoneyRowGone.
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TMyADOQuery;

namespace MoneyRecords {

struct Side {
    int zt;                 // Fy_Sr.zt and Fy_Sr_jl.zt: 0 expense, 1 other income
    const char *word;       // "费用" / "收入"
    const char *entryName;  // entry dialog Name ("F_Money_OutAdd")
    const char *entryCaption, *entryGroup;            // "添加支出费用", "支出费用"
    const char *itemLabel, *amountLabel, *accountLabel; // "费用名称：", "付款金额：", "付款方式："
    const char *emptyItem, *emptyAccount;             // messages
    const char *editCaption;  // also the log text after an edit
    const char *itemListCaption, *itemColumn;         // "费用设置", "费用名称"
    const char *listName, *listCaption, *summaryPage, *detailPage; // "F_Money_Out", "费用支出", ...
    const char *itemTitle, *amountTitle, *accountTitle;
    const char *summaryPrint, *detailPrint;
    const char *addCommand, *editCommand, *deleteCommand; // "添加支出", "修改支出", "删除支出"
    const char *statusText;
    const char *deleteQuestion;
    const char *deleteLogHead, *deleteLogItem, *deleteLogAmount; // "删除费用支出:", "[费用名称", "[付款金额"
    int rightEdit, rightDelete; // positions in U_Money
};
const Side &expense();
const Side &income();
const Side &side(int zt);

// ---- items
struct Item {
    int id = 0;
    QString name, remark;
};
// The items of a kind (all columns of Fy_Sr: id, mc, zt, bz), in id order.
void openItems(TMyADOQuery &q, int zt);
QStringList itemNames(int zt, const QString &conn = DbConnection::mainConnectionName());
// Adds (id 0) or changes an item; returns its id. The name is trimmed; an empty name
// is the caller's to refuse. A new name may not be taken within the kind, a changed
// one not by any other item of either kind (MoneyItemExists). A rename reaches the
// records of the item's kind that bear the old name.
int saveItem(int zt, const Item &item, const QString &conn = DbConnection::mainConnectionName());
// True when some record (of either kind) names the item.
bool itemInUse(const QString &name, const QString &conn = DbConnection::mainConnectionName());
// Deletes an item no record names (MoneyItemInUse otherwise).
void deleteItem(int id, const QString &conn = DbConnection::mainConnectionName());

// ---- records
struct Record {
    int id = 0;          // 0: a new record
    QString item;        // Fy_Sr_jl.mc
    Currency amount;     // as typed; the kind says whether it leaves or enters the account
    QDate day;           // rq: this day and the time of saving
    QString handler, account, remark;
};
struct Saved {
    int id = 0;
    Currency dqje;
};
// Records or changes a record of the kind in one transaction. `now` gives the time of
// day of rq and of the log row.
Saved saveRecord(int zt, const Record &r, const QString &operatorName,
                 const QDateTime &now = QDateTime::currentDateTime(),
                 const QString &conn = DbConnection::mainConnectionName());
// Deletes a record and logs the kind's delete text with its item and amount.
void deleteRecord(int zt, int id, const QString &item, Currency amount, const QString &operatorName,
                  const QDateTime &now = QDateTime::currentDateTime(),
                  const QString &conn = DbConnection::mainConnectionName());
// The log text of a deleted record: "删除费用支出:[费用名称房租];[付款金额1200元]".
QString deleteLogText(int zt, const QString &item, Currency amount);

// ---- lists: records of the kind whose day lies in [from, to], of one item unless
// `item` is empty.
struct ListFilter {
    QDate from, to;
    QString item;
};
// Per item: mc, zje (sum of je), in item order.
void openSummary(TMyADOQuery &q, int zt, const ListFilter &f);
// Every column of the records, newest first.
void openDetail(TMyADOQuery &q, int zt, const ListFilter &f);
}
