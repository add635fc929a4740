#pragma once
// The variables the sales documents hand to their templates (sale "xsd", sales return
// "xsthd", exchange "xshhd", whose two line sets the form binds: "lines" the goods
// taken back, "lines2" the given-out goods), and the customer's purchase SMS text.
// Without widgets; the forms fill the values as they show them, the print service
// adds the company variables.
#include "core/base/currency.h"
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

namespace SalesPrint {

// The sheet as the form shows it.
struct Sheet {
    QString customer, contact, phone, address;
    QDate date;
    QString number;
    QString warehouse;         // sale: outgoing; return: receiving; exchange: outgoing
    QString returnWarehouse;   // exchange: where the goods taken back go
    QString handler, invoiceNo, remark, settlement, operatorName;
    Currency due, paid, discount, debt; // YS/SS/YH/QK (a return: YF/SF/YH/QK)
    Currency prepay;           // YFK
    Currency balance;          // the customer's balance as shown, signed: negative when shown as "客户预付："
    Currency returnedTotal, givenTotal; // exchange: T and G
    bool refund = false;       // exchange: the shop pays the difference back (G < T)
};

// "客户欠款：" + B when B > 0, else "客户预付：" + (-B); two decimals.
QString balanceText(Currency b);

QHash<QString, QString> saleVariables(const Sheet &s);
QHash<QString, QString> returnVariables(const Sheet &s);
QHash<QString, QString> exchangeVariables(const Sheet &s);

// The customer's purchase SMS: the template with every placeholder replaced
// (<客户名称>, <消费金额>, <应收金额>, <实收金额>, <优惠金额>, <欠款金额>, <本次积分>,
// <当前日期>, <当前时间>).
QString purchaseSmsText(const QString &templ, const Sheet &s, const QDateTime &now = QDateTime::currentDateTime());
}
