#include "core/forms/p_log.h"
#include "core/formkit/formguard.h"
#include "core/db/dberror.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/admin/oplog.h"
#include "core/admin/rights.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Log)

TF_Log::TF_Log(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_Log"));
    setCaption(QStringLiteral("查看日志"));
    resize(760, 480);
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    SpeedButton8 = new QToolButton(this);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setText(QStringLiteral("删除日志"));
    SpeedButton13 = new QToolButton(this);
    SpeedButton13->setObjectName(QStringLiteral("SpeedButton13"));
    SpeedButton13->setText(QStringLiteral("退出"));
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    BitBtn1 = new QPushButton(QStringLiteral("查询"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    h->addWidget(SpeedButton8);
    h->addWidget(SpeedButton13);
    h->addSpacing(12);
    h->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    h->addWidget(DateTimePicker1);
    h->addWidget(new QLabel(QStringLiteral("至"), this));
    h->addWidget(DateTimePicker2);
    h->addWidget(new QLabel(QStringLiteral("操作员："), this));
    h->addWidget(ComboBox1);
    h->addWidget(BitBtn1);
    h->addStretch();
    v->addLayout(h);
    DBGridEh1 = new TKvGrid(this);
    DBGridEh1->setColumns({{QStringLiteral("Date_Time"), QStringLiteral("操作时间"), KvGridColumn::Text, 150},
                           {QStringLiteral("U_Name"), QStringLiteral("操作员"), KvGridColumn::Text, 100},
                           {QStringLiteral("Content"), QStringLiteral("操作内容"), KvGridColumn::Text, 420}});
    v->addWidget(DBGridEh1, 1);
    auto *status = new QLabel(QStringLiteral("  F2-删除日志 Esc-退出"), this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    v->addWidget(status);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Log::SpeedButton6Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TF_Log::SpeedButton8Click);
    connect(SpeedButton13, &QToolButton::clicked, this, &TKvForm::closeForm);

    ComboBox1->addItem(QStringLiteral("所有操作员"));
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select U_name from users order by id"));
    q.OpenQuery();
    for (; !q.Eof(); q.Next()) ComboBox1->addItem(q.Fields(0).AsString());
    ComboBox1->setCurrentIndex(0);
    SpeedButton6Click();
}

void TF_Log::SpeedButton6Click()
{
    WaitCursor wait;
    TMyADOQuery q;
    OpLog::Query(q, DateTimePicker1->date(), DateTimePicker2->date(),
                 ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString());
    DBGridEh1->model()->load(q);
}

void TF_Log::SpeedButton8Click()
{
    if (!Rights::Check(Rights::Setup, 17, this)) return;
    if (!Msg::question(QStringLiteral("是否要删除所有日志吗?"))) return;
    FormGuard::run(this, [&] {
        OpLog::ClearAll();
    });
    SpeedButton6Click();
}

void TF_Log::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        SpeedButton8Click();
        return;
    }
    TKvForm::FormKeyDown(e);
}
