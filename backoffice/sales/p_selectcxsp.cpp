#include "backoffice/sales/p_selectcxsp.h"
#include "backoffice/sales/engine/promotionlist.h"
#include "backoffice/sales/specialperiod.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formguard.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/saveexitrow.h"
#include "core/formkit/waitcursor.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace PromotionSave;

namespace {
enum TypeColumn { ColName, ColPrice, ColRate, ColUnitPrice };
}

TF_selectcxsp::TF_selectcxsp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_selectcxsp"));
    setWindowTitle(QStringLiteral("选择促销商品"));
    auto *v = new QVBoxLayout(this);
    v->setSpacing(4);

    auto *info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto *ig = new QGridLayout(info);
    QLabel **values[6] = {&Label_P_ID, &Label_P_Name, &Label_P_Unit, &Label_Class, &Label_Type, &Label_Brand};
    const char *captions[6] = {"商品编号：", "商品名称：", "商品单位：", "商品类别：", "规    格：", "型    号："};
    for (int i = 0; i < 6; ++i) {
        ig->addWidget(new QLabel(QString::fromUtf8(captions[i]), info), i / 3, (i % 3) * 2);
        *values[i] = new QLabel(info);
        ig->addWidget(*values[i], i / 3, (i % 3) * 2 + 1);
    }
    v->addWidget(info);

    auto *prices = new QGroupBox(QStringLiteral("价格信息"), this);
    auto *pv = new QVBoxLayout(prices);
    pv->setSpacing(3);
    pv->setContentsMargins(6, 4, 6, 4);
    auto *row = new QHBoxLayout;
    auto money = [prices, row](const QString &name, const QString &caption) {
        auto *e = new TMoneyEdit(prices);
        e->setObjectName(name);
        e->setValue(Currency(0));
        row->addWidget(new QLabel(caption, prices));
        row->addWidget(e);
        return e;
    };
    AdvEdit0 = money(QStringLiteral("AdvEdit0"), QStringLiteral("零售价格："));
    AdvEdit1 = money(QStringLiteral("AdvEdit1"), QStringLiteral("会员售价："));
    AdvEdit2 = new TDecimalEdit(3, prices);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setText(QStringLiteral("1.000"));
    row->addWidget(new QLabel(QStringLiteral("零售折扣："), prices));
    row->addWidget(AdvEdit2);
    pv->addLayout(row);
    pv->addWidget(new QLabel(QStringLiteral("非会员最终售价=零售价格*零售折扣"), prices));

    auto *mode = new QGroupBox(QStringLiteral("会员折扣方案"), prices);
    auto *mv = new QVBoxLayout(mode);
    mv->setSpacing(1);
    mv->setContentsMargins(6, 2, 6, 2);
    RadioButton4 = new QRadioButton(QStringLiteral("按折扣率最低方式"), mode);
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    RadioButton4->setChecked(true);
    RadioButton5 = new QRadioButton(QStringLiteral("按折上折方式"), mode);
    RadioButton5->setObjectName(QStringLiteral("RadioButton5"));
    mv->addWidget(RadioButton4);
    mv->addWidget(new QLabel(QStringLiteral("会员折扣与零售折扣比较，最低的折扣率乘以会员售价为该会员的最终售价。"), mode));
    mv->addWidget(RadioButton5);
    mv->addWidget(new QLabel(QStringLiteral("会员折扣乘以零售折扣乘以会员售价为该会员的最终售价。"), mode));
    pv->addWidget(mode);

    CheckBox2 = new QCheckBox(QStringLiteral("启用会员等级分类优惠方案"), prices);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    pv->addWidget(CheckBox2);
    DBGridEh3 = new QTableWidget(0, 4, prices);
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    DBGridEh3->setHorizontalHeaderLabels({QStringLiteral("会员类型名称"), QStringLiteral("原始售价"), QStringLiteral("优惠折扣"),
                                          QStringLiteral("优惠单价")});
    DBGridEh3->horizontalHeader()->setStretchLastSection(true);
    DBGridEh3->setMaximumHeight(84);
    DBGridEh3->verticalHeader()->setDefaultSectionSize(22);
    pv->addWidget(DBGridEh3);
    auto *note = new QHBoxLayout;
    note->addWidget(new QLabel(QStringLiteral("在优惠折扣下边的框中直接修改折扣。"), prices));
    SpeedButton1 = new QPushButton(QStringLiteral("详细说明"), prices);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    note->addWidget(SpeedButton1);
    CheckBox3 = new QCheckBox(prices);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    note->addWidget(CheckBox3);
    note->addStretch();
    pv->addLayout(note);

    auto *specialRow = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("启用特价商品"), prices);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    specialRow->addWidget(CheckBox1);
    AdvEdit3 = new TMoneyEdit(prices);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit4 = new TMoneyEdit(prices);
    AdvEdit4->setObjectName(QStringLiteral("AdvEdit4"));
    specialRow->addWidget(new QLabel(QStringLiteral("普通特价："), prices));
    specialRow->addWidget(AdvEdit3);
    specialRow->addWidget(new QLabel(QStringLiteral("会员特价："), prices));
    specialRow->addWidget(AdvEdit4);
    pv->addLayout(specialRow);
    auto *specialNote = new QLabel(QStringLiteral("启用特价商品时非会员使用普通特价，会员使用会员特价，\n零售折扣不再起作用。"), prices);
    pv->addWidget(specialNote);
    auto *period = new TSpecialPeriod(prices);
    pv->addWidget(period);
    RadioButton1 = period->RadioButton1;
    RadioButton2 = period->RadioButton2;
    RadioButton3 = period->RadioButton3;
    PageControl1 = period->PageControl1;
    DateTimePicker1 = period->DateTimePicker1;
    DateTimePicker2 = period->DateTimePicker2;
    for (int i = 0; i < 7; ++i) CBox[i] = period->CBox[i];
    v->addWidget(prices);

    CheckBox9 = new QCheckBox(this);
    CheckBox9->setObjectName(QStringLiteral("CheckBox9"));
    v->addWidget(CheckBox9);
    const SaveExitRow buttons = SaveExitRow::add(this, v, [this] { Button1Click(); });
    Button1 = buttons.save;
    Button2 = buttons.exit;
    EnterMovesOn::install(this);

    // the explanation of the member-type scheme, floating over the dialog until closed
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    auto *explain = new QVBoxLayout(Panel1);
    explain->addWidget(new QLabel(QStringLiteral("说明：按会员等级分类优惠方案是指该等级的会员消费该商品时按设定的\n"
                                                 "“优惠折扣”来消费，不同等级的会员消费该商品可以有不同的折扣。启用\n"
                                                 "会员等级分类优惠后原始的商品折扣和会员折扣将不起作用。"),
                                  Panel1));
    SpeedButton2 = new QPushButton(QStringLiteral("关闭"), Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setAutoDefault(false);
    explain->addWidget(SpeedButton2, 0, Qt::AlignRight);
    Panel1->adjustSize();
    Panel1->move(96, 192);
    Panel1->hide();
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_selectcxsp::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_selectcxsp::SpeedButton2Click);

    m_specialControls = {AdvEdit3, AdvEdit4, specialNote};
    connect(CheckBox1, &QCheckBox::toggled, this, &TF_selectcxsp::CheckBox1Click);
    // a new retail price is also the member price, a new normal special the member special
    connect(AdvEdit0, &QLineEdit::textChanged, AdvEdit1, [this](const QString &t) { if (!m_loading) AdvEdit1->setText(t); });
    connect(AdvEdit3, &QLineEdit::textChanged, AdvEdit4, [this](const QString &t) { if (!m_loading) AdvEdit4->setText(t); });
    connect(DBGridEh3, &QTableWidget::cellChanged, this, &TF_selectcxsp::typeRateEdited);
    CheckBox1Click();
}

