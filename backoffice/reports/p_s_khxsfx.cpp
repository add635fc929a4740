#include "backoffice/reports/p_s_khxsfx.h"
#include "backoffice/members/p_sms.h"
#include "core/base/datetext.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/moneyedit.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {
using C = KvGridColumn;

QComboBox *operators(const char *name)
{
    auto *b = new QComboBox;
    b->setObjectName(QLatin1String(name));
    b->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<>")});
    return b;
}
} // namespace

TF_s_khxsfx::TF_s_khxsfx(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_s_khxsfx"));
    setCaption(QStringLiteral("客户销售跟踪分析"));
    setDateMode(NoDates);
    setDocumentCommand(false);
    AdvComboBox1 = new QComboBox;
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->addItems({QStringLiteral("消费时间跟踪"), QStringLiteral("消费金额跟踪"), QStringLiteral("客户欠款跟踪")});
    AdvComboBox1->setMinimumWidth(AdvComboBox1->fontMetrics().horizontalAdvance(QStringLiteral("客户欠款跟踪")) + 40);
    addFilter(QStringLiteral("查询条件："), AdvComboBox1, false);

    Conditions = new QStackedWidget;
    auto page = [this] {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        Conditions->addWidget(w);
        return h;
    };
    QHBoxLayout *time = page();
    RadioButton1 = new QRadioButton(QStringLiteral("显示最后一次消费后"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    AdvEdit2 = new QLineEdit(QStringLiteral("0"));
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setValidator(new QIntValidator(0, 999999, AdvEdit2));
    AdvEdit2->setMaximumWidth(70);
    RadioButton2 = new QRadioButton(QStringLiteral("从未消费过的客户"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    time->addWidget(RadioButton1);
    time->addWidget(AdvEdit2);
    time->addWidget(new QLabel(QStringLiteral("天内未再消费的客户")));
    time->addWidget(RadioButton2);
    QHBoxLayout *amount = page();
    ComboBox1 = operators("ComboBox1");
    AdvEdit4 = new TMoneyEdit;
    AdvEdit4->setObjectName(QStringLiteral("AdvEdit4"));
    AdvEdit4->setValue(Currency());
    AdvEdit4->setMaximumWidth(100);
    amount->addWidget(new QLabel(QStringLiteral("累计消费金额")));
    amount->addWidget(ComboBox1);
    amount->addWidget(AdvEdit4);
    amount->addWidget(new QLabel(QStringLiteral(" 元的客户")));
    QHBoxLayout *debt = page();
    RadioButton3 = new QRadioButton(QStringLiteral("累计欠款金额"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setChecked(true);
    ComboBox2 = operators("ComboBox2");
    AdvEdit1 = new TMoneyEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValue(Currency());
    AdvEdit1->setMaximumWidth(100);
    RadioButton4 = new QRadioButton(QStringLiteral("无欠款的客户"));
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    debt->addWidget(RadioButton3);
    debt->addWidget(ComboBox2);
    debt->addWidget(AdvEdit1);
    debt->addWidget(new QLabel(QStringLiteral(" 元的客户")));
    debt->addWidget(RadioButton4);
    addFilter(QString(), Conditions, false);
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, Conditions, &QStackedWidget::setCurrentIndex);
    for (QLineEdit *e : {static_cast<QLineEdit *>(AdvEdit2), static_cast<QLineEdit *>(AdvEdit4), static_cast<QLineEdit *>(AdvEdit1)})
        connect(e, &QLineEdit::returnPressed, this, &TKvQueryForm::BitBtn1Click);
    BitBtn7 = new QPushButton(QStringLiteral("群发短信"));
    BitBtn7->setObjectName(QStringLiteral("BitBtn7"));
    BitBtn7->setAutoDefault(false);
    addFilter(QString(), BitBtn7, false);
    connect(BitBtn7, &QPushButton::clicked, this, &TF_s_khxsfx::BitBtn7Click);

    grid()->setColumns({C(QStringLiteral("c_id"), QStringLiteral("客户编号"), C::Text, 90).withFooter(C::FooterText, QStringLiteral("记录数：")),
                        C(QStringLiteral("c_name"), QStringLiteral("客户名称"), C::Text, 150).withFooter(C::FooterCount),
                        C(QStringLiteral("khlx"), QStringLiteral("客户类型"), C::Text, 90),
                        C(QStringLiteral("lxr"), QStringLiteral("联系人"), C::Text, 80),
                        C(QStringLiteral("lxdh"), QStringLiteral("联系电话"), C::Text, 110),
                        C(QStringLiteral("ywy"), QStringLiteral("业务员"), C::Text, 80),
                        C(QStringLiteral("xsrq"), QStringLiteral("最后消费日期"), C::Text, 140),
                        C(QStringLiteral("xsje"), QStringLiteral("累计消费"), C::Money, 100).withFooter(C::FooterSum),
                        C(QStringLiteral("qkje"), QStringLiteral("欠款金额"), C::Money, 100).withFooter(C::FooterSum),
                        C(QStringLiteral("lxdz"), QStringLiteral("联系地址"), C::Text, 200)});
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
}

void TF_s_khxsfx::Loadkhxx()
{
    m_rows = CustomerTracking::Load();
    m_loaded = true;
}

CustomerTracking::Condition TF_s_khxsfx::condition() const
{
    using CustomerTracking::Compare;
    using P = CustomerTracking::Page;
    CustomerTracking::Condition c;
    c.page = P(qMax(0, AdvComboBox1->currentIndex()));
    switch (c.page) {
    case P::Time:
        c.never = RadioButton2->isChecked();
        c.days = AdvEdit2->text().trimmed().toInt();
        break;
    case P::Amount:
        c.op = Compare(ComboBox1->currentIndex());
        c.amount = AdvEdit4->value();
        break;
    case P::Debt:
        c.never = RadioButton4->isChecked();
        c.op = Compare(ComboBox2->currentIndex());
        c.amount = AdvEdit1->value();
        break;
    }
    return c;
}

void TF_s_khxsfx::Query()
{
    if (!m_loaded) Loadkhxx();
    const CustomerTracking::Condition c = condition();
    const QDate today = DateText::currentDateTime().date();
    QVector<QVector<QVariant>> rows;
    for (const CustomerTracking::Row &r : m_rows)
        if (CustomerTracking::matches(r, c, today))
            rows << QVector<QVariant>{r.c_id, r.c_name, r.khlx, r.lxr, r.lxdh, r.ywy, r.xsrq, QVariant::fromValue(r.xsje),
                                      QVariant::fromValue(r.qkje), r.lxdz};
    grid()->model()->setRows(rows);
}

void TF_s_khxsfx::BitBtn7Click()
{
    TKvGrid *g = grid();
    if (g->rowCount() == 0) return;
    QStringList phones;
    for (int r = 0; r < g->rowCount(); ++r) {
        const QString tel = g->model()->value(g->sourceRow(r), QStringLiteral("lxdh")).toString();
        if (!tel.isEmpty()) phones << tel;
    }
    TF_SMS::SendToList(this, phones.join(u'\n'));
}

KORVEX_REGISTER_FORM(TF_s_khxsfx)
