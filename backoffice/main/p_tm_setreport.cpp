#include "backoffice/main/p_tm_setreport.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/labelgoods.h"
#include "core/admin/sysparams.h"
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/report/labels.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "core/reportdesign/reportdesigner.h"

KORVEX_REGISTER_FORM(TF_TM_SetReport)

TF_TM_SetReport::TF_TM_SetReport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_TM_SetReport"));
    setWindowTitle(QStringLiteral("条码设置"));
    auto *v = new QVBoxLayout(this);
    auto *list = new QGroupBox(QStringLiteral("条码报表"), this);
    auto *lv = new QVBoxLayout(list);
    AdvComboBox1 = new QComboBox(list);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    lv->addWidget(AdvComboBox1);
    Label1 = new QLabel(QStringLiteral("如果用户使用的条码没有在上面列表中，请与软件销售商联系。"), list);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lv->addWidget(Label1);
    auto *stocks = new QLabel(QStringLiteral("常用标签纸：10.5cm宽每行3个(高2.55cm)；4cm宽每行1个(高3cm)；"
                                             "4cm宽每行1个(高8cm)；10.5cm宽每行2个(高3.5cm)；A4每页3列。"),
                              list);
    stocks->setWordWrap(true);
    lv->addWidget(stocks);
    v->addWidget(list);
    auto *mode = new QGroupBox(QStringLiteral("条码内容"), this);
    auto *mv = new QVBoxLayout(mode);
    RadioButton1 = new QRadioButton(QStringLiteral("打印时只打印条码"), mode);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("打印时只打印商品编号"), mode);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("条码为空是打商品编号"), mode);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3}) mv->addWidget(r);
    v->addWidget(mode);
    auto *h = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("设计条码报表"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    h->addWidget(Button2);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button3);
    for (QPushButton *b : {Button1, Button2, Button3}) b->setAutoDefault(false);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &TF_TM_SetReport::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_TM_SetReport::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    resize(500, 430);
}

void TF_TM_SetReport::FormCreate()
{
    AdvComboBox1->clear();
    AdvComboBox1->addItems(Labels::templateNames());
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(SettingsFiles::labelTemplate()));
    QRadioButton *modes[] = {RadioButton1, RadioButton2, RadioButton3};
    modes[std::clamp(Globals::SysTm_lx, 0, 2)]->setChecked(true);
}

void TF_TM_SetReport::Button1Click()
{
    const int mode = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
    if (!FormGuard::run(this, [&] {
        LabelGoods::SaveContentMode(mode);
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    SettingsFiles::sysSetup().WriteString(QStringLiteral("TM_Report"), QStringLiteral("AdvComboBox1"), AdvComboBox1->currentText());
    Globals::SysTm_lx = mode;
    Msg::information(QStringLiteral("保存完成！"));
    accept();
}

void TF_TM_SetReport::Button2Click()
{
    const QString name = AdvComboBox1->currentText();
    if (name.isEmpty()) {
        Msg::information(QStringLiteral("请先选择条码报表！"));
        return;
    }
    ReportDesign::editLabelTemplate(name, this);
    // The designer may have saved the template under the data folder.
    const QString keep = AdvComboBox1->currentText();
    AdvComboBox1->clear();
    AdvComboBox1->addItems(Labels::templateNames());
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(keep));
}

void TF_TM_SetReport::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        Button1Click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