void TF_selectcxsp::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    for (QWidget *w : m_specialControls) w->setEnabled(on);
    findChild<TSpecialPeriod *>()->setSpecialEnabled(on);
    if (on && !m_loading) AdvEdit3->setValue(AdvEdit0->value());
}

void TF_selectcxsp::typeRateEdited(int row, int column)
{
    if (m_loading || column != ColRate) return;
    const auto rate = Currency::parse(DBGridEh3->item(row, ColRate)->text().trimmed());
    const Currency price = Currency::fromString(DBGridEh3->item(row, ColPrice)->text());
    m_loading = true;
    DBGridEh3->item(row, ColUnitPrice)->setText((price * rate.value_or(Currency(0))).format(2));
    m_loading = false;
}

void TF_selectcxsp::Load(const PromotionRow &r)
{
    m_row = r;
    m_loading = true;
    Label_P_ID->setText(r.code);
    Label_P_Name->setText(r.name);
    Label_P_Unit->setText(r.unit);
    Label_Class->setText(r.className);
    Label_Type->setText(r.type);
    Label_Brand->setText(r.brand);
    const PromotionPrice::CounterSettings s = r.settings.value_or(PromotionPrice::CounterSettings{});
    (s.zszZt != 0 ? RadioButton5 : RadioButton4)->setChecked(true);
    AdvEdit0->setValue(r.retailPrice);
    AdvEdit1->setValue(r.memberPrice);
    AdvEdit2->setValue(s.dzl);
    CheckBox1->setChecked(s.sptj);
    auto *period = findChild<TSpecialPeriod *>();
    if (s.sptj) {
        AdvEdit3->setValue(s.tjje);
        AdvEdit4->setValue(s.hytjje);
        period->setKind(s.rqZt);
        if (s.rqZt == 1) {
            const QDate d1 = QDate::fromString(s.rq1, QStringLiteral("yyyy-MM-dd"));
            const QDate d2 = QDate::fromString(s.rq2, QStringLiteral("yyyy-MM-dd"));
            if (d1.isValid()) DateTimePicker1->setDate(d1);
            if (d2.isValid()) DateTimePicker2->setDate(d2);
        } else if (s.rqZt == 2 && !s.rq3.isEmpty()) {
            period->setMask(s.rq3);
        }
    } else {
        AdvEdit3->setValue(Currency(0));
        AdvEdit4->setValue(Currency(0));
    }
    const QString quoted = QStringLiteral("\"") + r.className + QStringLiteral("\"");
    CheckBox9->setText(QStringLiteral("该零售折扣应用于") + quoted + QStringLiteral("类别中的所有商品"));
    CheckBox3->setText(QStringLiteral("该设置应用于") + quoted + QStringLiteral("类别中的所有商品"));

    const QList<PromotionList::TypeRate> types = PromotionList::TypeRates(r.code);
    DBGridEh3->setRowCount(int(types.size()));
    bool scheme = false;
    for (int i = 0; i < types.size(); ++i) {
        const Currency rate = types[i].itemRate.value_or(Currency(1));
        scheme = scheme || types[i].itemRate.has_value();
        const QString texts[4] = {types[i].typeName, r.retailPrice.format(2), rate.format(4), (r.retailPrice * rate).format(2)};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c != ColRate) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            else {
                item->setForeground(Qt::red);
                item->setBackground(QColor(255, 255, 225));
            }
            DBGridEh3->setItem(i, c, item);
        }
    }
    CheckBox2->setChecked(scheme);
    m_loading = false;
}

