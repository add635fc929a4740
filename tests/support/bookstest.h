#pragma once
// A test of postings on a fresh account set: the posting objects installed, the
// cash account "现金", the supplier S1 and the customer C1. When the test ends the
// books' invariants (PostingFixture::booksFaults: stock, layers, value, accounts) must
// hold, read on a connection of the check's own, so a test that left the program's
// main connection elsewhere (a counter gone offline) is checked all the same.
#include "core/base/currency.h"
#include "core/posting/documentposting.h"
#include "tests/support/testsupport.h"

namespace PostingFixture {

class BooksTest : public TestSupport::DbTest {
protected:
    explicit BooksTest(Currency cashOpening = {}) : m_cashOpening(cashOpening) {}
    void SetUp() override;
    void TearDown() override;
    // off in a test that writes stock or layers by hand, outside any posting
    bool checkBooks = true;
    // A document of the supplier S1, of the customer C1.
    static Posting::Document supplierDocument();
    static Posting::Document customerDocument();

private:
    Currency m_cashOpening;
};
}
