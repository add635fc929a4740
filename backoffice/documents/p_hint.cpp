#include "backoffice/documents/p_hint.h"
#include "core/base/inifile.h"
#include "core/base/settingsfiles.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("F_Hint");
const QString kKey = QStringLiteral("RadioButton1");
}

TF_Hint::TF_Hint(const Setup &setup, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Hint"));
    setWindowTitle(QStringLiteral("保存单据提示"));
    auto *lay = new QVBoxLayout(this);
    auto *money = new QGroupBox(QStringLiteral("付款提示"), this);
    auto *form = new QFormLayout(money);
    auto field = [&](const char *name, const QString &caption, Currency v) {
        auto *e = new QLineEdit(v.format(2), money);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        form->addRow(caption, e);
        return e;
    };
    const QStringList own = {QStringLiteral("本单应付金额："), QStringLiteral("本单实付金额："), QStringLiteral("本单优惠金额："),
                             QStringLiteral("本单欠款金额：")};
    const auto caption = [&](int i) { return setup.captions.value(i).isEmpty() ? own[i] : setup.captions[i]; };
    AdvEdit1 = field("AdvEdit1", caption(0), setup.payable);
    AdvEdit2 = field("AdvEdit2", caption(1), setup.paid);
    AdvEdit3 = field("AdvEdit3", caption(2), setup.discount);
    AdvEdit5 = field("AdvEdit5", QStringLiteral("预付金额扣除："), setup.prepay);
    AdvEdit4 = field("AdvEdit4", caption(3), setup.debt);
    if (!setup.showPrepay) {
        form->labelForField(AdvEdit5)->hide();
        AdvEdit5->hide();
    }
    lay->addWidget(money);

    auto *how = new QGroupBox(QStringLiteral("保存方式提示"), this);
    auto *howLay = new QVBoxLayout(how);
    RadioButton1 = new QRadioButton(QStringLiteral("临时保存"), how);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    howLay->addWidget(RadioButton1);
    howLay->addWidget(new QLabel(QStringLiteral("临时保存该单据，并不影响库存和财务信息。可以\n用单据录入窗口中的“打开”按钮打开该单据，以\n便对该单据进行修改。"), how));
    RadioButton2 = new QRadioButton(QStringLiteral("直接保存"), how);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    howLay->addWidget(RadioButton2);
    howLay->addWidget(new QLabel(QStringLiteral("直接保存该单据，并影响库存和财务信息，保存后\n的单据将不能被修改。"), how));
    lay->addWidget(how);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("确定(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("取消(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    lay->addLayout(buttons);

    // checking either button stores the choice, also when it is checked from here
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButton2Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    const bool hold = SettingsFiles::sysSetup().ReadBool(kSection, kKey, false);
    (hold ? RadioButton1 : RadioButton2)->setChecked(true);
    if (!setup.canPost) {
        RadioButton2->setEnabled(false);
        RadioButton1->setChecked(true);
    }
    Button1->setDefault(true);
    Button1->setFocus();
    // Up and Down on the buttons choose 临时保存 and 直接保存 (laid out in that order),
    // so a clerk at Button1 changes the choice and confirms without leaving it
    for (QPushButton *b : {Button1, Button2}) b->installEventFilter(this);
}

bool TF_Hint::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == Button1 || o == Button2)) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        QRadioButton *to = key == Qt::Key_Up ? RadioButton1 : key == Qt::Key_Down ? RadioButton2 : nullptr;
        if (to) {
            if (to->isEnabled()) to->setChecked(true);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TF_Hint::RadioButton1Click()
{
    auto ini = SettingsFiles::sysSetup();
    ini.WriteBool(kSection, kKey, true);
}

void TF_Hint::RadioButton2Click()
{
    auto ini = SettingsFiles::sysSetup();
    ini.WriteBool(kSection, kKey, false);
}

TF_Hint::Choice TF_Hint::choice() const { return RadioButton1->isChecked() ? Choice::Hold : Choice::Post; }

std::optional<TF_Hint::Choice> TF_Hint::ask(const Setup &setup, QWidget *parent)
{
    TF_Hint d(setup, parent);
    if (Modal::exec(&d) != QDialog::Accepted) return std::nullopt;
    return d.choice();
}

void TF_Hint::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TF_Hint::tellHeld(const QString &number)
{
    Msg::information(QStringLiteral("该单据已临时保存，单号：") + number +
                     QStringLiteral("\r临时保存的单据并不影响库存和财务信息，可以用“打开”按钮打开该单据继续修改。"));
}
