#include "core/formkit/saveexitrow.h"
#include "core/formkit/formguard.h"
#include "core/forms/p_set_parameter.h"
#include "core/admin/company.h"
#include "core/db/dberror.h"
#include "core/base/msg.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/waitcursor.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Set_Parameter)

TF_Set_Parameter::TF_Set_Parameter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Set_Parameter"));
    setWindowTitle(QStringLiteral("参数设置"));
    auto *v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *g = new QVBoxLayout(page);
    auto box = [page](const char *name, const char *text) {
        auto *b = new QCheckBox(QString::fromUtf8(text), page);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto row = [g](std::initializer_list<QWidget *> ws) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : ws) h->addWidget(w);
        h->addStretch();
        g->addLayout(h);
    };
    CheckBox1 = box("CheckBox1", "进货时本次进价与最近进价相差");
    AdvEdit2 = new TMoneyEdit(page);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    row({CheckBox1, AdvEdit2, new QLabel(QStringLiteral("元时弹出提示"), page)});
    CheckBox2 = box("CheckBox2", "销售时销售价小于最低售价时弹出提示");
    row({CheckBox2});
    CheckBox4 = box("CheckBox4", "库存为零时允许出库");
    row({CheckBox4});
    CheckBox5 = box("CheckBox5", "出库时出库数量大于库存量时弹出提示");
    row({CheckBox5});
    CheckBox10 = box("CheckBox10", "销售时销售价小于成本价时不允许销售");
    row({CheckBox10});
    CheckBox3 = box("CheckBox3", "POS端销售时使用模糊查询");
    row({CheckBox3});
    AdvComboBox6 = new QComboBox(page);
    AdvComboBox6->setObjectName(QStringLiteral("AdvComboBox6"));
    AdvComboBox6->addItems({QStringLiteral("元"), QStringLiteral("角"), QStringLiteral("分")});
    CheckBox8 = box("CheckBox8", "只舍不入");
    row({new QLabel(QStringLiteral("POS端结账时精确到"), page), AdvComboBox6, CheckBox8});
    CheckBox6 = box("CheckBox6", "添加商品时自动编号");
    row({CheckBox6});
    CheckBox7 = box("CheckBox7", "添加会员时自动编号");
    row({CheckBox7});
    CheckBox22 = box("CheckBox22", "发送短信时显示提示窗口");
    row({CheckBox22});
    AdvEdit1 = new QLineEdit(page);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setMaximumWidth(60);
    row({new QLabel(QStringLiteral("后台程序中金额保留"), page), AdvEdit1, new QLabel(QStringLiteral("位小数(0-4位)"), page)});
    g->addStretch();
    PageControl1->addTab(page, QStringLiteral("基本参数"));
    v->addWidget(PageControl1, 1);

    const SaveExitRow buttons = SaveExitRow::add(this, v, [this] { Button1Click(); });
    Button1 = buttons.save;
    Button2 = buttons.exit;
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_Set_Parameter::CheckBox1Click);

    PageControl1->setCurrentIndex(0);
    const SystemParameters::Data d = SystemParameters::Load();
    AdvEdit2->setValue(d.purchasePriceTs);
    CheckBox1->setChecked(!d.purchasePriceTs.isZero());
    AdvEdit2->setEnabled(CheckBox1->isChecked());
    CheckBox2->setChecked(d.minimumPriceTs);
    CheckBox4->setChecked(d.fkc);
    CheckBox5->setChecked(d.ckTs);
    CheckBox8->setChecked(d.posWsZt);
    CheckBox3->setChecked(d.selectMh);
    CheckBox6->setChecked(d.spid);
    CheckBox7->setChecked(d.memberId);
    CheckBox22->setChecked(d.smsTx);
    CheckBox10->setChecked(d.setXscb);
    AdvComboBox6->setCurrentIndex(qBound(0, d.posWs, 2));
    AdvEdit1->setText(QString::number(d.htxsw));
}

void TF_Set_Parameter::CheckBox1Click()
{
    AdvEdit2->setEnabled(CheckBox1->isChecked());
    if (!CheckBox1->isChecked()) AdvEdit2->setValue(Currency());
    if (AdvEdit2->isEnabled()) AdvEdit2->setFocus();
}

void TF_Set_Parameter::Button1Click()
{
    SystemParameters::Data d;
    d.purchasePriceTs = CheckBox1->isChecked() ? AdvEdit2->value() : Currency();
    d.minimumPriceTs = CheckBox2->isChecked();
    d.fkc = CheckBox4->isChecked();
    d.ckTs = CheckBox5->isChecked();
    d.selectMh = CheckBox3->isChecked();
    d.posWs = AdvComboBox6->currentIndex();
    d.posWsZt = CheckBox8->isChecked();
    d.spid = CheckBox6->isChecked();
    d.memberId = CheckBox7->isChecked();
    d.smsTx = CheckBox22->isChecked();
    d.htxsw = SystemParameters::ParseDecimals(AdvEdit1->text());
    d.setXscb = CheckBox10->isChecked();
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        SystemParameters::Save(d);
    })) return;
    Msg::information(QStringLiteral("保存成功！"));
}
