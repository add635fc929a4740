// Keyed totals: rows of several grouped statements merged by key, ordered by the
// total ("px") and by any column, handed on as grid rows.
#include "backoffice/reports/engine/keyedtotals.h"
#include <gtest/gtest.h>

TEST(KeyedTotals, MergesByKeyOrdersAndGivesRows)
{
    KeyedTotals t({QStringLiteral("P_ID")}, {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("thje"), QStringLiteral("zje")});
    // sales, then returns of the same and of other goods; texts kept from the first row that has them
    t.add({{"P_ID", "A"}, {"P_Name", "可乐"}, {"xssl", "3"}, {"xsje", "9.00"}});
    t.add({{"P_ID", "B"}, {"P_Name", "雪碧"}, {"xssl", "1"}, {"xsje", "2.50"}});
    t.add({{"p_id", "A"}, {"P_NAME", "别名"}, {"thje", "-3.00"}});
    t.add({{"P_ID", "C"}, {"P_Name", "芬达"}, {"thje", "-1.25"}});
    t.add({{"P_ID", "B"}, {"xsje", "20.00"}});
    ASSERT_EQ(t.rowCount(), 3);
    t.computeEach([](KeyedTotals::Row &r) { r.setNumber(QStringLiteral("zje"), r.number(QStringLiteral("xsje")) + r.number(QStringLiteral("thje"))); });
    t.sortBy(QStringLiteral("zje"));
    const QStringList fields{QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("zje"), QStringLiteral("xssl")};
    auto rows = t.rows(fields);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("B"));
    EXPECT_EQ(rows[0][2].value<Currency>(), Currency::fromRaw(225000));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("可乐"));
    EXPECT_EQ(rows[1][2].value<Currency>(), Currency::fromInt(6));
    EXPECT_EQ(rows[2][0].toString(), QStringLiteral("C"));
    EXPECT_EQ(rows[2][3].value<Currency>(), Currency()); // a number no statement gave is 0
    // re-sorted by another column, text ascending; keys still merge after a sort
    t.sortBy(QStringLiteral("P_Name"), Qt::AscendingOrder);
    t.add({{"P_ID", "C"}, {"xssl", "4"}});
    rows = t.rows(fields);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("可乐"));
    EXPECT_EQ(t.rowCount(), 3);
    for (const auto &r : rows)
        if (r[0].toString() == QStringLiteral("C")) EXPECT_EQ(r[3].value<Currency>(), Currency::fromInt(4));
}
