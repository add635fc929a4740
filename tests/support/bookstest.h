#pragma once
// A test of postings on a fresh account set: the posting objects installed, the
// cash account "现金", the supplier S1 and the customer C1. When the test ends the
// books' invariants (PostingFixture::booksFaults: stock, layers, value, per-goods totals, accounts) must
// hold, read on a connection of the check's own, so a test that left the program's
// main connection elsewhere (a counter gone offline) is checked all the same.
#include "core/base/currency.h"
#include "core/posting/documentposting.h"
#include "tests/support/testsupport.h"

namespace PostingFixture {

// Fails the running test with one line per fault when the books' invariants do not
// hold on database dbName, read on a connection of the check's own.
void expectBooksWhole(const QString &dbName);

// A test of any fixture on a fresh account set (a DbTest or one derived from it) whose
// books are checked when it ends, for fixtures that bring their own data.
template <class Base>
class BooksChecked : public Base {
protected:
    void TearDown() override
    {
        if (checkBooks) expectBooksWhole(this->dbName);
        Base::TearDown();
    }
    // off in a test that writes stock, layers or journal rows by hand, outside any posting
    bool checkBooks = true;
};

class BooksTest : public BooksChecked<TestSupport::DbTest> {
protected:
    explicit BooksTest(Currency cashOpening = {}) : m_cashOpening(cashOpening) {}
    void SetUp() override;
    // A document of the supplier S1, of the customer C1.
    static Posting::Document supplierDocument();
    static Posting::Document customerDocument();
    // A receipt of the counter's offline file under key "K<serial>" and number
    // `day`-serial (5000 + serial), sold at 10:00 that day by 收银 out of 主仓库 and paid
    // `amount` in cash.
    static Posting::CounterReceipt cashReceipt(int serial, const QString &day, Currency amount,
                                               const QList<Posting::Line> &lines);

private:
    Currency m_cashOpening;
};
}
