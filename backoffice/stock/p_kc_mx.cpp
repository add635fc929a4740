#include "backoffice/stock/p_kc_mx.h"
#include "backoffice/stock/engine/stockviews.h"
#include "core/base/globals.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/reportui/documentprinter.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_KC_MX)

TF_KC_MX::TF_KC_MX(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_KC_MX"));
    setCaption(QStringLiteral("商品变动情况"));
    AdvComboBox1 = new QComboBox;
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->addItem(QStringLiteral("所有仓库"));
    AdvComboBox1->addItems(Globals::UserWareList);
    AdvComboBox1->setMinimumContentsLength(8);
    AdvComboBox2 = new QComboBox;
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvComboBox2->addItems({QStringLiteral("所有单据"), QStringLiteral("期初建账"), QStringLiteral("进货单"),
                            QStringLiteral("进货退货单"), QStringLiteral("销售单"), QStringLiteral("销售退货单"),
                            QStringLiteral("调拔单"), QStringLiteral("报损单"), QStringLiteral("报溢单"),
                            QStringLiteral("拆分单"), QStringLiteral("捆绑单")});
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setMinimumWidth(120);
    // the warehouse also reads the stock label; both lists re-run the query
    addFilter(QStringLiteral("仓库名称："), AdvComboBox1);
    disconnect(AdvComboBox1, &QComboBox::currentIndexChanged, this, nullptr);
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, this, &TF_KC_MX::WarehouseChanged);
    addFilter(QStringLiteral("单据类型："), AdvComboBox2);
    addFilter(QStringLiteral("商品名称："), AdvEdit1);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_KC_MX::BitBtn1Click);

    // the goods item's name and stock, shown only when opened for one item
    m_labels = new QWidget(this);
    auto *h = new QHBoxLayout(m_labels);
    h->setContentsMargins(6, 0, 6, 0);
    Label_Name = new QLabel(m_labels);
    Label_Name->setObjectName(QStringLiteral("Label_Name"));
    Label_Stock = new QLabel(m_labels);
    Label_Stock->setObjectName(QStringLiteral("Label_Stock"));
    h->addWidget(new QLabel(QStringLiteral("商品名称："), m_labels));
    h->addWidget(Label_Name);
    h->addSpacing(24);
    h->addWidget(new QLabel(QStringLiteral("库存数量："), m_labels));
    h->addWidget(Label_Stock);
    h->addStretch();
    if (auto *v = qobject_cast<QVBoxLayout *>(layout())) v->insertWidget(1, m_labels);
    m_labels->hide();

    using C = KvGridColumn;
    const QString in = QStringLiteral("入库"), out = QStringLiteral("出库"), rest = QStringLiteral("结存"),
                  goods = QStringLiteral("商品信息");
    grid()->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 160).withBand(goods),
                        C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 130).withBand(goods),
                        C(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), C::Text, 80).withBand(goods),
                        C(QStringLiteral("ztsm"), QStringLiteral("单据说明"), C::Text, 80).withBand(goods),
                        C(QStringLiteral("p_name"), QStringLiteral("商品名称"), C::Text, 130).withBand(goods),
                        C(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), C::Text, 40).withBand(goods),
                        C(QStringLiteral("rsl"), QStringLiteral("入库数量"), C::Quantity, 70).withBand(in).withSum(),
                        C(QStringLiteral("rsj"), QStringLiteral("单价"), C::Money, 70).withBand(in).withDecimals(4),
                        C(QStringLiteral("rzje"), QStringLiteral("总金额"), C::Money, 80).withBand(in).withDecimals(2).withSum(),
                        C(QStringLiteral("csl"), QStringLiteral("出库数量"), C::Quantity, 70).withBand(out).withSum(),
                        C(QStringLiteral("csj"), QStringLiteral("单价"), C::Money, 70).withBand(out).withDecimals(4),
                        C(QStringLiteral("czje"), QStringLiteral("总金额"), C::Money, 80).withBand(out).withDecimals(2).withSum(),
                        C(QStringLiteral("kc_sl"), QStringLiteral("结存数量"), C::Quantity, 70).withBand(rest),
                        C(QStringLiteral("cb"), QStringLiteral("单价"), C::Money, 70).withBand(rest).withDecimals(4),
                        C(QStringLiteral("cbzje"), QStringLiteral("总金额"), C::Money, 80).withBand(rest).withDecimals(2),
                        C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 80).hidden(),
                        C(QStringLiteral("zt"), QStringLiteral("zt"), C::Integer, 30).hidden()});
    setStatusText(QStringLiteral("  F2-导出 F3-打印 F4-查看单据 Esc-退出"));
}

void TF_KC_MX::openFor(const QString &goods, const QString &name, Currency stock, const QString &warehouse,
                       const QString &text)
{
    setCaption(QStringLiteral("商品明细"));
    MxP_ID = goods;
    const QSignalBlocker block(AdvComboBox1);
    const int at = AdvComboBox1->findText(warehouse);
    AdvComboBox1->setCurrentIndex(at >= 0 ? at : 0);
    Label_Name->setText(name);
    Label_Stock->setText(StockViews::PlainText(stock));
    m_labels->show();
    AdvEdit1->setText(text);
    m_callerText = text;
}

DateText::Range TF_KC_MX::datePick(int preset, const QDate &today) const
{
    // 本周: the last seven days
    if (preset == 2) return {today.addDays(-6), today};
    return TKvQueryForm::datePick(preset, today);
}

void TF_KC_MX::SpeedButton6Click() { BitBtn1Click(); }

void TF_KC_MX::WarehouseChanged()
{
    if (!MxP_ID.isEmpty()) {
        const QString w = AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString();
        try {
            Label_Stock->setText(StockViews::PlainText(StockViews::StockQuantity(MxP_ID, w)));
        } catch (const DbError &) {
            // the query below reports the database's trouble
        }
    }
    BitBtn1Click();
}

void TF_KC_MX::Query()
{
    StockViews::DetailFilter f;
    f.from = dateFrom();
    f.to = dateTo();
    if (AdvComboBox1->currentIndex() > 0) f.warehouse = AdvComboBox1->currentText();
    f.kindPosition = AdvComboBox2->currentIndex();
    // the caller's text stands for its goods item alone
    if (!MxP_ID.isEmpty() && AdvEdit1->text() == m_callerText) f.goods = MxP_ID;
    else f.text = AdvEdit1->text();
    TMyADOQuery q;
    StockViews::Detail(q, f);
    grid()->model()->load(q);
}

void TF_KC_MX::OpenDocument()
{
    const QString id = grid()->currentValue(QStringLiteral("id")).toString();
    DocumentPrinter p(this);
    switch (grid()->currentValue(QStringLiteral("zt")).toInt()) {
    case 1:
    case 2: p.PrintRK(id); break;
    case 3: p.PrintTH(id); break;
    case 4:
    case 6: p.PrintXS(id); break;
    case 5: p.PrintXSTH(id); break;
    case 7:
    case 8: p.PrintDBD(id); break;
    case 9: p.PrintBSD(id); break;
    case 10: p.PrintBYD(id); break;
    default: break; // splits and bundles have no printed document
    }
}
