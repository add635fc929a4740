#include "backoffice/reports/p_ghsspxs.h"
#include "core/formkit/formguard.h"
#include "backoffice/reports/engine/suppliergoods.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/partnerpanel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;
constexpr int PageSize = 500;
} // namespace

TF_p_ghsspxs::TF_p_ghsspxs(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_p_ghsspxs"));
    setCaption(QStringLiteral("供货商商品销售查询"));
    setDocumentCommand(false);
    AdvEditBtn2 = new QLineEdit;
    AdvEditBtn2->setObjectName(QStringLiteral("AdvEditBtn2"));
    AdvEditBtn2->setToolTip(QStringLiteral("可以输入供货商编号、名称、简码查询"));
    AdvEditBtn2->setMinimumWidth(AdvEditBtn2->fontMetrics().horizontalAdvance(QStringLiteral("往来单位名称")) + 40);
    addFilter(QStringLiteral("供货商名称："), AdvEditBtn2, false);
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("也可以输入相关信息进行查询"));
    addSearchEdit(QStringLiteral("查询条件："), AdvEdit1);
    PartnerList::Config suppliers;
    suppliers.kinds = PartnerList::Suppliers;
    SupplierPanel = new TKvPartnerPanel(suppliers, AdvEditBtn2, resultArea());
    SupplierPanel->setColumns({C(QStringLiteral("bh"), QStringLiteral("供货商编号"), C::Text, 90).withFooter(C::FooterText, QStringLiteral("记录数：")),
                               C(QStringLiteral("mc"), QStringLiteral("供货商名称"), C::Text, 160).withFooter(C::FooterCount),
                               C(QStringLiteral("lxr"), QStringLiteral("联系人"), C::Text, 80), C(QStringLiteral("dh"), QStringLiteral("联系电话"), C::Text, 110),
                               C(QStringLiteral("dz"), QStringLiteral("联系地址"), C::Text, 180)});
    connect(SupplierPanel, &TKvPartnerPanel::queryRequested, this, &TKvQueryForm::BitBtn1Click);

    grid()->setObjectName(QStringLiteral("DBGridEh2"));
    const QString goods = QStringLiteral("商品信息"), in = QStringLiteral("进货信息"), out = QStringLiteral("销售信息"), stock = QStringLiteral("库存结余");
    grid()->setColumns({C(QStringLiteral("ghsmc"), QStringLiteral("供货商名称"), C::Text, 130).withBand(goods),
                        C(QStringLiteral("spid"), QStringLiteral("商品编码"), C::Text, 100).withBand(goods).withFooter(C::FooterText, QStringLiteral("记录数：")),
                        C(QStringLiteral("spmc"), QStringLiteral("商品名称"), C::Text, 150).withBand(goods).withFooter(C::FooterCount),
                        C(QStringLiteral("dw"), QStringLiteral("单位"), C::Text, 50).withBand(goods),
                        C(QStringLiteral("gg"), QStringLiteral("规格"), C::Text, 80).withBand(goods),
                        C(QStringLiteral("jhsl"), QStringLiteral("进货数量"), C::Quantity, 80).withBand(in).withFooter(C::FooterSum),
                        C(QStringLiteral("jhzje"), QStringLiteral("进货总额"), C::Money, 90).withBand(in).withFooter(C::FooterSum),
                        C(QStringLiteral("xssl"), QStringLiteral("销售数量"), C::Quantity, 80).withBand(out).withFooter(C::FooterSum),
                        C(QStringLiteral("xszje"), QStringLiteral("销售总额"), C::Money, 90).withBand(out).withFooter(C::FooterSum),
                        C(QStringLiteral("xscb"), QStringLiteral("销售成本"), C::Money, 90).withBand(out).withFooter(C::FooterSum),
                        C(QStringLiteral("xslr"), QStringLiteral("销售利润"), C::Money, 90).withBand(out).withFooter(C::FooterSum),
                        C(QStringLiteral("kcsl"), QStringLiteral("库存数量"), C::Quantity, 80).withBand(stock).withFooter(C::FooterSum),
                        C(QStringLiteral("kczje"), QStringLiteral("库存总值"), C::Money, 90).withBand(stock).withFooter(C::FooterSum),
                        C(QStringLiteral("ghsid"), QStringLiteral("供货商编号"), C::Text, 80).hidden()});

    auto *panel = new QWidget(resultArea());
    panel->setObjectName(QStringLiteral("Panel4"));
    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 0, 0, 0);
    auto *ph = new QHBoxLayout;
    ph->addWidget(new QLabel(QStringLiteral("商品编号：")));
    Label5 = new QLabel;
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setMinimumWidth(90);
    ph->addWidget(Label5);
    ph->addSpacing(20);
    ph->addWidget(new QLabel(QStringLiteral("该商品变动明细")));
    RadioButton1 = new QRadioButton(QStringLiteral("所有记录"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("进货记录"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("销售记录"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3}) {
        ph->addWidget(r);
        connect(r, &QRadioButton::clicked, this, &TF_p_ghsspxs::LinesClick);
    }
    ph->addStretch();
    pv->addLayout(ph);
    DBGridEh5 = new TKvGrid(panel, QStringLiteral("DBGridEh5"));
    DBGridEh5->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 170).withFooter(C::FooterText, QStringLiteral("记录数：")),
                           C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140).withFooter(C::FooterCount),
                           C(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), C::Text, 90),
                           C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 100),
                           C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 150),
                           C(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), C::Text, 50),
                           C(QStringLiteral("Dj"), QStringLiteral("单价"), C::Money, 80),
                           C(QStringLiteral("sl"), QStringLiteral("数量"), C::Quantity, 80).withFooter(C::FooterSum),
                           C(QStringLiteral("dzl"), QStringLiteral("折扣率"), C::Money, 60),
                           C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 90).withFooter(C::FooterSum)});
    DBGridEh5->setFrozenColumns(2);
    DBGridEh5->setMinimumVisibleRows(4);
    pv->addWidget(DBGridEh5, 1);
    resultArea()->layout()->addWidget(panel);
    connect(grid()->view(), &QTableView::clicked, this, &TF_p_ghsspxs::LinesClick);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
}

void TF_p_ghsspxs::Query()
{
    SupplierGoods::Filter f;
    f.from = dateFrom();
    f.to = dateTo();
    f.supplier = AdvEditBtn2->text().trimmed().isEmpty() ? QString() : AdvEditBtn2->text();
    f.goodsText = AdvEdit1->text();
    grid()->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { SupplierGoods::OpenPage(q, f, after, limit); },
                               QStringLiteral("kv_key"), PageSize);
    const DocQuery::Totals t = SupplierGoods::ReadTotals(f);
    grid()->setFooterTotals(t.count, t.sums);
}

void TF_p_ghsspxs::LinesClick()
{
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0) {
        Label5->clear();
        DBGridEh5->model()->clear();
        return;
    }
    const QString goods = grid()->currentValue(QStringLiteral("spid")).toString();
    Label5->setText(goods);
    const int which = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
    FormGuard::run(this, [&] {
        TMyADOQuery q;
        SupplierGoods::OpenLines(q, goods, dateFrom(), dateTo(), which);
        DBGridEh5->model()->load(q);
    });
}

KORVEX_REGISTER_FORM(TF_p_ghsspxs)
