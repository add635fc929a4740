#pragma once
// The refresh of the offline file's master copies from the server (the start-up
// wizard's "开始更新数据"). Each table is replaced in one local transaction: a table
// whose copy fails keeps its old rows, the failure is logged and the next table
// goes on. Columns are copied by name where both sides have them; money and
// quantity columns become the file's exact ten-thousandths.
#include "core/db/dbconnection.h"
#include <QString>

namespace Pos {

// What to refresh besides the tables always refreshed (the wizard's check boxes).
struct RefreshChoice {
    bool goods = true;       // 商品基本信息: PartBasic
    bool stock = true;       // 商品库存数量: Stock
    bool members = true;     // 会员信息: Member
    bool operators = true;   // 操作员信息: Users
    bool warehouses = true;  // 仓库信息: WareBasic, U_Ware
    bool memberTypes = true; // 会员类型: Member_Type
};

// Where the refresh reports: lines of its log and the progress (0..100).
class RefreshLog {
public:
    virtual ~RefreshLog() = default;
    virtual void clear() = 0;
    virtual void line(const QString &text) = 0;
    virtual void progress(int percent) = 0;
};

// Copies the master tables of account-set database `database` on `server` into the
// offline file. True when every table was copied.
bool UpdateLocalData(const ServerSettings &server, const QString &database, const RefreshChoice &choice, RefreshLog &log);
}
