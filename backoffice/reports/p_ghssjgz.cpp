#include "backoffice/reports/p_ghssjgz.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/partnerpanel.h"
#include "core/reportui/documentprinter.h"
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {
using C = KvGridColumn;
using EventTracking::Side;
} // namespace

TEventTrackingForm::TEventTrackingForm(Side side, QWidget *parent) : TKvQueryForm(parent), m_side(side)
{
    const bool supplier = side == Side::Supplier;
    setObjectName(supplier ? QStringLiteral("F_p_ghssjgz") : QStringLiteral("F_s_khsjgz"));
    setCaption(supplier ? QStringLiteral("供货商事件跟踪") : QStringLiteral("客户事件跟踪"));
    const QStringList types = EventTracking::typeNames(side);
    AdvComboBox1 = choiceList("AdvComboBox1", types.first(), types.mid(1));
    addFilter(QStringLiteral("事件类型："), AdvComboBox1);
    AdvEditBtn2 = new QLineEdit;
    AdvEditBtn2->setObjectName(QStringLiteral("AdvEditBtn2"));
    AdvEditBtn2->setToolTip(supplier ? QStringLiteral("可以输入供货商编号、名称、简码查询") : QStringLiteral("可以输入客户编号、名称、简码查询"));
    AdvEditBtn2->setMinimumWidth(AdvEditBtn2->fontMetrics().horizontalAdvance(QStringLiteral("往来单位名称")) + 40);
    addFilter(supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), AdvEditBtn2, false);
    PartnerList::Config config;
    config.kinds = supplier ? PartnerList::Suppliers : PartnerList::Customers;
    config.trimText = supplier;
    Panel8 = new TKvPartnerPanel(config, AdvEditBtn2, resultArea());
    Panel8->setObjectName(QStringLiteral("Panel8"));
    if (supplier)
        Panel8->setColumns({C(QStringLiteral("bh"), QStringLiteral("供货商编号"), C::Text, 90).withFooter(C::FooterText, QStringLiteral("记录数：")),
                            C(QStringLiteral("mc"), QStringLiteral("供货商名称"), C::Text, 160).withFooter(C::FooterCount),
                            C(QStringLiteral("lxr"), QStringLiteral("联系人"), C::Text, 80), C(QStringLiteral("dh"), QStringLiteral("联系电话"), C::Text, 110),
                            C(QStringLiteral("dz"), QStringLiteral("联系地址"), C::Text, 180)});
    connect(Panel8, &TKvPartnerPanel::queryRequested, this, &TKvQueryForm::BitBtn1Click);

    grid()->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 170).withFooter(C::FooterText, QStringLiteral("记录数：")),
                        C(QStringLiteral("sjlx"), QStringLiteral("事件类型"), C::Text, 80),
                        C(QStringLiteral("Date_Time"), QStringLiteral("发生日期"), C::Text, 140).withFooter(C::FooterCount),
                        supplier ? C(QStringLiteral("Provide_Name"), QStringLiteral("供货商名称"), C::Text, 140)
                                 : C(QStringLiteral("C_Name"), QStringLiteral("客户名称"), C::Text, 140),
                        C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 80),
                        supplier ? C(QStringLiteral("YF_je"), QStringLiteral("应付金额"), C::Money, 90).withFooter(C::FooterSum)
                                 : C(QStringLiteral("YS_je"), QStringLiteral("应收金额"), C::Money, 90).withFooter(C::FooterSum),
                        supplier ? C(QStringLiteral("SF_je"), QStringLiteral("实付金额"), C::Money, 90).withFooter(C::FooterSum)
                                 : C(QStringLiteral("SS_je"), QStringLiteral("实收金额"), C::Money, 90).withFooter(C::FooterSum),
                        C(QStringLiteral("YH_je"), QStringLiteral("优惠金额"), C::Money, 80).withFooter(C::FooterSum),
                        C(QStringLiteral("yfk_je"), QStringLiteral("预付款扣除"), C::Money, 80).withFooter(C::FooterSum),
                        C(QStringLiteral("qk"), QStringLiteral("欠款金额"), C::Money, 90).withFooter(C::FooterSum),
                        C(QStringLiteral("Settlement"), QStringLiteral("付款方式"), C::Text, 80),
                        C(QStringLiteral("sm"), QStringLiteral("备注"), C::Text, 200),
                        C(QStringLiteral("Dj_zt"), QStringLiteral("Dj_zt"), C::Integer, 40).hidden()});
    grid()->setFrozenColumns(2);
    grid()->setFitToWidth(true);
    grid()->setFilterRowVisible(true);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 F4-查看单据 Esc-退出"));
}

EventTracking::Filter TEventTrackingForm::filter() const
{
    EventTracking::Filter f;
    f.from = dateFrom();
    f.to = dateTo();
    f.type = AdvComboBox1->currentIndex();
    f.partner = AdvEditBtn2->text();
    return f;
}

void TEventTrackingForm::Query()
{
    const EventTracking::Filter f = filter();
    const Side side = m_side;
    grid()->model()->loadPaged([f, side](TMyADOQuery &q, const QVariant &after, int limit) { EventTracking::OpenPage(q, side, f, after, limit); },
                               QStringLiteral("kv_key"), 500);
    const EventTracking::Totals t = EventTracking::ReadTotals(side, f);
    grid()->setFooterTotals(t.count, t.sums);
}

void TEventTrackingForm::OpenDocument()
{
    const int kind = grid()->currentValue(QStringLiteral("Dj_zt")).toInt();
    const QString id = grid()->currentValue(QStringLiteral("id")).toString();
    DocumentPrinter printer(this);
    const bool supplier = m_side == Side::Supplier;
    switch (kind) {
    case 1: supplier ? printer.PrintRK(id) : printer.PrintXS(id); break;
    case 2: supplier ? printer.PrintTH(id) : printer.PrintXSTH(id); break;
    case 3: supplier ? printer.PrintFKD(id) : printer.PrintSKD(id); break;
    default: break;
    }
}

TF_p_ghssjgz::TF_p_ghssjgz(QWidget *parent) : TEventTrackingForm(Side::Supplier, parent) {}
TF_s_khsjgz::TF_s_khsjgz(QWidget *parent) : TEventTrackingForm(Side::Customer, parent) {}

KORVEX_REGISTER_FORM(TF_p_ghssjgz)
KORVEX_REGISTER_FORM(TF_s_khsjgz)
