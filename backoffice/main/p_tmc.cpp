#include "backoffice/main/p_tmc.h"
#include "backoffice/masterdata/engine/scalebarcode.h"
#include "core/base/msg.h"
#include "core/formkit/formguard.h"
#include "core/formkit/functionregistry.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_tmc)

namespace {
struct ModeTexts { const char *description, *valueCaption, *lengthCaption, *note; };
const ModeTexts kModes[2] = {
    {"重量码是指“商品重量码”部分显示的是商品的重量(如上图显示)。", "商品重量码 ", "商品重量码位数：",
     "商品重量码位数固定5位，其中整数2位，小数3位。"},
    {"金额码是指“商品重量码”部分显示的是商品的金额(如上图显示)。", "商品金额码 ", "商品金额码位数：",
     "商品金额码位数固定5位，其中整数3位，小数2位。"},
};

// The layout of a scale barcode: the four parts under a sample code.
QPixmap helpPicture()
{
    QPixmap pm(620, 170);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPointSize(18);
    f.setBold(true);
    p.setFont(f);
    const struct { const char *digits, *caption; QColor color; } parts[] = {
        {"99", "电子秤标识码", QColor(200, 40, 40)}, {"12345", "商品条码", QColor(30, 100, 200)},
        {"01250", "商品重量码/金额码", QColor(30, 140, 60)}, {"8", "校验码", QColor(120, 120, 120)}};
    int x = 20;
    for (const auto &part : parts) {
        const QString d = QString::fromLatin1(part.digits);
        const int w = 38 * int(d.size()) + 20;
        p.setPen(part.color);
        p.setFont(f);
        p.drawRect(x, 20, w - 8, 50);
        p.drawText(QRect(x, 20, w - 8, 50), Qt::AlignCenter, d);
        QFont small = p.font();
        small.setPointSize(10);
        small.setBold(false);
        p.setFont(small);
        p.drawText(QRect(x - 10, 80, w + 12, 60), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QString::fromUtf8(part.caption));
        x += w;
    }
    p.setPen(Qt::black);
    QFont small = p.font();
    small.setPointSize(10);
    p.setFont(small);
    p.drawText(QRect(10, 140, 600, 24), Qt::AlignCenter, QStringLiteral("条码共13位：2位标识码 + 5位商品条码 + 5位重量或金额 + 1位校验码"));
    return pm;
}
}

TF_tmc::TF_tmc(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_tmc"));
    setWindowTitle(QStringLiteral("条码秤设置"));
    auto *v = new QVBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    v->addWidget(PageControl1);

    auto *settings = new QWidget;
    settings->setObjectName(QStringLiteral("TabSheet1"));
    auto *sv = new QVBoxLayout(settings);
    auto *form = new QFormLayout;
    AdvComboBox6 = new QComboBox(settings);
    AdvComboBox6->setObjectName(QStringLiteral("AdvComboBox6"));
    AdvComboBox6->addItems({QStringLiteral("重量码"), QStringLiteral("金额码")});
    form->addRow(QStringLiteral("条码模式："), AdvComboBox6);
    AdvEdit1 = new QLineEdit(settings);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), AdvEdit1));
    form->addRow(QStringLiteral("电子秤标识码："), AdvEdit1);
    AdvEdit2 = new QLineEdit(QStringLiteral("5"), settings);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setEnabled(false);
    form->addRow(QStringLiteral("商品条码位数："), AdvEdit2);
    AdvEdit3 = new QLineEdit(QStringLiteral("5"), settings);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setEnabled(false);
    Label7 = new QLabel(settings);
    Label7->setObjectName(QStringLiteral("Label7"));
    form->addRow(Label7, AdvEdit3);
    sv->addLayout(form);
    // The layout row: prefix | goods barcode | value | check digit.
    auto *layoutRow = new QHBoxLayout;
    Label6 = new QLabel(settings);
    Label6->setObjectName(QStringLiteral("Label6"));
    layoutRow->addWidget(new QLabel(QStringLiteral("电子秤标识码 "), settings));
    layoutRow->addWidget(new QLabel(QStringLiteral("商品条码 "), settings));
    layoutRow->addWidget(Label6);
    layoutRow->addWidget(new QLabel(QStringLiteral("校验码"), settings));
    layoutRow->addStretch();
    sv->addLayout(layoutRow);
    Label5 = new QLabel(settings);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    Label5->setStyleSheet(QStringLiteral("color: blue"));
    sv->addWidget(Label5);
    Label8 = new QLabel(settings);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setWordWrap(true);
    sv->addWidget(Label8);
    sv->addStretch();
    auto *buttons = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("帮助"), settings);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1 = new QPushButton(QStringLiteral("保存"), settings);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), settings);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    sv->addLayout(buttons);
    PageControl1->addWidget(settings);

    auto *help = new QWidget;
    help->setObjectName(QStringLiteral("TabSheet2"));
    auto *hv = new QVBoxLayout(help);
    Image1 = new QLabel(help);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(helpPicture());
    hv->addWidget(Image1);
    auto *helpText = new QLabel(QStringLiteral("电子秤打印的条码共13位。前2位是电子秤标识码，与这里设置的一致时，"
                                               "前台销售扫描该条码将按电子秤条码处理：第3到7位是商品资料中的5位商品条码，"
                                               "第8到12位是商品的重量（重量码）或金额（金额码），最后1位是校验码。"),
                                help);
    helpText->setWordWrap(true);
    hv->addWidget(helpText);
    hv->addStretch();
    Button4 = new QPushButton(QStringLiteral("返回"), help);
    Button4->setObjectName(QStringLiteral("Button4"));
    hv->addWidget(Button4, 0, Qt::AlignRight);
    PageControl1->addWidget(help);

    for (QPushButton *b : {Button1, Button2, Button3, Button4}) b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TF_tmc::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TF_tmc::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TF_tmc::Button4Click);
    connect(AdvComboBox6, &QComboBox::currentIndexChanged, this, &TF_tmc::AdvComboBox6Change);

    const ScaleBarcode::Settings s = ScaleBarcode::Load();
    AdvComboBox6->setCurrentIndex(s.mode == ScaleBarcode::Amount ? 1 : 0);
    AdvEdit1->setText(s.prefix);
    AdvComboBox6Change();
    PageControl1->setCurrentIndex(0);
    resize(680, 380);
}

void TF_tmc::AdvComboBox6Change()
{
    const ModeTexts &t = kModes[AdvComboBox6->currentIndex() == 1 ? 1 : 0];
    Label5->setText(QString::fromUtf8(t.description));
    Label6->setText(QString::fromUtf8(t.valueCaption));
    Label7->setText(QString::fromUtf8(t.lengthCaption));
    Label8->setText(QString::fromUtf8(t.note));
}

void TF_tmc::Button1Click()
{
    ScaleBarcode::Settings s;
    s.mode = AdvComboBox6->currentIndex() == 1 ? ScaleBarcode::Amount : ScaleBarcode::Weight;
    s.prefix = AdvEdit1->text();
    if (!FormGuard::run(this, [&] { ScaleBarcode::Save(s); })) return;
    Msg::information(QStringLiteral("保存成功！"));
    accept();
}

void TF_tmc::Button3Click() { PageControl1->setCurrentIndex(1); }

void TF_tmc::Button4Click() { PageControl1->setCurrentIndex(0); }

void TF_tmc::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
