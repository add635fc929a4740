#include "backoffice/sales/engine/salesprint.h"

namespace SalesPrint {
namespace {
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The variables every sales document shares.
QHash<QString, QString> common(const Sheet &s)
{
    return {
        {QStringLiteral("客户"), s.customer},
        {QStringLiteral("联系人"), s.contact},
        {QStringLiteral("联系电话"), s.phone},
        {QStringLiteral("日期"), day(s.date)},
        {QStringLiteral("单号"), s.number},
        {QStringLiteral("经办人"), s.handler},
        {QStringLiteral("备注"), s.remark},
        {QStringLiteral("结算方式"), s.settlement},
        {QStringLiteral("操作员"), s.operatorName},
    };
}

QString prepayText(Currency yfk)
{
    return yfk.isZero() ? QString() : QStringLiteral("预付款扣除：") + yfk.format(2);
}
} // namespace

QString balanceText(Currency b)
{
    return b > Currency() ? QStringLiteral("客户欠款：") + b.format(2) : QStringLiteral("客户预付：") + (-b).format(2);
}

QHash<QString, QString> saleVariables(const Sheet &s)
{
    QHash<QString, QString> v = common(s);
    v.insert(QStringLiteral("联系地址"), s.address);
    v.insert(QStringLiteral("出货仓库"), s.warehouse);
    v.insert(QStringLiteral("应收金额"), s.due.format(2));
    v.insert(QStringLiteral("实收金额"), s.paid.format(2));
    v.insert(QStringLiteral("优惠金额"), s.discount.format(2));
    v.insert(QStringLiteral("欠款金额"), s.debt.format(2));
    v.insert(QStringLiteral("发票号"), s.invoiceNo);
    v.insert(QStringLiteral("预付款扣除"), prepayText(s.prepay));
    // the balance this sale leaves: what was owed, plus the debt and the prepayment used
    v.insert(QStringLiteral("客户欠款"), balanceText(s.balance + s.debt + s.prepay));
    return v;
}

QHash<QString, QString> returnVariables(const Sheet &s)
{
    QHash<QString, QString> v = common(s);
    v.insert(QStringLiteral("收货仓库"), s.warehouse);
    v.insert(QStringLiteral("应付金额"), s.due.format(2));
    v.insert(QStringLiteral("实付金额"), s.paid.format(2));
    v.insert(QStringLiteral("优惠金额"), s.discount.format(2));
    v.insert(QStringLiteral("欠款金额"), s.debt.format(2));
    v.insert(QStringLiteral("发票号"), s.invoiceNo);
    // what is still owed to the customer on this return lowers the balance
    v.insert(QStringLiteral("客户欠款"), balanceText(s.balance - s.debt));
    return v;
}

QHash<QString, QString> exchangeVariables(const Sheet &s)
{
    QHash<QString, QString> v = common(s);
    v.insert(QStringLiteral("联系地址"), s.address);
    v.insert(QStringLiteral("退回仓库"), s.returnWarehouse);
    v.insert(QStringLiteral("换出仓库"), s.warehouse);
    v.insert(QStringLiteral("退回总额"), s.returnedTotal.format(2));
    v.insert(QStringLiteral("换出总额"), s.givenTotal.format(2));
    v.insert(QStringLiteral("应收金额"), (s.refund ? QStringLiteral("应退金额：") : QStringLiteral("应收金额："))
                                            + s.due.format(2));
    v.insert(QStringLiteral("实收金额"), (s.refund ? QStringLiteral("实退金额：") : QStringLiteral("实收金额："))
                                            + s.paid.format(2));
    v.insert(QStringLiteral("优惠金额"), s.discount.format(2));
    v.insert(QStringLiteral("欠款金额"), s.debt.format(2));
    v.insert(QStringLiteral("预付款扣除"), prepayText(s.prepay));
    const Currency moved = s.debt + s.prepay;
    v.insert(QStringLiteral("客户欠款"), balanceText(s.refund ? s.balance - moved : s.balance + moved));
    return v;
}

QString purchaseSmsText(const QString &templ, const Sheet &s, const QDateTime &now)
{
    QString t = templ;
    t.replace(QStringLiteral("<客户名称>"), s.customer.trimmed());
    t.replace(QStringLiteral("<消费金额>"), s.due.format(2));
    t.replace(QStringLiteral("<应收金额>"), s.due.format(2));
    t.replace(QStringLiteral("<实收金额>"), s.paid.format(2));
    t.replace(QStringLiteral("<优惠金额>"), s.discount.format(2));
    t.replace(QStringLiteral("<欠款金额>"), s.debt.format(2));
    t.replace(QStringLiteral("<本次积分>"), QStringLiteral("0"));
    t.replace(QStringLiteral("<当前日期>"), now.date().toString(QStringLiteral("yyyy-MM-dd")));
    t.replace(QStringLiteral("<当前时间>"), now.time().toString(QStringLiteral("HH:mm:ss")));
    return t;
}
}
