#include "backoffice/sales/p_pltj.h"
#include "core/formkit/formguard.h"
#include "backoffice/sales/specialperiod.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/saveexitrow.h"
#include "core/formkit/waitcursor.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace PromotionSave;

TF_pltj::TF_pltj(int selectedCount, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_pltj"));
    setWindowTitle(QStringLiteral("批量调价"));
    auto *v = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("批量调价(共选择了%1个商品)").arg(selectedCount), this);
    auto *g = new QVBoxLayout(GroupBox1);
    auto *row = new QHBoxLayout;
    auto edit = [this, row](const QString &name, const QString &caption) {
        auto *e = new TDecimalEdit(3, GroupBox1);
        e->setObjectName(name);
        e->setText(QStringLiteral("1.000"));
        row->addWidget(new QLabel(caption, GroupBox1));
        row->addWidget(e);
        return e;
    };
    AdvEdit1 = edit(QStringLiteral("AdvEdit1"), QStringLiteral("零售折扣："));
    CheckBox1 = new QCheckBox(QStringLiteral("启用特价商品"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    row->addWidget(CheckBox1);
    AdvEdit2 = edit(QStringLiteral("AdvEdit2"), QStringLiteral("普通折扣："));
    AdvEdit3 = edit(QStringLiteral("AdvEdit3"), QStringLiteral("会员折扣："));
    g->addLayout(row);
    Period = new TSpecialPeriod(GroupBox1);
    g->addWidget(Period);
    v->addWidget(GroupBox1);
    v->addWidget(new QLabel(QStringLiteral("启用特价后，系统会根据折扣自动算出相应的金额。"), this));
    const SaveExitRow buttons = SaveExitRow::add(this, v, [this] { Button1Click(); });
    Button1 = buttons.save;
    Button2 = buttons.exit;
    EnterMovesOn::install(this);
    connect(CheckBox1, &QCheckBox::toggled, this, &TF_pltj::CheckBox1Click);
    CheckBox1Click();
}

void TF_pltj::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    AdvEdit2->setEnabled(on);
    AdvEdit3->setEnabled(on);
    Period->setSpecialEnabled(on);
}

void TF_pltj::Button1Click()
{
    std::optional<Currency> rates[3];
    TDecimalEdit *edits[3] = {AdvEdit1, AdvEdit2, AdvEdit3};
    for (int i = 0; i < 3; ++i) {
        rates[i] = NormalizeDiscount(edits[i]->text());
        if (!rates[i]) {
            Msg::information(NegativeDiscountText);
            edits[i]->setFocus();
            return;
        }
        edits[i]->setText(rates[i]->format(3));
    }
    const bool special = CheckBox1->isChecked();
    // the batch stores a weekday special without a day as "0000000"
    if (!Period->check(special, false)) return;
    m_settings.dzl = *rates[0];
    m_settings.special = special;
    m_settings.normalFactor = *rates[1];
    m_settings.memberFactor = *rates[2];
    m_settings.period = Period->period(special);
    accept();
}

bool TF_pltj::Run(const QList<BatchItem> &items, QWidget *parent)
{
    TF_pltj d(int(items.size()), parent);
    if (Modal::exec(&d) != QDialog::Accepted) return false;
    if (!FormGuard::run(parent, [&] {
        WaitCursor wait;
        SaveBatch(d.settings(), items);
    }, {.errorCaption = QStringLiteral("保存失败"), .errorIcon = Msg::Icon::Information})) return false;
    return true;
}
