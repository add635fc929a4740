#include "tests/support/bookstest.h"
#include "core/db/dbconnection.h"
#include "tests/support/postingfixture.h"

namespace PostingFixture {

void BooksTest::SetUp()
{
    DbTest::SetUp();
    ensureSchema();
    addSettlement(QStringLiteral("现金"), m_cashOpening);
    addSupplier(QStringLiteral("S1"), QStringLiteral("供应商一"));
    addCustomer(QStringLiteral("C1"), QStringLiteral("客户一"));
}

Posting::Document BooksTest::supplierDocument()
{
    Posting::Document d;
    d.partnerId = QStringLiteral("S1");
    d.partnerName = QStringLiteral("供应商一");
    return d;
}

Posting::Document BooksTest::customerDocument()
{
    Posting::Document d;
    d.partnerId = QStringLiteral("C1");
    d.partnerName = QStringLiteral("客户一");
    return d;
}

Posting::CounterReceipt BooksTest::cashReceipt(int serial, const QString &day, Currency amount,
                                               const QList<Posting::Line> &lines)
{
    Posting::CounterReceipt r;
    r.key = QStringLiteral("K%1").arg(serial);
    r.number = QStringLiteral("LS%1-%2").arg(QString(day).remove(u'-') + QStringLiteral("01")).arg(5000 + serial);
    r.dateTime = day + QStringLiteral(" 10:00:00");
    r.warehouse = QStringLiteral("主仓库");
    r.operatorName = QStringLiteral("收银");
    r.ysJe = r.ssJe = r.ss = r.fkXj = amount;
    r.lines = lines;
    return r;
}

void expectBooksWhole(const QString &dbName)
{
    const QString conn = QStringLiteral("books-check");
    DbConnection::open(conn, TestSupport::cluster(), dbName);
    const QStringList faults = booksFaults(conn);
    DbConnection::close(conn);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
}
