#include "backoffice/members/p_hygztj.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/engine/memberreports.h"
#include "backoffice/members/p_sms.h"
#include "backoffice/members/reporttools.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/waitcursor.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;
using ReportTools::toolButton;
} // namespace

TF_hygztj::TF_hygztj(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_hygztj"));
    setCaption(QStringLiteral("会员销售跟踪分析"));
    auto *v = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    SpeedButton1 = toolButton(this, tools, "SpeedButton1", "导出(F2)", QStyle::SP_DialogSaveButton);
    SpeedButton2 = toolButton(this, tools, "SpeedButton2", "打印(F3)", QStyle::SP_FileIcon);
    SpeedButton3 = toolButton(this, tools, "SpeedButton3", "退出(Esc)", QStyle::SP_DialogCloseButton);
    SpeedButton1->setToolTip(QStringLiteral("导出(F2)"));
    SpeedButton2->setToolTip(QStringLiteral("打印(F3)"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_hygztj::ExportClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TF_hygztj::PrintClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TKvForm::closeForm);
    tools->addStretch();
    v->addLayout(tools);

    auto *top = new QHBoxLayout;
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems({QStringLiteral("会员消费跟踪"), QStringLiteral("会员到期跟踪"), QStringLiteral("储值卡余额跟踪")});
    ListBox1->setMaximumHeight(80);
    ListBox1->setMaximumWidth(160);
    top->addWidget(ListBox1);
    auto *g = new QGridLayout;
    auto days = [this](const char *name) {
        auto *e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QLatin1String(name));
        e->setValidator(new QIntValidator(0, 99999, e));
        e->setMaximumWidth(70);
        connect(e, &QLineEdit::returnPressed, this, &TF_hygztj::Button1Click);
        return e;
    };
    AdvEdit1 = days("AdvEdit1");
    AdvEdit2 = days("AdvEdit2");
    AdvEdit3 = new TMoneyEdit(this);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setValue(Currency());
    AdvEdit3->setMaximumWidth(90);
    connect(AdvEdit3, &QLineEdit::returnPressed, this, &TF_hygztj::Button1Click);
    const QWidget *edits[] = {AdvEdit1, AdvEdit2, AdvEdit3};
    const char *before[] = {"超过", "还有", "卡内余额少于"};
    const char *after[] = {"天没来消费的会员", "天到期的会员", "元的会员"};
    for (int r = 0; r < 3; ++r) {
        g->addWidget(new QLabel(QString::fromUtf8(before[r])), r, 0);
        g->addWidget(const_cast<QWidget *>(edits[r]), r, 1);
        g->addWidget(new QLabel(QString::fromUtf8(after[r])), r, 2);
    }
    top->addLayout(g);
    Button1 = new QPushButton(QStringLiteral("查询"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("群发短信"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch();
    v->addLayout(top);
    connect(Button1, &QPushButton::clicked, this, &TF_hygztj::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_hygztj::Button2Click);
    // only the chosen condition's input is open
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int r) {
        AdvEdit1->setEnabled(r == 0);
        AdvEdit2->setEnabled(r == 1);
        AdvEdit3->setEnabled(r == 2);
    });
    ListBox1->setCurrentRow(0);

    DBGridEh1 = new TKvGrid(this);
    DBGridEh1->setColumns({C(QStringLiteral("M_ID"), QStringLiteral("会员编号"), C::Text, 90),
                           C(QStringLiteral("M_Name"), QStringLiteral("会员姓名"), C::Text, 90),
                           C(QStringLiteral("End_Rq"), QStringLiteral("最后消费日期"), C::Text, 140),
                           C(QStringLiteral("M_Type"), QStringLiteral("会员类型"), C::Text, 90),
                           C(QStringLiteral("M_Integral"), QStringLiteral("积分"), C::Integer, 70),
                           C(QStringLiteral("M_Money"), QStringLiteral("卡内余额"), C::Money, 90).withSum(),
                           C(QStringLiteral("M_Consume"), QStringLiteral("累计消费"), C::Money, 90).withSum(),
                           C(QStringLiteral("M_State"), QStringLiteral("状态"), C::Text, 60),
                           C(QStringLiteral("Add_RQ"), QStringLiteral("入会日期"), C::Text, 90),
                           C(QStringLiteral("M_Sex"), QStringLiteral("性别"), C::Text, 50),
                           C(QStringLiteral("M_Birthday"), QStringLiteral("生日"), C::Text, 70),
                           C(QStringLiteral("End_Data"), QStringLiteral("到期日期"), C::Text, 90),
                           C(QStringLiteral("M_Tel"), QStringLiteral("电话"), C::Text, 110),
                           C(QStringLiteral("M_Credentials"), QStringLiteral("证件号码"), C::Text, 140),
                           C(QStringLiteral("m_Address"), QStringLiteral("地址"), C::Text, 160),
                           C(QStringLiteral("M_Bz"), QStringLiteral("备注"), C::Text, 140)});
    v->addWidget(DBGridEh1, 1);
    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("设置显示列"), this, [this] { GridServices::SeTtitle(DBGridEh1, this); });
    menu->addAction(QStringLiteral("导    出"), this, &TF_hygztj::ExportClick);
    menu->addAction(QStringLiteral("打    印"), this, &TF_hygztj::PrintClick);
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(DBGridEh1->view()->viewport()->mapToGlobal(p)); });
}

void TF_hygztj::Button1Click()
{
    MemberReports::TrackFilter f;
    f.kind = MemberReports::Track(qMax(0, ListBox1->currentRow()));
    f.days = (f.kind == MemberReports::Track::Expiring ? AdvEdit2 : AdvEdit1)->text().trimmed().toInt();
    f.amount = AdvEdit3->value();
    FormGuard::run(this, [&] {
        WaitCursor wait;
        TMyADOQuery q;
        MemberReports::Tracking(q, f);
        q.OpenQuery();
        DBGridEh1->model()->load(q);
    });
}

void TF_hygztj::Button2Click()
{
    if (DBGridEh1->model()->rowCount() == 0) return;
    TF_SMS::SendToList(this, ReportTools::phonesOf(*DBGridEh1, QStringLiteral("M_Tel")));
}

void TF_hygztj::ExportClick() { GridIO::Export(*DBGridEh1, this); }
void TF_hygztj::PrintClick() { GridIO::PrintPreview(*DBGridEh1, QStringLiteral("会员跟踪统计"), this); }

void TF_hygztj::FormKeyDown(QKeyEvent *e)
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

void TF_hygztj::showEvent(QShowEvent *e)
{
    if (!m_restored) {
        m_restored = true;
        DBGridEh1->restoreLayout(objectName());
    }
    TKvForm::showEvent(e);
}

void TF_hygztj::FormClose()
{
    if (m_restored) DBGridEh1->saveLayout(objectName());
}

KORVEX_REGISTER_FORM(TF_hygztj)
