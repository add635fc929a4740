#include "backoffice/main/p_rj.h"
#include "core/formkit/formguard.h"
#include "core/admin/sysparams.h"
#include "core/base/datetext.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/admin/dmservices.h"
#include "core/base/globals.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_rj)

namespace {
const QTime kDefaultTime(2, 0, 0);
}

TF_rj::TF_rj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_rj"));
    setWindowTitle(QStringLiteral("日结"));
    resize(860, 520);
    auto *v = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    auto tool = [&](const char *name, const char *caption) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setFocusPolicy(Qt::NoFocus);
        tools->addWidget(b);
        return b;
    };
    SpeedButton1 = tool("SpeedButton1", "日结(F2)");
    SpeedButton2 = tool("SpeedButton2", "导出(F3)");
    SpeedButton3 = tool("SpeedButton3", "打印(F4)");
    SpeedButton4 = tool("SpeedButton4", "退出(Esc)");
    tools->addStretch();
    v->addLayout(tools);
    auto *search = new QHBoxLayout;
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->addItems(Globals::UserWareList);
    Button1 = new QPushButton(QStringLiteral("查询"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    search->addWidget(new QLabel(QStringLiteral("请输入商品编码或名称："), this));
    search->addWidget(AdvEdit1, 1);
    search->addWidget(new QLabel(QStringLiteral("选择建账仓库："), this));
    search->addWidget(AdvComboBox1);
    search->addWidget(Button1);
    v->addLayout(search);
    DBGridEh1 = new QTableWidget(0, 8, this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setHorizontalHeaderLabels({QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格"),
                                          QStringLiteral("商品类型"), QStringLiteral("库存数量"), QStringLiteral("成本价"), QStringLiteral("库存总额")});
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(DBGridEh1, 1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_rj::SpeedButton1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &QDialog::reject);
}

void TF_rj::SpeedButton1Click()
{
    TF_rj_set dlg(this);
    Modal::exec(&dlg);
}

void TF_rj::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: SpeedButton1Click(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}

TF_rj_set::TF_rj_set(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_rj_set"));
    setWindowTitle(QStringLiteral("日结操作"));
    auto *v = new QVBoxLayout(this);
    auto *start = new QGroupBox(QStringLiteral("开始日结"), this);
    auto *g = new QGridLayout(start);
    DateTimePicker1 = new QDateTimeEdit(start);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    DateTimePicker1->setReadOnly(true);
    Label3 = new QLabel(start);
    Label3->setObjectName(QStringLiteral("Label3"));
    Button1 = new QPushButton(QStringLiteral("开始日结"), start);
    Button1->setObjectName(QStringLiteral("Button1"));
    g->addWidget(new QLabel(QStringLiteral("上次日结时间："), start), 0, 0);
    g->addWidget(DateTimePicker1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("当前系统时间："), start), 1, 0);
    g->addWidget(Label3, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("请先确定当前系统时间是否正确。"), start), 2, 0, 1, 2);
    g->addWidget(Button1, 3, 1, Qt::AlignRight);
    v->addWidget(start);
    auto *set = new QGroupBox(QStringLiteral("日结设置"), this);
    auto *s = new QGridLayout(set);
    RadioButton1 = new QRadioButton(QStringLiteral("每天手动日结"), set);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("每次系统退出时提示日结"), set);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("每天系统自动日结"), set);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Label5 = new QLabel(QStringLiteral("日结时间："), set);
    Label5->setObjectName(QStringLiteral("Label5"));
    DateTimePicker2 = new QTimeEdit(set);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Button2 = new QPushButton(QStringLiteral("保存"), set);
    Button2->setObjectName(QStringLiteral("Button2"));
    s->addWidget(RadioButton1, 0, 0, 1, 2);
    s->addWidget(RadioButton2, 1, 0, 1, 2);
    s->addWidget(RadioButton3, 2, 0, 1, 2);
    s->addWidget(Label5, 3, 0);
    s->addWidget(DateTimePicker2, 3, 1);
    s->addWidget(Button2, 4, 1, Qt::AlignRight);
    v->addWidget(set);
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3}) connect(r, &QRadioButton::toggled, this, &TF_rj_set::RadioClick);
    connect(Button2, &QPushButton::clicked, this, &TF_rj_set::Button2Click);
    FormShow();
}

void TF_rj_set::FormShow()
{
    int mode = 0;
    QString time;
    QString last;
    FormGuard::run(this, [&] {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select rj, rj_date from Sys_Setup"));
        q.OpenQuery();
        if (!q.Eof()) {
            mode = q.Fields(0).AsInteger();
            time = q.Fields(1).AsString();
        }
        TMyADOQuery r;
        r.SQL.Add(QStringLiteral("select max(end_date) from rj"));
        r.OpenQuery();
        if (!r.Eof()) last = r.Fields(0).AsString();
    });
    (mode == 2 ? RadioButton3 : mode == 1 ? RadioButton2 : RadioButton1)->setChecked(true);
    QTime t = QTime::fromString(time.trimmed(), QStringLiteral("HH:mm:ss"));
    DateTimePicker2->setTime(mode == 2 && t.isValid() ? t : kDefaultTime);
    RadioClick();
    const QDateTime now = DateText::currentDateTime();
    QDateTime lastTime;
    try {
        lastTime = last.isEmpty() ? QDateTime() : DmServices::ChangeDateTime(last);
    } catch (const std::exception &) {
        lastTime = QDateTime();
    }
    DateTimePicker1->setDateTime(lastTime.isValid() ? lastTime : now);
    Label3->setText(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void TF_rj_set::RadioClick()
{
    const bool automatic = RadioButton3->isChecked();
    Label5->setEnabled(automatic);
    DateTimePicker2->setEnabled(automatic);
}

void TF_rj_set::Button2Click()
{
    const int mode = RadioButton3->isChecked() ? 2 : RadioButton2->isChecked() ? 1 : 0;
    if (!FormGuard::run(this, [&] {
        SysParams::SaveDailyClosing(mode, DateTimePicker2->time());
    })) return;
    Msg::information(QStringLiteral("保存成功！"));
}
