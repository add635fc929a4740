#include "pos/ui/p_xp.h"
#include "core/base/inifile.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include "core/platform/printerport.h"
#include "core/reportdesign/reportdesigner.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/posdevices.h"
#include "pos/engine/posprintbmp.h"
#include "pos/engine/receipt.h"
#include "pos/ui/formpos.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <tuple>

namespace Pos {
namespace {
const QString kNoRight = QStringLiteral("您没有权限操作该功能！");
const QString kSaved = QStringLiteral("保存成功！");
const QString kFailed = QStringLiteral("保存失败！");
constexpr int kMaxPicture = 500;

template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

IniFile settings() { return IniFile::inHome(QStringLiteral("SysSetup.ini")); }

// Right 5 of the counter rights: the receipt settings.
bool mayDesign()
{
    const QString r = DM() ? DM()->state().PosRights : QString();
    return r.size() >= 5 && r.at(4) == u'1';
}
}

TF_xp::TF_xp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_xp"));
    setWindowTitle(QStringLiteral("小票或其它设置"));
    auto *v = new QVBoxLayout(this);

    auto *receipt = new QGroupBox(QStringLiteral("小票设置"), this);
    auto *g = new QGridLayout(receipt);
    RadioButton1 = named(new QRadioButton(QStringLiteral("不打印小票"), receipt), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("使用76小票样式"), receipt), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("使用票据样式"), receipt), "RadioButton3");
    RadioButton4 = named(new QRadioButton(QStringLiteral("使用POS58小票"), receipt), "RadioButton4");
    auto *styles = new QButtonGroup(this);
    auto *styleRow = new QHBoxLayout;
    int id = 0;
    for (QRadioButton *b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        styles->addButton(b, id++);
        styleRow->addWidget(b);
    }
    styleRow->addStretch();
    g->addLayout(styleRow, 0, 0, 1, 4);
    connect(styles, &QButtonGroup::idClicked, this, &TF_xp::StyleClick);

    ComboBox1 = named(new QComboBox(receipt), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setToolTip(QStringLiteral("打印机队列、设备文件（/dev/usb/lp0）、串口（/dev/ttyUSB0,9600）或网络打印机（地址:9100）"));
    g->addWidget(new QLabel(QStringLiteral("打 印 机："), receipt), 1, 0);
    g->addWidget(ComboBox1, 1, 1, 1, 3);
    AdvEdit1 = named(new QLineEdit(receipt), "AdvEdit1");
    AdvEdit2 = named(new QLineEdit(receipt), "AdvEdit2");
    AdvEdit3 = named(new QLineEdit(receipt), "AdvEdit3");
    AdvEdit4 = named(new QLineEdit(receipt), "AdvEdit4");
    g->addWidget(new QLabel(QStringLiteral("小票标题1："), receipt), 2, 0);
    g->addWidget(AdvEdit1, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("小票标题2："), receipt), 3, 0);
    g->addWidget(AdvEdit2, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("小票脚注1："), receipt), 4, 0);
    g->addWidget(AdvEdit3, 4, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("小票脚注2："), receipt), 5, 0);
    g->addWidget(AdvEdit4, 5, 1, 1, 3);

    auto *counts = new QHBoxLayout;
    CheckBox1 = named(new QCheckBox(QStringLiteral("打印小票时打开钱箱"), receipt), "CheckBox1");
    SpinEdit1 = named(new QSpinBox(receipt), "SpinEdit1");
    SpinEdit1->setRange(0, 99);
    SpinEdit2 = named(new QSpinBox(receipt), "SpinEdit2");
    SpinEdit2->setRange(0, 9);
    for (QSpinBox *b : {SpinEdit1, SpinEdit2}) b->setMinimumWidth(64);
    counts->addWidget(CheckBox1);
    counts->addStretch();
    counts->addWidget(new QLabel(QStringLiteral("小票结尾空"), receipt));
    counts->addWidget(SpinEdit1);
    counts->addWidget(new QLabel(QStringLiteral("行"), receipt));
    counts->addSpacing(12);
    counts->addWidget(new QLabel(QStringLiteral("小票打印"), receipt));
    counts->addWidget(SpinEdit2);
    counts->addWidget(new QLabel(QStringLiteral("份"), receipt));
    g->addLayout(counts, 6, 0, 1, 4);

    CheckBox2 = named(new QCheckBox(QStringLiteral("小票开头打印公司图标"), receipt), "CheckBox2");
    AdvEdit11 = named(new QLineEdit(receipt), "AdvEdit11");
    SpeedButton1 = named(new QPushButton(QStringLiteral("..."), receipt), "SpeedButton1");
    CheckBox3 = named(new QCheckBox(QStringLiteral("小票结尾打印公司二维码"), receipt), "CheckBox3");
    AdvEdit12 = named(new QLineEdit(receipt), "AdvEdit12");
    SpeedButton2 = named(new QPushButton(QStringLiteral("..."), receipt), "SpeedButton2");
    int row = 7;
    for (auto [check, edit, button] : {std::tuple{CheckBox2, AdvEdit11, SpeedButton1}, std::tuple{CheckBox3, AdvEdit12, SpeedButton2}}) {
        auto *h = new QHBoxLayout;
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        h->addWidget(check);
        h->addWidget(edit, 1);
        h->addWidget(button);
        g->addLayout(h, row++, 0, 1, 4);
    }
    g->setColumnStretch(1, 1);
    auto *hint = new QLabel(QStringLiteral("图片像素不能超过500*500。\n二维码图片可以用其它软件生成后在此选择。"), receipt);
    g->addWidget(hint, 9, 0, 1, 4);
    connect(CheckBox2, &QCheckBox::toggled, AdvEdit11, &QWidget::setEnabled);
    connect(CheckBox2, &QCheckBox::toggled, SpeedButton1, &QWidget::setEnabled);
    connect(CheckBox3, &QCheckBox::toggled, AdvEdit12, &QWidget::setEnabled);
    connect(CheckBox3, &QCheckBox::toggled, SpeedButton2, &QWidget::setEnabled);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_xp::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_xp::SpeedButton2Click);

    auto *rb = new QHBoxLayout;
    Button1 = named(new QPushButton(QStringLiteral("保存(F5)"), receipt), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("设计小票样式"), receipt), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("设计票据样式"), receipt), "Button3");
    rb->addWidget(Button2);
    rb->addWidget(Button3);
    rb->addStretch();
    rb->addWidget(Button1);
    g->addLayout(rb, 10, 0, 1, 4);
    v->addWidget(receipt);

    auto *display = new QGroupBox(QStringLiteral("客显设置"), this);
    auto *dh = new QHBoxLayout(display);
    ComboBox2 = named(new QComboBox(display), "ComboBox2");
    ComboBox2->addItem(QStringLiteral("不使用客显"));
    for (int i = 1; i <= 9; ++i) ComboBox2->addItem(QStringLiteral("COM%1").arg(i));
    ComboBox2->addItem(QStringLiteral("CM10"));
    AdvEdit5 = named(new QLineEdit(display), "AdvEdit5");
    Button4 = named(new QPushButton(QStringLiteral("测试"), display), "Button4");
    Button5 = named(new QPushButton(QStringLiteral("保存(F4)"), display), "Button5");
    dh->addWidget(new QLabel(QStringLiteral("端口："), display));
    dh->addWidget(ComboBox2);
    dh->addSpacing(12);
    dh->addWidget(new QLabel(QStringLiteral("总    计："), display));
    dh->addWidget(AdvEdit5);
    dh->addWidget(Button4);
    dh->addStretch();
    dh->addWidget(Button5);
    v->addWidget(display);

    auto *other = new QGroupBox(QStringLiteral("其它设置(以下设置重启后后效)"), this);
    auto *oh = new QHBoxLayout(other);
    RadioButton5 = named(new QRadioButton(QStringLiteral("黑白"), other), "RadioButton5");
    RadioButton6 = named(new QRadioButton(QStringLiteral("彩色"), other), "RadioButton6");
    RadioButton7 = named(new QRadioButton(QStringLiteral("窗口模式"), other), "RadioButton7");
    RadioButton8 = named(new QRadioButton(QStringLiteral("全屏模式"), other), "RadioButton8");
    auto *colours = new QButtonGroup(this);
    colours->addButton(RadioButton5);
    colours->addButton(RadioButton6);
    auto *modes = new QButtonGroup(this);
    modes->addButton(RadioButton7);
    modes->addButton(RadioButton8);
    Button6 = named(new QPushButton(QStringLiteral("保存(F6)"), other), "Button6");
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButton5, RadioButton6}) oh->addWidget(w);
    oh->addSpacing(24);
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButton7, RadioButton8}) oh->addWidget(w);
    oh->addStretch();
    oh->addWidget(Button6);
    v->addWidget(other);

    auto *bottom = new QHBoxLayout;
    Button7 = named(new QPushButton(QStringLiteral("退出(Esc)"), this), "Button7");
    bottom->addStretch();
    bottom->addWidget(Button7);
    v->addLayout(bottom);

    for (QPushButton *b : findChildren<QPushButton *>()) b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TF_xp::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_xp::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_xp::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TF_xp::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TF_xp::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TF_xp::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &QDialog::reject);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TF_xp::ComboBox2Change);
    // a combo box would take F4 for its list: the save keys work from every field
    for (QComboBox *c : {ComboBox1, ComboBox2}) c->installEventFilter(this);
    LoadFormPos(this);
    FormShow();
}

