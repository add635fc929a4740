#include "backoffice/main/p_bf.h"
#include "backoffice/main/longwork.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/platform/dbbackup.h"
#include "core/platform/email.h"
#include "core/startup/dm.h"
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Bf)

namespace {
const QString kSection = QStringLiteral("F_Bf");
}

QString BackupCurrentAccountSet(QWidget *parent, const QString &filePath)
{
    LongWork work(parent, QStringLiteral("正在备份数据库，请稍候…"));
    try {
        DbBackup::Backup(DM()->server(), Globals::DatabaseName, filePath, work.callback());
        return {};
    } catch (const BackupError &e) {
        return e.message();
    }
}

TF_Bf::TF_Bf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Bf"));
    setWindowTitle(QStringLiteral("数据备份"));
    auto *v = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("建议用户每天都要做数据库备份。将备份好的文件保存好。\n备份数据库时请不要操作其它功能！"), this);
    note->setObjectName(QStringLiteral("Label1"));
    v->addWidget(note);

    auto folderButton = [this](const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QStringLiteral("…"));
        b->setToolTip(QStringLiteral("选择备份的路径"));
        return b;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto *now = new QGroupBox(QStringLiteral("手工备份"), this);
    auto *g1 = new QGridLayout(now);
    AdvEdit1 = edit("AdvEdit1");
    SpeedButton1 = folderButton("SpeedButton1");
    Button1 = new QPushButton(QStringLiteral("开始备份"), now);
    Button1->setObjectName(QStringLiteral("Button1"));
    g1->addWidget(new QLabel(QStringLiteral("请选择备份的路径："), now), 0, 0);
    g1->addWidget(AdvEdit1, 0, 1);
    g1->addWidget(SpeedButton1, 0, 2);
    g1->addWidget(Button1, 1, 1, 1, 2, Qt::AlignRight);
    v->addWidget(now);

    auto *autoBox = new QGroupBox(QStringLiteral("自动备份"), this);
    auto *g2 = new QGridLayout(autoBox);
    CheckBox1 = new QCheckBox(QStringLiteral("启用自动备份功能"), autoBox);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    AdvEdit2 = edit("AdvEdit2");
    SpeedButton2 = folderButton("SpeedButton2");
    AdvEdit3 = edit("AdvEdit3");
    AdvEdit3->setValidator(new QIntValidator(0, 100000, AdvEdit3));
    CheckBox3 = new QCheckBox(QStringLiteral("备份后上传备份文件至邮箱"), autoBox);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    AdvEdit8 = edit("AdvEdit8");
    AdvEdit8->setPlaceholderText(QStringLiteral("多个地址用“;”分隔"));
    Button2 = new QPushButton(QStringLiteral("保存"), autoBox);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("保存并测试发送"), autoBox);
    Button3->setObjectName(QStringLiteral("Button3"));
    g2->addWidget(CheckBox1, 0, 0, 1, 3);
    g2->addWidget(new QLabel(QStringLiteral("自动备份路径："), autoBox), 1, 0);
    g2->addWidget(AdvEdit2, 1, 1);
    g2->addWidget(SpeedButton2, 1, 2);
    g2->addWidget(new QLabel(QStringLiteral("每隔小时数："), autoBox), 2, 0);
    g2->addWidget(AdvEdit3, 2, 1);
    g2->addWidget(CheckBox3, 3, 0, 1, 3);
    g2->addWidget(new QLabel(QStringLiteral("接收邮箱地址："), autoBox), 4, 0);
    g2->addWidget(AdvEdit8, 4, 1, 1, 2);
    auto *h2 = new QHBoxLayout;
    h2->addStretch();
    h2->addWidget(Button2);
    h2->addWidget(Button3);
    g2->addLayout(h2, 5, 0, 1, 3);
    v->addWidget(autoBox);

    auto *h = new QHBoxLayout;
    CheckBox2 = new QCheckBox(QStringLiteral("软件退出时提示备份"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Button4 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    h->addWidget(CheckBox2);
    h->addStretch();
    h->addWidget(Button4);
    v->addLayout(h);
    for (QPushButton *b : {Button1, Button2, Button3, Button4}) b->setAutoDefault(false);
    setMinimumWidth(480);

    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Bf::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TF_Bf::SpeedButton2Click);
    connect(Button1, &QPushButton::clicked, this, &TF_Bf::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_Bf::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_Bf::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox2, &QCheckBox::clicked, this, [](bool on) { SettingsFiles::sysSetup().WriteBool(kSection, QStringLiteral("CheckBox2"), on); });
    FormCreate();
}

