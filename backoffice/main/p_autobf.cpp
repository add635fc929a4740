#include "backoffice/main/p_autobf.h"
#include "backoffice/main/p_bf.h"
#include "core/base/korvexhome.h"
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/platform/dbbackup.h"
#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_AutoBf)

TF_AutoBf::TF_AutoBf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_AutoBf"));
    setWindowTitle(QStringLiteral("备份数据"));
    auto *v = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("备份提示"), this);
    auto *bv = new QVBoxLayout(box);
    auto *text = new QLabel(QStringLiteral("为了数据安全，建议您在退出软件之前备份数据库，\n并将备份好的文件妥善保存。"), box);
    text->setObjectName(QStringLiteral("Label1"));
    bv->addWidget(text);
    v->addWidget(box);
    auto *h = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("软件退出时显示该窗口"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("备份"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    h->addWidget(CheckBox1);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(CheckBox1, &QCheckBox::toggled, this, [](bool on) {
        SettingsFiles::sysSetup().WriteBool(QStringLiteral("F_Bf"), QStringLiteral("CheckBox2"), on);
    });
    connect(Button1, &QPushButton::clicked, this, &TF_AutoBf::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_AutoBf::Button1Click()
{
    QFileDialog dlg(this, QStringLiteral("数据备份"), KorvexHome::path() + u'/' + DbBackup::TimeName(QDateTime::currentDateTime()),
                    QStringLiteral("数据备份文件 (*.Dat)"));
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (Modal::exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    QString file = dlg.selectedFiles().first().trimmed();
    if (file.isEmpty()) return;
    if (!file.endsWith(QLatin1String(".Dat"), Qt::CaseInsensitive)) file += QStringLiteral(".Dat");
    const QString error = BackupCurrentAccountSet(this, file);
    if (!error.isEmpty()) {
        Msg::error(error);
        return;
    }
    Msg::information(QStringLiteral("备份完成！"));
    accept();
}