bool TF_xp::Execute(QWidget *parent)
{
    {
        TF_xp dialog(parent);
        Modal::exec(&dialog);
    }
    const int port = DisplayPortSetting();
    if (port <= 0 || !DM()) return false;
    DM()->devices().KxInit(port, DisplayBaud);
    return true;
}

void TF_xp::FormShow()
{
    m_loading = true;
    const ReceiptSettings s = ReceiptSettings::Read();
    ComboBox1->clear();
    ComboBox1->addItems(PrinterPort::Available());
    ComboBox1->setEditText(s.printer);
    QRadioButton *style[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i) style[i]->setChecked(s.style == i);
    Button1->setEnabled(s.style == Raw58);
    AdvEdit1->setText(s.title1);
    AdvEdit2->setText(s.title2);
    AdvEdit3->setText(s.footer1);
    AdvEdit4->setText(s.footer2);
    CheckBox1->setChecked(s.drawer);
    SpinEdit1->setValue(s.blankLines);
    SpinEdit2->setValue(s.copies);
    CheckBox2->setChecked(s.logo);
    AdvEdit11->setText(s.logoFile);
    CheckBox3->setChecked(s.qrCode);
    AdvEdit12->setText(s.qrCodeFile);
    for (QWidget *w : std::initializer_list<QWidget *>{AdvEdit11, SpeedButton1}) w->setEnabled(s.logo);
    for (QWidget *w : std::initializer_list<QWidget *>{AdvEdit12, SpeedButton2}) w->setEnabled(s.qrCode);

    const IniFile ini = settings();
    const int port = ini.ReadInteger(QStringLiteral("F_xp"), QStringLiteral("COM_KX"), 0);
    ComboBox2->setCurrentIndex(port >= 0 && port < ComboBox2->count() ? port : 0);
    (ini.ReadInteger(QStringLiteral("POS"), QStringLiteral("ys"), 0) == 1 ? RadioButton5 : RadioButton6)->setChecked(true);
    (ini.ReadInteger(QStringLiteral("POS"), QStringLiteral("ms"), 1) == 0 ? RadioButton7 : RadioButton8)->setChecked(true);
    m_loading = false;
    if (ComboBox2->currentIndex() > 0 && DM()) DM()->devices().KxInit(ComboBox2->currentIndex(), DisplayBaud);
}

