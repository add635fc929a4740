#include "backoffice/sales/specialperiod.h"
#include "core/base/msg.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TSpecialPeriod::TSpecialPeriod(QWidget *parent) : QGroupBox(QStringLiteral("特价商品期限"), parent)
{
    setObjectName(QStringLiteral("GroupBox3"));
    auto *v = new QVBoxLayout(this);
    auto *radios = new QHBoxLayout;
    RadioButton1 = new QRadioButton(QStringLiteral("无特价期限"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("该商品按日期限特价"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("该商品按指定星期特价"), this);
    int n = 1;
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3}) {
        r->setObjectName(QStringLiteral("RadioButton%1").arg(n++));
        radios->addWidget(r);
    }
    RadioButton1->setChecked(true);
    v->addLayout(radios);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Page1Note = new QLabel(QStringLiteral("该商品无特价期限，特价一直有效。"), PageControl1);
    auto *page2 = new QWidget(PageControl1);
    auto *h2 = new QHBoxLayout(page2);
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), page2);
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), page2);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    h2->addWidget(new QLabel(QStringLiteral("该商品特价在指定的日期段内有效。 特价日期从："), page2));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    h2->addWidget(DateTimePicker1);
    h2->addWidget(new QLabel(QStringLiteral("至"), page2));
    h2->addWidget(DateTimePicker2);
    h2->addStretch();
    auto *page3 = new QWidget(PageControl1);
    auto *h3 = new QHBoxLayout(page3);
    h3->addWidget(new QLabel(QStringLiteral("该特价在每周的星期几有效。 "), page3));
    const char *days[7] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    for (int i = 0; i < 7; ++i) {
        CBox[i] = new QCheckBox(QString::fromUtf8(days[i]), page3);
        CBox[i]->setObjectName(QStringLiteral("CBox%1").arg(i + 1));
    }
    // on screen Monday first and Sunday last; the mask keeps Sunday first
    for (int i = 1; i <= 7; ++i) h3->addWidget(CBox[i % 7]);
    h3->addStretch();
    PageControl1->addWidget(Page1Note);
    PageControl1->addWidget(page2);
    PageControl1->addWidget(page3);
    v->addWidget(PageControl1);
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { if (on) PageControl1->setCurrentIndex(0); });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) PageControl1->setCurrentIndex(1); });
    connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) { if (on) PageControl1->setCurrentIndex(2); });
}

int TSpecialPeriod::kind() const { return RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0; }

void TSpecialPeriod::setKind(int kind) { (kind == 1 ? RadioButton2 : kind == 2 ? RadioButton3 : RadioButton1)->setChecked(true); }

QString TSpecialPeriod::mask() const
{
    bool ticks[7];
    for (int i = 0; i < 7; ++i) ticks[i] = CBox[i]->isChecked();
    return PromotionSave::WeekdayMask(ticks);
}

void TSpecialPeriod::setMask(const QString &mask)
{
    for (int i = 0; i < 7; ++i) CBox[i]->setChecked(i < mask.size() && mask[i] == u'1');
}

PromotionSave::Period TSpecialPeriod::period(bool special) const
{
    return PromotionSave::MakePeriod(kind(), DateTimePicker1->date(), DateTimePicker2->date(),
                                     special && kind() == 2 ? mask() : QString());
}

bool TSpecialPeriod::check(bool special, bool requireDay)
{
    const QString refusal = PromotionSave::CheckPeriod(special, kind(), DateTimePicker1->date(), DateTimePicker2->date(),
                                                       kind() == 2 ? mask() : QString(), requireDay);
    if (refusal.isEmpty()) return true;
    Msg::information(refusal);
    DateTimePicker1->setFocus();
    return false;
}

void TSpecialPeriod::setSpecialEnabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(RadioButton1), static_cast<QWidget *>(RadioButton2),
                       static_cast<QWidget *>(RadioButton3), static_cast<QWidget *>(Page1Note)})
        w->setEnabled(on);
    setEnabled(on);
}
