#pragma once
// The sale and return forms against a real account set: "admin" logged in with every
// right, one warehouse, a handler, a payment method, customers and goods in stock,
// and the form opened the way the main window opens it (docked in a tab).
#include "core/base/currency.h"
#include "core/formkit/formhost.h"
#include "tests/support/adminfixture.h"
#include "tests/support/bookstest.h"
#include <QTabWidget>

class QWidget;

class SalesFormTest : public PostingFixture::BooksChecked<AdminTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Goods: A and B average-costed, 20 in stock at 5.00 (A retail 10.00, level-2
    // price 8.00, barcode 6900001; B retail and level-2 price 15.00); M average-costed,
    // minimum price 9.00, 箱 = 12 个, 120 个 in stock at 8.40. Customers: C1 (default,
    // balance 0), C3 (price level 2, rate 0.95, phone 13800000003).
    static inline const QString Warehouse = QStringLiteral("主仓库");
    static inline const QString Handler = QStringLiteral("张三");
    static inline const QString Payment = QStringLiteral("现金");

    // Position `n` of the U_Sale rights string set to '0'.
    static void denySale(int n);
    // Opens (or brings forward) the form of that function as the main window does.
    QWidget *openTab(const QString &formName, const QString &formClass);

    QTabWidget pages;
    FormHost host{&pages};
};

namespace SalesFixture {
Currency money(const QString &sql, const QVariantList &params = {});
QString text(const QString &sql, const QVariantList &params = {});
}