void TF_xp::StyleClick(int style)
{
    ReceiptSettings::WriteStyle(style);
    Button1->setEnabled(style == Raw58);
}

bool TF_xp::pictureFits(const QString &file)
{
    const QImage image = TPosPrintBmp::LoadImage(file);
    if (image.isNull()) {
        Msg::information(QStringLiteral("无法读取图片：") + file);
        return false;
    }
    if (image.width() > kMaxPicture || image.height() > kMaxPicture) {
        Msg::information(QStringLiteral("图片像素不能超过500*500。"));
        return false;
    }
    return true;
}

void TF_xp::Button1Click()
{
    QString printer = ComboBox1->currentText().trimmed();
    if (printer.isEmpty()) {
        Msg::information(QStringLiteral("请选择打印机！"));
        ComboBox1->setFocus();
        return;
    }
    if (CheckBox2->isChecked() && AdvEdit11->text().trimmed().isEmpty()) {
        Msg::information(QStringLiteral("请选择要打印的图片！"));
        AdvEdit11->setFocus();
        return;
    }
    if (CheckBox3->isChecked() && AdvEdit12->text().trimmed().isEmpty()) {
        Msg::information(QStringLiteral("请选择要打印的二维码图片！"));
        AdvEdit12->setFocus();
        return;
    }
    if (CheckBox2->isChecked() && !pictureFits(AdvEdit11->text().trimmed())) {
        AdvEdit11->setFocus();
        return;
    }
    if (CheckBox3->isChecked() && !pictureFits(AdvEdit12->text().trimmed())) {
        AdvEdit12->setFocus();
        return;
    }
    // "printer on port": the port
    const int on = printer.indexOf(QLatin1String(" on "));
    if (on >= 0) printer = printer.mid(on + 4).trimmed();
    ReceiptSettings s;
    s.printer = printer;
    s.title1 = AdvEdit1->text();
    s.title2 = AdvEdit2->text();
    s.footer1 = AdvEdit3->text();
    s.footer2 = AdvEdit4->text();
    s.drawer = CheckBox1->isChecked();
    s.blankLines = SpinEdit1->value();
    s.copies = SpinEdit2->value();
    s.logo = CheckBox2->isChecked();
    s.logoFile = AdvEdit11->text().trimmed();
    s.qrCode = CheckBox3->isChecked();
    s.qrCodeFile = AdvEdit12->text().trimmed();
    if (!s.Write()) {
        Msg::information(kFailed);
        return;
    }
    if (!s.logo) AdvEdit11->clear();
    if (!s.qrCode) AdvEdit12->clear();
    Msg::information(kSaved);
}

