// Print variables and the purchase SMS text of the sales documents.
#include "backoffice/sales/engine/salesprint.h"
#include <gtest/gtest.h>

using namespace SalesPrint;

namespace {
Currency c(const char16_t *t) { return Currency::fromString(t); }

Sheet sheet()
{
    Sheet s;
    s.customer = QStringLiteral(" 客户甲 ");
    s.date = QDate(2026, 3, 5);
    s.number = QStringLiteral("CK2026030501-0001");
    s.warehouse = QStringLiteral("主仓库");
    s.returnWarehouse = QStringLiteral("退货仓");
    s.due = c(u"100"), s.paid = c(u"60"), s.discount = c(u"5"), s.debt = c(u"35");
    return s;
}
}

// The balance line each document prints is the balance the posting leaves.
TEST(SalesPrint, BalanceAfterTheDocument)
{
    struct Case {
        const char *what;
        QHash<QString, QString> (*vars)(const Sheet &);
        Currency balance, debt, prepay;
        bool refund;
        const char *expected;
    };
    const Case cases[] = {
        {"sale adds debt and prepayment used", &saleVariables, c(u"-100"), c(u"10"), c(u"80"), false, "客户预付：10.00"},
        {"sale onto a debt", &saleVariables, c(u"20"), c(u"30"), {}, false, "客户欠款：50.00"},
        {"return lowers a debt", &returnVariables, c(u"100"), c(u"30"), {}, false, "客户欠款：70.00"},
        {"return below zero", &returnVariables, c(u"20"), c(u"30"), {}, false, "客户预付：10.00"},
        {"exchange receiving", &exchangeVariables, c(u"10"), c(u"5"), c(u"0"), false, "客户欠款：15.00"},
        {"exchange refunding", &exchangeVariables, c(u"10"), c(u"20"), {}, true, "客户预付：10.00"},
        {"balance exactly 0", &saleVariables, {}, {}, {}, false, "客户预付：0.00"},
    };
    for (const Case &k : cases) {
        Sheet s = sheet();
        s.balance = k.balance, s.debt = k.debt, s.prepay = k.prepay, s.refund = k.refund;
        EXPECT_EQ(k.vars(s).value(QStringLiteral("客户欠款")), QString::fromUtf8(k.expected)) << k.what;
    }
}

TEST(SalesPrint, DocumentVariables)
{
    Sheet s = sheet();
    s.prepay = c(u"12.5");
    const auto sale = saleVariables(s);
    EXPECT_EQ(sale.value(QStringLiteral("日期")), QStringLiteral("2026-03-05"));
    EXPECT_EQ(sale.value(QStringLiteral("出货仓库")), QStringLiteral("主仓库"));
    EXPECT_EQ(sale.value(QStringLiteral("应收金额")), QStringLiteral("100.00"));
    EXPECT_EQ(sale.value(QStringLiteral("预付款扣除")), QStringLiteral("预付款扣除：12.50"));
    EXPECT_EQ(returnVariables(s).value(QStringLiteral("收货仓库")), QStringLiteral("主仓库"));
    EXPECT_EQ(returnVariables(s).value(QStringLiteral("实付金额")), QStringLiteral("60.00"));
    s.prepay = {};
    s.refund = true;
    const auto ex = exchangeVariables(s);
    EXPECT_EQ(ex.value(QStringLiteral("退回仓库")), QStringLiteral("退货仓"));
    EXPECT_EQ(ex.value(QStringLiteral("换出仓库")), QStringLiteral("主仓库"));
    EXPECT_EQ(ex.value(QStringLiteral("应收金额")), QStringLiteral("应退金额：100.00"));
    EXPECT_EQ(ex.value(QStringLiteral("实收金额")), QStringLiteral("实退金额：60.00"));
    EXPECT_EQ(ex.value(QStringLiteral("预付款扣除")), QString());
    s.refund = false;
    EXPECT_EQ(exchangeVariables(s).value(QStringLiteral("应收金额")), QStringLiteral("应收金额：100.00"));
}

TEST(SalesPrint, PurchaseSmsReplacesEveryPlaceholder)
{
    const QString text = purchaseSmsText(
        QStringLiteral("<客户名称>您好，消费<消费金额>/<应收金额>，实收<实收金额>，优惠<优惠金额>，欠<欠款金额>，积分<本次积分>，"
                       "<当前日期> <当前时间>。<客户名称>"),
        sheet(), QDateTime(QDate(2026, 3, 5), QTime(9, 8, 7)));
    EXPECT_EQ(text, QStringLiteral("客户甲您好，消费100.00/100.00，实收60.00，优惠5.00，欠35.00，积分0，2026-03-05 09:08:07。客户甲"));
}
