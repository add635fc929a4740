#pragma once
// A counter on the test's account set: the counter's data module, the settings that
// name the test's server and account set, goods, a member and an operator with the
// counter right; and the offline file with a helper that writes a receipt the way
// the offline sale does (head with its key and POSXS_ZT 0, one StockChange row a line).
// When a test ends the server's books must be whole, as after any posting test.
#include "core/base/currency.h"
#include "core/posting/documentposting.h"
#include "pos/engine/localrefresh.h"
#include "pos/engine/pos_dm.h"
#include "tests/support/bookstest.h"
#include <QSqlDatabase>
#include <QVariantList>
#include <memory>

namespace PosTest {

// A refresh log nobody reads.
struct NoLog : Pos::RefreshLog {
    void clear() override {}
    void line(const QString &) override {}
    void progress(int) override {}
};

struct SoldLine {
    QString goods;
    Currency sl, dj;
    QString unit;        // T_P_Unit: the goods' unit or its auxiliary unit
    Currency dzl = 1;
    QString bz;          // the line's note: 销售, 赠送, 退货 (a line taken back, its quantity negative)
};
struct OfflineReceipt {
    QString number;
    QString member;      // C_id
    Currency ys, ss, fkXj, fkCzk, fkJf;
    int points = 0, pointsUsed = 0;
    QList<SoldLine> lines;
    QString key;         // filled by saveOffline
};

class CounterTest : public PostingFixture::BooksTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // SysSetup.ini [Server] naming this run's cluster and [POS] DateZT_Name this database.
    void nameServerInSettings();
    // Runs SQL on the account set (server side).
    void exec(const QString &sql, const QVariantList &values = {});
    // Stock on the server as a receipt from S1 into 主仓库 brings it (quantity and
    // price per base unit), so the books hold what the counter then sells. Returns the
    // receipt's number.
    QString stockUp(const QList<Posting::Line> &lines);
    Currency scalar(const QString &sql);
    // The offline file, opened on its own connection.
    QSqlDatabase local();
    void localExec(const QString &sql, const QVariantList &values = {});
    QVariant localValue(const QString &sql, const QVariantList &values = {});
    // True when another program cannot take the operator's login marker.
    bool markTaken(const QString &name);
    // Writes the receipt into the offline file; returns its key.
    QString saveOffline(OfflineReceipt &r);
    std::unique_ptr<Pos::TDM> pos;
};
}