void TF_Bf::FormCreate()
{
    CheckBox1->setChecked(SettingsFiles::autoBackupOn());
    CheckBox2->setChecked(SettingsFiles::backupOnExit());
    AdvEdit2->setText(SettingsFiles::backupFolder());
    AdvEdit3->setText(QString::number(SettingsFiles::backupHours()));
    CheckBox3->setChecked(SettingsFiles::mailEachBackup());
    AdvEdit8->setText(SettingsFiles::backupRecipients());
    AdvEdit1->clear();
}

QString TF_Bf::chooseFolder(const QString &start)
{
    QFileDialog dlg(this, QStringLiteral("选择备份的路径"), start);
    dlg.setObjectName(QStringLiteral("FolderDialog"));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (Modal::exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first();
}

void TF_Bf::SpeedButton1Click()
{
    const QString dir = chooseFolder(AdvEdit1->text().trimmed());
    if (!dir.isEmpty()) AdvEdit1->setText(dir);
}

void TF_Bf::SpeedButton2Click()
{
    const QString dir = chooseFolder(AdvEdit2->text().trimmed());
    if (!dir.isEmpty()) AdvEdit2->setText(dir);
}

void TF_Bf::Button1Click()
{
    QString file;
    try {
        file = DbBackup::BackupFilePath(AdvEdit1->text(), QDateTime::currentDateTime());
    } catch (const BackupError &e) {
        Msg::information(e.message());
        AdvEdit1->setFocus();
        return;
    }
    const QString error = BackupCurrentAccountSet(this, file);
    if (!error.isEmpty()) {
        Msg::error(error);
        return;
    }
    Msg::information(QStringLiteral("备份完成！"));
    accept();
}

void TF_Bf::Button2Click()
{
    IniFile ini = SettingsFiles::sysSetup();
    ini.WriteBool(kSection, QStringLiteral("CheckBox1"), CheckBox1->isChecked());
    ini.WriteString(kSection, QStringLiteral("AdvEdit2"), AdvEdit2->text());
    ini.WriteInteger(kSection, QStringLiteral("AdvEdit3"), AdvEdit3->text().trimmed().toInt());
    ini.WriteBool(kSection, QStringLiteral("CheckBox3"), CheckBox3->isChecked());
    if (CheckBox3->isChecked()) ini.WriteString(kSection, QStringLiteral("AdvEdit8"), AdvEdit8->text());
    Msg::information(QStringLiteral("保存成功！"));
}

void TF_Bf::Button3Click()
{
    Button2Click();
    QString file;
    try {
        file = DbBackup::BackupFilePath(AdvEdit2->text(), QDateTime::currentDateTime());
    } catch (const BackupError &e) {
        Msg::information(e.message());
        AdvEdit2->setFocus();
        return;
    }
    if (!BackupCurrentAccountSet(this, file).isEmpty()) {
        Msg::information(QStringLiteral("备份数据库失败！"));
        return;
    }
    auto *mail = new TEmail;
    mail->SetMailbox(MailSettings::Load());
    mail->SetToAddress(AdvEdit8->text());
    mail->SetFileName(file);
    mail->start();
    Msg::information(QStringLiteral("邮件已经发送，请稍后查看邮箱！"));
}
