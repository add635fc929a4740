// One line amount: price × quantity × rate, exact, rounded once to four decimals, half
// away from zero, the same in the program and in the database, so a posted document
// holds and reports the sum its form showed.
#include "core/lines/docline.h"
#include "tests/backoffice/sales/engine/salesfixture.h"

namespace {
Currency c(const char *t) { return Currency::fromString(QString::fromLatin1(t)); }

struct AmountCase {
    const char *dj, *sl, *dzl, *amount;
};
const AmountCase kAmounts[] = {
    {"0.3333", "0.5", "0.95", "0.1583"},  // dj × sl rounded first: 0.1584
    {"1.2345", "0.5", "0.9", "0.5555"},   // dj × sl rounded first: 0.5556
    {"1.0001", "0.5", "1", "0.5001"},     // 0.50005: half away from zero
    {"1.0001", "-0.5", "1", "-0.5001"},   // an exchange's goods taken back
    {"2.5", "3", "0.333", "2.4975"},
    {"9.99", "0", "0.8", "0"},
};
}

TEST_F(SalesTest, LineAmountIsOneRuleInProgramAndDatabase)
{
    for (const AmountCase &k : kAmounts) {
        SCOPED_TRACE(std::string(k.dj) + " x " + k.sl + " x " + k.dzl);
        EXPECT_EQ(DocLines::product3(c(k.dj), c(k.sl), c(k.dzl)), c(k.amount));
        EXPECT_EQ(value(QStringLiteral("select kv_LineAmount(%1, %2, %3)").arg(k.dj, k.sl, k.dzl)), c(k.amount));
    }
    // a sale of the positive cases: its head, its journal and the day's sales figure
    // hold the sum the form showed
    QList<DocLines::Line> shown;
    QList<Posting::Line> lines;
    for (const AmountCase &k : kAmounts) {
        if (c(k.sl) <= Currency()) continue;
        DocLines::Line l;
        l.dj = c(k.dj), l.sl = c(k.sl), l.dzl = c(k.dzl);
        shown << l;
        lines << line(QStringLiteral("A"), l.sl, l.dj, l.dzl);
    }
    const Currency total = DocLines::totals(shown).amount;
    EXPECT_EQ(total, c("3.7114"));
    const QString no = SalesSave::SaveXS(doc(QStringLiteral("C1"), lines, total, total));
    EXPECT_EQ(value(QStringLiteral("select YS_je from PJ_CK where id=:v0"), no), total);
    EXPECT_EQ(value(QStringLiteral("select sum(kv_LineAmount(Dj, Sl, dzl)) from StockChange where id=:v0"), no), total);
    EXPECT_EQ(value(QStringLiteral("select v from StockDaySum where Zt=4 and P_ID='A'")), total);
    expectInvariants();
}