void TF_xp::design(const QString &name)
{
    if (!mayDesign()) {
        Msg::information(kNoRight);
        return;
    }
    ReportDesign::editDocumentTemplate(name, this);
}

void TF_xp::Button2Click() { design(ReceiptTemplate(Roll76)); }
void TF_xp::Button3Click() { design(ReceiptTemplate(DocumentStyle)); }

void TF_xp::Button4Click()
{
    if (ComboBox2->currentIndex() <= 0 || !DM()) return;
    const std::optional<Currency> value = Currency::parse(AdvEdit5->text().trimmed());
    if (!value) {
        Msg::information(QStringLiteral("请输入正确的金额！"));
        AdvEdit5->setFocus();
        return;
    }
    DM()->devices().KxShow(CounterDevices::Total, *value);
}

void TF_xp::Button5Click()
{
    IniFile ini = settings();
    const int port = ComboBox2->currentIndex();
    ini.WriteInteger(QStringLiteral("F_xp"), QStringLiteral("COM_KX"), port);
    Msg::information(ini.ReadInteger(QStringLiteral("F_xp"), QStringLiteral("COM_KX"), -1) == port ? kSaved : kFailed);
}

void TF_xp::Button6Click()
{
    IniFile ini = settings();
    const int ys = RadioButton5->isChecked() ? 1 : 0, ms = RadioButton7->isChecked() ? 0 : 1;
    ini.WriteInteger(QStringLiteral("POS"), QStringLiteral("ys"), ys);
    ini.WriteInteger(QStringLiteral("POS"), QStringLiteral("ms"), ms);
    const bool stored = ini.ReadInteger(QStringLiteral("POS"), QStringLiteral("ys"), -1) == ys
                        && ini.ReadInteger(QStringLiteral("POS"), QStringLiteral("ms"), -1) == ms;
    Msg::information(stored ? kSaved : kFailed);
}

void TF_xp::ComboBox2Change(int index)
{
    if (m_loading || index <= 0 || !DM()) return;
    DM()->devices().KxInit(index, DisplayBaud);
}

void TF_xp::browse(QLineEdit *edit)
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("选择图片"), edit->text(),
                                                      QStringLiteral("Bitmaps (*.bmp);;JPEG Image File (*.jpg);;图片 (*.bmp *.jpg)"));
    if (!file.isEmpty() && pictureFits(file)) edit->setText(file);
}

void TF_xp::SpeedButton1Click() { browse(AdvEdit11); }
void TF_xp::SpeedButton2Click() { browse(AdvEdit12); }

bool TF_xp::saveKey(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return false;
    switch (e->key()) {
    case Qt::Key_F5: Button1Click(); return true; // also while its button is disabled
    case Qt::Key_F4: Button5Click(); return true;
    case Qt::Key_F6: Button6Click(); return true;
    default: return false;
    }
}

bool TF_xp::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && saveKey(static_cast<QKeyEvent *>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void TF_xp::keyPressEvent(QKeyEvent *e)
{
    if (saveKey(e)) return;
    // Enter moves to the next field
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TF_xp::done(int r)
{
    if (DM()) DM()->devices().KxReset();
    QDialog::done(r);
}
}
