#include "backoffice/stock/p_kc_yxq.h"
#include "backoffice/stock/engine/expiry.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/functionregistry.h"
#include "core/reportui/documentprinter.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>

KORVEX_REGISTER_FORM(TF_KC_Yxq)

TF_KC_Yxq::TF_KC_Yxq(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_KC_Yxq"));
    setCaption(QStringLiteral("商品有效期查询"));
    setDateMode(NoDates);
    AdvComboBox1 = choiceList("AdvComboBox1", QStringLiteral("所有仓库"), Globals::UserWareList);
    addFilter(QStringLiteral("仓库名称："), AdvComboBox1);
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    RadioButton1 = new QRadioButton(QStringLiteral("还有"), box);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    AdvEdit1 = new QSpinBox(box);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setRange(0, 36500);
    AdvEdit1->setValue(0);
    RadioButton2 = new QRadioButton(QStringLiteral("所有已到期的商品"), box);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    h->addWidget(RadioButton1);
    h->addWidget(AdvEdit1);
    h->addWidget(new QLabel(QStringLiteral("天到期的商品"), box));
    h->addSpacing(12);
    h->addWidget(RadioButton2);
    addFilter(QString(), box, false);
    FormSettings::restore(AdvEdit1);
    connect(AdvEdit1, &QSpinBox::valueChanged, this, [this] { FormSettings::save(AdvEdit1); });
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        AdvEdit1->setEnabled(on);
        if (on) AdvEdit1->setFocus();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) BitBtn1Click();
    });
    AdvEdit1->installEventFilter(this);
    using C = KvGridColumn;
    grid()->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 150),
                        C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 130),
                        C(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), C::Text, 90),
                        C(QStringLiteral("P_ID"), QStringLiteral("商品编号"), C::Text, 90),
                        C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 160),
                        C(QStringLiteral("Unit_SL"), QStringLiteral("数量"), C::Quantity, 80).withSum(),
                        C(QStringLiteral("Useful_Life"), QStringLiteral("有效期至"), C::Text, 90),
                        C(QStringLiteral("Zt"), QStringLiteral("Zt"), C::Integer, 30).hidden()});
}

void TF_KC_Yxq::showEvent(QShowEvent *e)
{
    TKvQueryForm::showEvent(e);
    // the day count is what is typed first
    if (AdvEdit1->isEnabled()) QTimer::singleShot(0, AdvEdit1, [this] { AdvEdit1->setFocus(); AdvEdit1->selectAll(); });
}

void TF_KC_Yxq::Query()
{
    Expiry::Filter f;
    f.today = QDate::currentDate();
    f.expired = RadioButton2->isChecked();
    f.days = AdvEdit1->value();
    f.warehouse = AdvComboBox1->currentIndex() <= 0 ? QString() : AdvComboBox1->currentText();
    f.chainId = Globals::CurrentChainId;
    TMyADOQuery q;
    Expiry::Prepare(q, f);
    q.OpenQuery();
    grid()->model()->load(q);
}

void TF_KC_Yxq::OpenDocument()
{
    const QString id = grid()->currentValue(QStringLiteral("id")).toString();
    const int zt = grid()->currentValue(QStringLiteral("Zt")).toInt();
    if (zt == 2) DocumentPrinter(this).PrintRK(id);
    else if (zt == 5) DocumentPrinter(this).PrintXSTH(id);
}

bool TF_KC_Yxq::eventFilter(QObject *o, QEvent *e)
{
    if (o == AdvEdit1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            BitBtn1Click();
            return true;
        }
    }
    return TKvQueryForm::eventFilter(o, e);
}
