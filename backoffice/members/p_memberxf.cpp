#include "backoffice/members/p_memberxf.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/reporttools.h"
#include "backoffice/members/engine/memberreports.h"
#include "core/base/datetext.h"
#include "core/base/msg.h"
#include "core/db/dbconnection.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/waitcursor.h"
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;
}

TF_MemberXF::TF_MemberXF(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_MemberXF"));
    setCaption(QStringLiteral("会员消费统计"));
    auto *v = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    auto tool = [&](const char *name, const char *text, QStyle::StandardPixmap icon) {
        return ReportTools::toolButton(this, tools, name, text, icon);
    };
    SpeedButton1 = tool("SpeedButton1", "导出(F2)", QStyle::SP_DialogSaveButton);
    SpeedButton2 = tool("SpeedButton2", "打印(F3)", QStyle::SP_FileIcon);
    SpeedButton3 = tool("SpeedButton3", "退出(Esc)", QStyle::SP_DialogCloseButton);
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_MemberXF::ExportClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TF_MemberXF::PrintClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TKvForm::closeForm);
    tools->addStretch();
    v->addLayout(tools);

    auto *row = new QHBoxLayout;
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(QDate::currentDate(), this);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    row->addWidget(new QLabel(QStringLiteral("统计日期：")));
    DateTimePicker1 = date("DateTimePicker1");
    row->addWidget(DateTimePicker1);
    row->addWidget(new QLabel(QStringLiteral("至")));
    DateTimePicker2 = date("DateTimePicker2");
    row->addWidget(DateTimePicker2);
    SpeedButton_More = new QToolButton(this);
    SpeedButton_More->setObjectName(QStringLiteral("SpeedButton_More"));
    SpeedButton_More->setText(QStringLiteral("更多查询"));
    SpeedButton_More->setPopupMode(QToolButton::InstantPopup);
    auto *picks = new QMenu(SpeedButton_More);
    const QStringList names = {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
                               QStringLiteral("本月"), QStringLiteral("本年"), QStringLiteral("所有")};
    for (int i = 0; i < names.size(); ++i) picks->addAction(names[i], this, [this, i] { SetDatePreset(i); });
    SpeedButton_More->setMenu(picks);
    row->addWidget(SpeedButton_More);
    row->addWidget(new QLabel(QStringLiteral("会员编号：")));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    row->addWidget(Edit1);
    row->addWidget(new QLabel(QStringLiteral("商品编码：")));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    row->addWidget(Edit2);
    Button1 = new QPushButton(QStringLiteral("查询"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    row->addWidget(Button1);
    row->addStretch();
    v->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &TF_MemberXF::Button1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_MemberXF::Button1Click);
    connect(Edit2, &QLineEdit::returnPressed, this, &TF_MemberXF::Button1Click);

    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    DBGridEh1 = new TKvGrid(this, QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 150),
                           C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140),
                           C(QStringLiteral("DW_ID"), QStringLiteral("会员编号"), C::Text, 90),
                           C(QStringLiteral("DW_Name"), QStringLiteral("会员姓名"), C::Text, 90),
                           C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 100),
                           C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 150),
                           C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 50),
                           C(QStringLiteral("Dj"), QStringLiteral("单价"), C::Money, 80),
                           C(QStringLiteral("dzl"), QStringLiteral("折扣率"), C::Quantity, 70),
                           C(QStringLiteral("zhj"), QStringLiteral("售价"), C::Money, 80),
                           C(QStringLiteral("sl"), QStringLiteral("数量"), C::Quantity, 80).withSum(),
                           C(QStringLiteral("zje"), QStringLiteral("金额"), C::Money, 90).withDecimals(2).withSum()});
    DBGridEh2 = new TKvGrid(this, QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({C(QStringLiteral("DW_ID"), QStringLiteral("会员编号"), C::Text, 100),
                           C(QStringLiteral("DW_Name"), QStringLiteral("会员姓名"), C::Text, 100),
                           C(QStringLiteral("xssl"), QStringLiteral("销售数量"), C::Quantity, 90).withSum(),
                           C(QStringLiteral("xsje"), QStringLiteral("销售金额"), C::Money, 100).withSum(),
                           C(QStringLiteral("xscb"), QStringLiteral("销售成本"), C::Money, 100).withSum(),
                           C(QStringLiteral("lr"), QStringLiteral("利润"), C::Money, 100).withSum()});
    AdvPageControl1->addTab(DBGridEh1, QStringLiteral("会员消费明细"));
    AdvPageControl1->addTab(DBGridEh2, QStringLiteral("会员消费汇总"));
    v->addWidget(AdvPageControl1, 1);
    for (TKvGrid *g : {DBGridEh1, DBGridEh2}) {
        auto *menu = new QMenu(this);
        menu->addAction(QStringLiteral("设置显示列"), this, [this, g] { GridServices::SeTtitle(g, this); });
        menu->addAction(QStringLiteral("导    出"), this, &TF_MemberXF::ExportClick);
        menu->addAction(QStringLiteral("打    印"), this, &TF_MemberXF::PrintClick);
        g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g->view(), &QWidget::customContextMenuRequested, this,
                [g, menu](const QPoint &p) { menu->popup(g->view()->viewport()->mapToGlobal(p)); });
    }
    Button1Click();
}

TKvGrid *TF_MemberXF::currentGrid() const { return AdvPageControl1->currentIndex() == 1 ? DBGridEh2 : DBGridEh1; }

void TF_MemberXF::Button1Click()
{
    const MemberReports::SalesFilter f{DateTimePicker1->date(), DateTimePicker2->date(), Edit1->text(), Edit2->text()};
    FormGuard::run(this, [&] {
        WaitCursor wait;
        // a month of a large journal: compiling the statements would cost more than it saves
        const SessionSettings uncompiled(SessionSettings::NoCompile(), DbConnection::mainConnectionName());
        TMyADOQuery q;
        MemberReports::ConsumptionDetail(q, f);
        q.OpenQuery();
        DBGridEh1->model()->load(q);
        TMyADOQuery s;
        MemberReports::ConsumptionSummary(s, f);
        s.OpenQuery();
        DBGridEh2->model()->load(s);
    });
}

void TF_MemberXF::SetDatePreset(int preset)
{
    const DateText::Range r = DateText::quickRange(preset, QDate::currentDate());
    DateTimePicker1->setDate(r.from);
    DateTimePicker2->setDate(r.to);
    Button1Click();
}

void TF_MemberXF::ExportClick() { GridIO::Export(*currentGrid(), this); }

void TF_MemberXF::PrintClick()
{
    GridIO::PrintPreview(*currentGrid(),
                         AdvPageControl1->currentIndex() == 1 ? QStringLiteral("会员消费汇总") : QStringLiteral("会员消费明细"),
                         this);
}

void TF_MemberXF::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: ExportClick(); break;
    case Qt::Key_F3: PrintClick(); break;
    case Qt::Key_Escape: closeForm(); break;
    default: return;
    }
    e->accept();
}

void TF_MemberXF::showEvent(QShowEvent *e)
{
    if (!m_restored) {
        m_restored = true;
        DBGridEh1->restoreLayout(objectName());
        DBGridEh2->restoreLayout(objectName());
    }
    TKvForm::showEvent(e);
}

void TF_MemberXF::FormClose()
{
    if (!m_restored) return;
    DBGridEh1->saveLayout(objectName());
    DBGridEh2->saveLayout(objectName());
}

KORVEX_REGISTER_FORM(TF_MemberXF)