void TF_selectcxsp::Button1Click()
{
    const auto dzl = NormalizeDiscount(AdvEdit2->text());
    if (!dzl) {
        Msg::information(NegativeDiscountText);
        AdvEdit2->setFocus();
        return;
    }
    QList<TypeRate> rates;
    for (int i = 0; i < DBGridEh3->rowCount(); ++i) {
        const auto rate = Currency::parse(DBGridEh3->item(i, ColRate)->text().trimmed());
        if (!rate || *rate < Currency(0)) {
            Msg::information(NegativeDiscountText);
            DBGridEh3->setCurrentCell(i, ColRate);
            DBGridEh3->setFocus();
            return;
        }
        rates << TypeRate{DBGridEh3->item(i, ColName)->text(), *rate};
    }
    AdvEdit2->setText(dzl->format(3));
    const bool special = CheckBox1->isChecked();
    auto *period = findChild<TSpecialPeriod *>();
    if (!period->check(special, true)) return;

    ItemSave s;
    s.code = m_row.code;
    s.classCode = m_row.classCode;
    s.retailPrice = AdvEdit0->value();
    s.memberPrice = AdvEdit1->value();
    s.dzl = *dzl;
    s.special = special;
    s.tjje = AdvEdit3->value();
    s.hytjje = AdvEdit4->value();
    s.period = period->period(special);
    s.zszZt = RadioButton5->isChecked() ? 1 : 0;
    s.discountToClass = CheckBox9->isChecked();
    s.typeScheme = CheckBox2->isChecked();
    s.typesToClass = CheckBox3->isChecked();
    s.typeRates = rates;
    // a failed save wrote nothing; the list re-reads the unchanged data all the same
    FormGuard::run(this, [&] {
        WaitCursor wait;
        SaveItem(s);
    }, {.errorCaption = QStringLiteral("保存失败"), .errorIcon = Msg::Icon::Information});
    accept();
}

bool TF_selectcxsp::Run(const PromotionRow &row, QWidget *parent)
{
    TF_selectcxsp d(parent);
    {
        WaitCursor wait;
        d.Load(row);
    }
    return Modal::exec(&d) == QDialog::Accepted;
}

void TF_selectcxsp::SpeedButton1Click()
{
    Panel1->show();
    Panel1->raise();
    SpeedButton2->setFocus();
}

void TF_selectcxsp::SpeedButton2Click() { Panel1->hide(); }
