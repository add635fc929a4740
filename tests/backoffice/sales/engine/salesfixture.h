#pragma once
// A shop for the sales posting tests: one warehouse, goods of every costing method,
// customers, and helpers that build the documents the sales forms hand over.
#include "backoffice/sales/engine/salessave.h"
#include "core/posting/documentposting.h"
#include "tests/support/bookstest.h"
#include "tests/support/postingfixture.h"
#include "tests/support/testsupport.h"

class SalesTest : public PostingFixture::BooksChecked<TestSupport::DbTest> {
protected:
    static inline const QString W = QStringLiteral("主仓库");
    void SetUp() override;

    static Posting::Line line(const QString &goods, Currency sl, Currency dj, Currency dzl = 1, bool aux = false)
    {
        Posting::Line l;
        l.goods = goods, l.sl = sl, l.dj = dj, l.dzl = dzl, l.auxUnit = aux;
        return l;
    }
    // A document of the customer with the given lines and money (as the form shows it).
    static Posting::Document doc(const QString &customer, QList<Posting::Line> lines, Currency due = {},
                                 Currency paid = {}, Currency discount = {});
    void receive(const QList<Posting::Line> &lines);
    void exec(const QString &sql);
    Currency value(const QString &sql, const QString &arg = {});
    int count(const QString &sql, const QString &arg = {});
    QString text(const QString &sql, const QString &arg = {});
    // Stock equals the movements and the open layers stay within what came in, for every
    // goods; first-in first-out goods' open layers sum to their stock; each customer's
    // balance moved exactly by the open amounts of its heads.
    void expectInvariants();
};
