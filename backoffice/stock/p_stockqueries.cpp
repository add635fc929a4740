#include "backoffice/stock/p_stockqueries.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/staff.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/reportui/documentprinter.h"
#include <QComboBox>

TStockDocQuery::TStockDocQuery(const QString &name, const QString &caption, QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(name);
    setCaption(caption);
    QStringList staff;
    FormGuard::run(this, [&] {
        staff = Staff::ActiveNames();
    });
    AdvComboBox4 = choiceList("AdvComboBox4", QStringLiteral("所有仓库"), Globals::UserWareList);
    AdvComboBox1 = choiceList("AdvComboBox1", QStringLiteral("所有员工"), staff);
    addFilter(QStringLiteral("仓库名称："), AdvComboBox4);
    addFilter(QStringLiteral("经办人："), AdvComboBox1);
}

StockQueries::Filter TStockDocQuery::filter() const
{
    StockQueries::Filter f;
    f.from = dateFrom();
    f.to = dateTo();
    f.chainId = Globals::CurrentChainId;
    if (AdvComboBox4->currentIndex() > 0) f.warehouse = AdvComboBox4->currentText();
    if (AdvComboBox1->currentIndex() > 0) f.handler = AdvComboBox1->currentText();
    return f;
}

TF_KC_ChangeCX::TF_KC_ChangeCX(QWidget *parent)
    : TStockDocQuery(QStringLiteral("F_KC_ChangeCX"), QStringLiteral("库存调拔查询"), parent)
{
    grid()->setColumns({KvGridColumn(QStringLiteral("id"), QStringLiteral("单据号"), KvGridColumn::Text, 170),
                        KvGridColumn(QStringLiteral("Date_Time"), QStringLiteral("调拔日期"), KvGridColumn::Text, 140),
                        KvGridColumn(QStringLiteral("ztsm"), QStringLiteral("说明"), KvGridColumn::Text, 80),
                        KvGridColumn(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), KvGridColumn::Text, 110),
                        KvGridColumn(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), KvGridColumn::Text, 80),
                        KvGridColumn(QStringLiteral("zsl"), QStringLiteral("调拔数量"), KvGridColumn::Quantity, 90).withSum(),
                        KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 100).withSum()});
    BitBtn1Click();
}

void TF_KC_ChangeCX::Query()
{
    TMyADOQuery q;
    StockQueries::Transfers(q, filter());
    q.OpenQuery();
    grid()->model()->load(q);
}

void TF_KC_ChangeCX::OpenDocument()
{
    DocumentPrinter(this).PrintDBD(grid()->currentValue(QStringLiteral("id")).toString());
}

TF_BsByCX::TF_BsByCX(QWidget *parent) : TStockDocQuery(QStringLiteral("F_BsByCX"), QStringLiteral("报损报溢查询"), parent)
{
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有"), {QStringLiteral("报损单"), QStringLiteral("报溢单")});
    addFilter(QStringLiteral("类型："), AdvComboBox2);
    grid()->setColumns({KvGridColumn(QStringLiteral("id"), QStringLiteral("单据号"), KvGridColumn::Text, 170),
                        KvGridColumn(QStringLiteral("Date_Time"), QStringLiteral("日期"), KvGridColumn::Text, 140),
                        KvGridColumn(QStringLiteral("ztsm"), QStringLiteral("说明"), KvGridColumn::Text, 80),
                        KvGridColumn(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), KvGridColumn::Text, 110),
                        KvGridColumn(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), KvGridColumn::Text, 80),
                        KvGridColumn(QStringLiteral("zsl"), QStringLiteral("数量"), KvGridColumn::Quantity, 90).withSum(),
                        KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 100).withSum(),
                        KvGridColumn(QStringLiteral("zt"), QStringLiteral("zt"), KvGridColumn::Integer, 40).hidden()});
    BitBtn1Click();
}

void TF_BsByCX::Query()
{
    StockQueries::Filter f = filter();
    f.kind = AdvComboBox2->currentIndex() > 0 ? AdvComboBox2->currentIndex() + 8 : 0;
    TMyADOQuery q;
    StockQueries::LossesAndOverflows(q, f);
    q.OpenQuery();
    grid()->model()->load(q);
}

void TF_BsByCX::OpenDocument()
{
    const QString id = grid()->currentValue(QStringLiteral("id")).toString();
    const int zt = grid()->currentValue(QStringLiteral("zt")).toInt();
    DocumentPrinter printer(this);
    if (zt == 9) printer.PrintBSD(id);
    else if (zt == 10) printer.PrintBYD(id);
}

KORVEX_REGISTER_FORM(TF_KC_ChangeCX)
KORVEX_REGISTER_FORM(TF_BsByCX)
