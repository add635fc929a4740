#include "backoffice/main/p_set_initialization.h"
#include "backoffice/main/longwork.h"
#include "backoffice/main/unit1.h"
#include "core/admin/systeminit.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/waitcursor.h"
#include "core/admin/dmservices.h"
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Set_Initialization)

TF_Set_Initialization::TF_Set_Initialization(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Set_Initialization"));
    setWindowTitle(QStringLiteral("系统初始化"));
    auto *v = new QVBoxLayout(this);
    auto radio = [this, v](const char *name, const char *caption) {
        auto *r = new QRadioButton(QString::fromUtf8(caption), this);
        r->setObjectName(QLatin1String(name));
        v->addWidget(r);
        connect(r, &QRadioButton::toggled, this, &TF_Set_Initialization::RadioClick);
        return r;
    };
    RadioButton1 = radio("RadioButton1", "清除所有信息，只保留基本信息");
    RadioButton2 = radio("RadioButton2", "清除所有信息，只保留admin用户");
    RadioButton3 = radio("RadioButton3", "清除所有营业数据，保留库存数据");
    RadioButton4 = radio("RadioButton4", "清除指定时间段的营业数据");
    auto *dates = new QHBoxLayout;
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(DateText::currentDateTime().date(), this);
        d->setObjectName(QLatin1String(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    DateTimePicker1 = date("DateTimePicker1");
    DateTimePicker2 = date("DateTimePicker2");
    dates->addSpacing(20);
    dates->addWidget(new QLabel(QStringLiteral("营业时间"), this));
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(DateTimePicker2);
    dates->addStretch();
    v->addLayout(dates);
    auto *warn = new QLabel(QStringLiteral("初始化数据库之前请先备份数据库"), this);
    warn->setObjectName(QStringLiteral("Label3"));
    warn->setStyleSheet(QStringLiteral("color:#c0392b"));
    v->addWidget(warn);
    auto *h = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &TF_Set_Initialization::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    RadioButton1->setChecked(true);
    RadioClick();
}

int TF_Set_Initialization::mode() const
{
    return RadioButton4->isChecked() ? 4 : RadioButton3->isChecked() ? 3 : RadioButton2->isChecked() ? 2 : 1;
}

void TF_Set_Initialization::RadioClick()
{
    DateTimePicker1->setEnabled(RadioButton4->isChecked());
    DateTimePicker2->setEnabled(RadioButton4->isChecked());
}

void TF_Set_Initialization::Button1Click()
{
    const int m = mode();
    QRadioButton *chosen = (m == 4 ? RadioButton4 : m == 3 ? RadioButton3 : m == 2 ? RadioButton2 : RadioButton1);
    const QString caption = chosen->text();
    const QDate from = DateTimePicker1->date(), to = DateTimePicker2->date();
    // Nothing is deleted before the user has confirmed what and where.
    QString question = QStringLiteral("确定要对账套“%1”执行“%2”吗？").arg(Globals::AccountSetName, caption);
    if (m == 4)
        question += QStringLiteral("\n营业时间：%1 至 %2\n库存数量和往来余额将保持不变，不会随之调整。")
                        .arg(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
    question += QStringLiteral("\n删除的数据不能恢复！");
    if (!Msg::question(question)) return;
    QString error;
    {
        WaitCursor wait;
        LongWork work(this, QStringLiteral("正在初始化数据库，请稍候…"));
        try {
            SystemInit::Run(m, caption, from, to, [&](int done, int total) {
                work.progress(done * 100 / qMax(1, total), QStringLiteral("正在初始化数据库…"));
            });
        } catch (const DbError &e) {
            error = e.message();
        }
    }
    if (!error.isEmpty()) {
        Msg::information(error, QStringLiteral("保存失败"));
        return;
    }
    if (m == 2) {
        // the main window's class trees and the operator's warehouses show the emptied set
        if (auto *main = qobject_cast<TForm1 *>(parentWidget() ? parentWidget()->window() : nullptr)) main->ReloadClassTrees();
        try {
            DmServices::LoadUserWares();
        } catch (const DbError &) {
            // the set is initialised; the restart asked for below reads the warehouses again
        }
    }
    Msg::information(QStringLiteral("初始化数据库完成，请重新启动软件，以免数据出错！"));
    accept();
}
