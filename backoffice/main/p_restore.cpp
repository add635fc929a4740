#include "backoffice/main/p_restore.h"
#include "backoffice/main/longwork.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/platform/dbbackup.h"
#include "core/startup/dm.h"
#include "core/admin/dmservices.h"
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Restore)

TF_Restore::TF_Restore(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Restore"));
    setWindowTitle(QStringLiteral("数据恢复"));
    auto *v = new QVBoxLayout(this);
    auto *warn = new QLabel(QStringLiteral("即将用备份的数据文件取代您现在使用的数据文件，所有系统\n内的数据将被备份文件覆盖。恢复完成后请重启本软件。"), this);
    warn->setObjectName(QStringLiteral("Label2"));
    warn->setStyleSheet(QStringLiteral("color:#c0392b"));
    v->addWidget(warn);
    auto *row = new QHBoxLayout;
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    row->addWidget(new QLabel(QStringLiteral("请选择恢复的文件："), this));
    row->addWidget(AdvEdit1, 1);
    row->addWidget(SpeedButton1);
    v->addLayout(row);
    auto *h = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("开始恢复"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    setMinimumWidth(460);
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Restore::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TF_Restore::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Restore::SpeedButton1Click()
{
    QFileDialog dlg(this, QStringLiteral("数据恢复"), AdvEdit1->text().trimmed(), QStringLiteral("数据备份文件 (*.Dat *.zipx)"));
    dlg.setObjectName(QStringLiteral("OpenDialog1"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (Modal::exec(&dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) AdvEdit1->setText(dlg.selectedFiles().first());
}

void TF_Restore::Button1Click()
{
    const QString typed = AdvEdit1->text();
    if (typed.trimmed().isEmpty()) {
        Msg::information(QStringLiteral("请选择恢复的文件！"));
        AdvEdit1->setFocus();
        return;
    }
    QString error;
    {
        LongWork work(this, QStringLiteral("正在恢复数据库，请稍候…"));
        try {
            DbBackup::Restore(DM()->server(), Globals::DatabaseName, typed, work.callback());
        } catch (const BackupError &e) {
            error = e.message();
        }
    }
    if (error.isEmpty()) {
        DmServices::WriteUseLog(QStringLiteral("恢复数据库。") + typed);
        Msg::information(QStringLiteral("恢复完成，请重新启动软件，以免造成数据丢失！"));
    } else {
        Msg::information(QStringLiteral("恢复数据库失败：") + error);
    }
    accept();
}
