#include "backoffice/reports/p_spxsfx.h"
#include "backoffice/reports/engine/partnertracking.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {
using C = KvGridColumn;
} // namespace

TF_spxsfx::TF_spxsfx(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_spxsfx"));
    setCaption(QStringLiteral("商品销售跟踪分析"));
    setDateMode(NoDates);
    setDocumentCommand(false);
    auto *band = new QWidget;
    auto *h = new QHBoxLayout(band);
    h->setContentsMargins(0, 0, 0, 0);
    RadioButton1 = new QRadioButton(QStringLiteral("显示最后一次进货后"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    AdvEdit2 = new QLineEdit(QStringLiteral("0"));
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setValidator(new QIntValidator(0, 999999, AdvEdit2));
    AdvEdit2->setMaximumWidth(70);
    RadioButton2 = new QRadioButton(QStringLiteral("进货后一直未销售的商品"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    h->addWidget(RadioButton1);
    h->addWidget(AdvEdit2);
    h->addWidget(new QLabel(QStringLiteral("天内未销售的商品")));
    h->addWidget(RadioButton2);
    addFilter(QString(), band, false);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TKvQueryForm::BitBtn1Click);
    grid()->setColumns({C(QStringLiteral("p_id"), QStringLiteral("商品编号"), C::Text, 100).withFooter(C::FooterText, QStringLiteral("记录数：")),
                        C(QStringLiteral("p_name"), QStringLiteral("商品名称"), C::Text, 160).withFooter(C::FooterCount),
                        C(QStringLiteral("dw"), QStringLiteral("单位"), C::Text, 50),
                        C(QStringLiteral("gg"), QStringLiteral("规格"), C::Text, 80),
                        C(QStringLiteral("kcsl"), QStringLiteral("库存数量"), C::Quantity, 90).withFooter(C::FooterSum),
                        C(QStringLiteral("jhrq"), QStringLiteral("最后进货日期"), C::Text, 140),
                        C(QStringLiteral("xsrq"), QStringLiteral("最后销售日期"), C::Text, 140),
                        C(QStringLiteral("dwname"), QStringLiteral("最后进货单位"), C::Text, 150),
                        C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 150)});
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
}

void TF_spxsfx::Query()
{
    const bool never = RadioButton2->isChecked();
    const int days = AdvEdit2->text().trimmed().toInt();
    grid()->model()->loadPaged([never, days](TMyADOQuery &q, const QVariant &after, int limit) { GoodsTracking::OpenPage(q, never, days, after, limit); },
                               QStringLiteral("kv_key"), 500);
}

KORVEX_REGISTER_FORM(TF_spxsfx)
