#include "backoffice/main/p_ic.h"
#include "core/formkit/formguard.h"
#include "core/admin/sysparams.h"
#include "core/admin/rights.h"
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/base/textscramble.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_ic)

namespace {
// The right that opens the card settings in the main window (参数设置).
constexpr int kRightModule = Rights::Setup, kRightPosition = 18;
const QString kSection = QStringLiteral("IC");
}

TF_ic::TF_ic(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ic"));
    setWindowTitle(QStringLiteral("会员IC卡设置"));
    auto *v = new QVBoxLayout(this);
    CheckBox23 = new QCheckBox(QStringLiteral("启用IC卡"), this);
    CheckBox23->setObjectName(QStringLiteral("CheckBox23"));
    v->addWidget(CheckBox23);
    auto *form = new QFormLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("4442卡"), QStringLiteral("M1卡")});
    form->addRow(QStringLiteral("IC卡类型："), ComboBox1);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("USB")});
    form->addRow(QStringLiteral("读卡器端口："), ComboBox2);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("IC卡密码："), Edit1);
    v->addLayout(form);
    Label16 = new QLabel(this);
    Label16->setObjectName(QStringLiteral("Label16"));
    v->addWidget(Label16);
    Label14 = new QLabel(QStringLiteral("4442读卡器的型号是：明华RD-EB；M1读卡器的型号是KRF-35。读卡快捷键为：F12"), this);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setWordWrap(true);
    v->addWidget(Label14);
    v->addStretch();
    auto *h = new QHBoxLayout;
    h->addStretch();
    Button5 = new QPushButton(QStringLiteral("保存"), this);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button1 = new QPushButton(QStringLiteral("退出"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    for (QPushButton *b : {Button5, Button1}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(Button5, &QPushButton::clicked, this, &TF_ic::Button5Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TF_ic::ComboBox1Change);
    FormCreate();
    resize(420, 300);
}

void TF_ic::setEmbedded(bool embedded)
{
    Button1->setVisible(!embedded);
    if (embedded) setWindowFlags(Qt::Widget);
}

void TF_ic::FormCreate()
{
    m_mayEdit = Rights::Granted(kRightModule, kRightPosition);
    IniFile ini = SettingsFiles::sys_Setup();
    CheckBox23->setChecked(ini.ReadBool(kSection, QStringLiteral("ICzt"), false));
    ComboBox1->setCurrentIndex(qBound(0, ini.ReadInteger(kSection, QStringLiteral("IClx"), 0), 1));
    ComboBox2->setCurrentIndex(qBound(0, ini.ReadInteger(kSection, QStringLiteral("ICdk"), 0), 3));
    Edit1->clear();
    // The card password is shown only to operators who may change the card settings.
    const QString stored = ini.ReadString(kSection, QStringLiteral("ICPWD"));
    if (m_mayEdit && !stored.isEmpty()) {
        try {
            Edit1->setText(UnscrambleText(stored, ScrambleKeys::cardKey()));
        } catch (const std::invalid_argument &) {
            Edit1->clear();
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox23, ComboBox1, ComboBox2, Edit1, Button5})
        w->setEnabled(m_mayEdit);
    ComboBox1Change();
}

void TF_ic::ComboBox1Change()
{
    Label16->setText(ComboBox1->currentIndex() == 1 ? QStringLiteral("原始密码为：ffffffffffff，长度必须是12位。")
                                                    : QStringLiteral("原始密码为：ffffff，长度必须是6位。"));
}

void TF_ic::Button5Click()
{
    if (!m_mayEdit) return;
    const QString pwd = Edit1->text().trimmed();
    if (CheckBox23->isChecked()) {
        QString refusal;
        if (pwd.isEmpty()) refusal = QStringLiteral("IC卡密码不能为空，请重新输入！");
        else if (ComboBox1->currentIndex() == 0 && pwd.size() != 6) refusal = QStringLiteral("IC卡密码必须是6位，请重新输入！");
        else if (ComboBox1->currentIndex() == 1 && pwd.size() != 12) refusal = QStringLiteral("IC卡密码必须是12位，请重新输入！");
        if (!refusal.isEmpty()) {
            Msg::information(refusal);
            Edit1->setFocus();
            return;
        }
    }
    const QString key = ScrambleKeys::cardKey();
    if (!FormGuard::run(this, [&] {
        SysParams::SaveCardReader(CheckBox23->isChecked(), ComboBox1->currentIndex(), ComboBox2->currentIndex(),
                                  ScrambleText(pwd, key));
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    IniFile ini = SettingsFiles::sys_Setup();
    ini.WriteBool(kSection, QStringLiteral("ICzt"), CheckBox23->isChecked());
    ini.WriteInteger(kSection, QStringLiteral("IClx"), ComboBox1->currentIndex());
    ini.WriteInteger(kSection, QStringLiteral("ICdk"), ComboBox2->currentIndex());
    ini.WriteString(kSection, QStringLiteral("ICPWD"), pwd.isEmpty() ? QString() : ScrambleText(pwd, key));
    Msg::information(QStringLiteral("保存完成！"));
}

void TF_ic::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
