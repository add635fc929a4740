#include "backoffice/members/p_yybb.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/reporttools.h"
#include "backoffice/members/engine/businessreport.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/waitcursor.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;
template <typename W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}
QString money(Currency c) { return c.format(2); }
} // namespace

// ---------------------------------------------------------------- TF_yybb_sms

TF_yybb_sms::TF_yybb_sms(const QString &text, const QString &phones, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_yybb_sms"));
    setWindowTitle(QStringLiteral("发送短信"));
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("发送短信内容")), 0, 0);
    Memo1 = named(new QPlainTextEdit(text), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    g->addWidget(Memo1, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("发送手机号")), 0, 1);
    Memo2 = named(new QPlainTextEdit(phones), QStringLiteral("Memo2"));
    g->addWidget(Memo2, 1, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    Button1 = named(new QPushButton(QStringLiteral("发送")), QStringLiteral("Button1"));
    Button2 = named(new QPushButton(QStringLiteral("退出")), QStringLiteral("Button2"));
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    row->addWidget(Button1);
    row->addWidget(Button2);
    g->addLayout(row, 2, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, &TF_yybb_sms::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 300);
}

void TF_yybb_sms::Button1Click()
{
    QString result;
    {
        WaitCursor wait;
        Button1->setEnabled(false);
        result = BusinessReport::SendToOwner(Memo2->toPlainText(), Memo1->toPlainText());
        Button1->setEnabled(true);
    }
    Msg::information(result, QStringLiteral("系统信息"));
    accept();
}

// ---------------------------------------------------------------- TF_yybb

TF_yybb::TF_yybb(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_yybb"));
    setCaption(QStringLiteral("营业报表"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);

    auto *tools = new QHBoxLayout;
    auto tool = [&](const char *name, const char *text, QStyle::StandardPixmap icon) {
        return ReportTools::toolButton(this, tools, name, text, icon);
    };
    SpeedButton1 = tool("SpeedButton1", "导出(F2)", QStyle::SP_DialogSaveButton);
    SpeedButton2 = tool("SpeedButton2", "打印(F3)", QStyle::SP_FileIcon);
    SpeedButton3 = tool("SpeedButton3", "退出(Esc)", QStyle::SP_DialogCloseButton);
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_yybb::ExportClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TF_yybb::PrintClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TKvForm::closeForm);
    tools->addStretch();
    v->addLayout(tools);

    auto *note = named(new QLabel(QStringLiteral(
                           "说明：本报表只统计业务往来的数据及业务利润，不包括商品调价差额、退货差价、其它收入及费用支出等，"
                           "准确的数据请查看资金管理中的经营情况表。")),
                       QStringLiteral("Label_Note"));
    note->setWordWrap(true);
    v->addWidget(note);

    // the phone panel: one number per line
    Panel_Tel = named(new QFrame(this), QStringLiteral("Panel_Tel"));
    Panel_Tel->setFrameShape(QFrame::StyledPanel);
    auto *tl = new QHBoxLayout(Panel_Tel);
    tl->addWidget(new QLabel(QStringLiteral("可以设置多个电话，一行一个号码")));
    Memo_Tel = named(new QPlainTextEdit, QStringLiteral("Memo_Tel"));
    Memo_Tel->setMaximumHeight(90);
    tl->addWidget(Memo_Tel, 1);
    Button_TelSave = named(new QPushButton(QStringLiteral("保存")), QStringLiteral("Button_TelSave"));
    Button_TelCancel = named(new QPushButton(QStringLiteral("取消")), QStringLiteral("Button_TelCancel"));
    tl->addWidget(Button_TelSave);
    tl->addWidget(Button_TelCancel);
    Panel_Tel->hide();
    v->addWidget(Panel_Tel);
    connect(Button_TelSave, &QPushButton::clicked, this, [this] {
        FormGuard::run(this, [&] {
            BusinessReport::SetPhones(Memo_Tel->toPlainText());
            Memo_Tel->setPlainText(Memo_Tel->toPlainText().trimmed());
            Panel_Tel->hide();
        });
    });
    connect(Button_TelCancel, &QPushButton::clicked, this, [this] {
        Panel_Tel->hide();
        try {
            Memo_Tel->setPlainText(BusinessReport::Phones());
        } catch (const DbError &) {
            // the panel keeps the numbers as typed when they cannot be read back
        }
    });

    AdvPageControl1 = named(new QTabWidget(this), QStringLiteral("AdvPageControl1"));
    v->addWidget(AdvPageControl1, 1);
    tabs[1].monthly = true;
    buildTab(0);
    buildTab(1);

    FormGuard::run(this, [&] {
        Memo_Tel->setPlainText(BusinessReport::Phones());
    });
    for (Tab &t : tabs) t.grid->restoreLayout(objectName());
}

void TF_yybb::buildTab(int i)
{
    Tab &t = tabs[i];
    const bool m = t.monthly;
    const QString day = m ? QStringLiteral("当月") : QStringLiteral("当日");
    t.page = new QWidget;
    auto *v = new QVBoxLayout(t.page);
    auto *row = new QHBoxLayout;
    v->addLayout(row);
    auto dateEdit = [&](const QString &name) {
        auto *d = named(new QDateEdit(QDate::currentDate()), name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(m ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    const QString n = QString::number(i + 1);
    row->addWidget(new QLabel(m ? QStringLiteral("查询月份：") : QStringLiteral("查询日期：")));
    t.from = dateEdit(QStringLiteral("DateTimePicker") + QString::number(i * 2 + 1));
    row->addWidget(t.from);
    row->addWidget(new QLabel(QStringLiteral("至")));
    t.to = dateEdit(QStringLiteral("DateTimePicker") + QString::number(i * 2 + 2));
    row->addWidget(t.to);
    row->addWidget(new QLabel(QStringLiteral("仓库名称：")));
    t.ware = named(new QComboBox, QStringLiteral("AdvComboBox") + n);
    t.ware->addItem(QStringLiteral("所有仓库"));
    t.ware->addItems(Globals::UserWareList);
    row->addWidget(t.ware);
    t.query = named(new QPushButton(QStringLiteral("查询")), QStringLiteral("Button_Query") + n);
    t.query->setAutoDefault(false);
    row->addWidget(t.query);
    t.picks = named(new QToolButton, QStringLiteral("SpeedButton_More") + n);
    t.picks->setText(QStringLiteral("更多查询"));
    t.picks->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(t.picks);
    const QStringList names = m ? QStringList{QStringLiteral("本月"), QStringLiteral("上月"), QStringLiteral("本年")}
                                : QStringList{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
                                              QStringLiteral("本月"), QStringLiteral("本年")};
    for (int p = 0; p < names.size(); ++p) menu->addAction(names[p], this, [this, i, p] { Pick(i, p); });
    t.picks->setMenu(menu);
    row->addWidget(t.picks);
    t.smsLink = named(new QLabel(QStringLiteral("<a href=\"#\">给老板发短信</a>")), QStringLiteral("Label_Sms") + n);
    connect(t.smsLink, &QLabel::linkActivated, this, &TF_yybb::SendToOwnerClick);
    row->addWidget(t.smsLink);
    t.phones = named(new QPushButton(QStringLiteral("设置电话")), QStringLiteral("Button_Tel") + n);
    t.phones->setAutoDefault(false);
    connect(t.phones, &QPushButton::clicked, this, &TF_yybb::SetPhonesClick);
    row->addWidget(t.phones);
    row->addStretch();
    connect(t.query, &QPushButton::clicked, this, [this, i] { Query(i); });
    connect(t.ware, &QComboBox::activated, this, [this, i] { Query(i); });

    auto *body = new QHBoxLayout;
    v->addLayout(body, 1);
    t.grid = new TKvGrid(t.page, QStringLiteral("DBGridEh") + n);
    t.grid->setColumns({C(QStringLiteral("rq"), m ? QStringLiteral("月份") : QStringLiteral("日期"), C::Text, 90),
                        C(QStringLiteral("rk_je"), QStringLiteral("入库金额"), C::Money, 90),
                        C(QStringLiteral("ck_je"), QStringLiteral("出库金额"), C::Money, 90),
                        C(QStringLiteral("xs_je"), QStringLiteral("销售金额"), C::Money, 90),
                        C(QStringLiteral("xs_cb"), QStringLiteral("销售成本"), C::Money, 90),
                        C(QStringLiteral("qk_je"), QStringLiteral("销售欠款"), C::Money, 90),
                        C(QStringLiteral("jfje"), QStringLiteral("会员交费"), C::Money, 90),
                        C(QStringLiteral("lr_je"), day + QStringLiteral("利润"), C::Money, 90),
                        C(QStringLiteral("yyzz"), day + QStringLiteral("营业额"), C::Money, 90),
                        C(QStringLiteral("bs_je"), QStringLiteral("报损"), C::Money, 80).hidden(),
                        C(QStringLiteral("by_je"), QStringLiteral("报溢"), C::Money, 80).hidden()});
    body->addWidget(t.grid, 1);
    connect(t.grid->view(), &QAbstractItemView::clicked, this, [this, i] { ShowDetail(i); });

    auto *gridMenu = new QMenu(this);
    gridMenu->addAction(QStringLiteral("查看明细"), this, [this, i] { ShowDetail(i); });
    gridMenu->addAction(QStringLiteral("设置显示列"), this, [this, i] { GridServices::SeTtitle(tabs[i].grid, this); });
    gridMenu->addAction(QStringLiteral("导    出"), this, &TF_yybb::ExportClick);
    gridMenu->addAction(QStringLiteral("打    印"), this, &TF_yybb::PrintClick);
    t.grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(t.grid->view(), &QWidget::customContextMenuRequested, this, [this, gridMenu, i](const QPoint &p) {
        gridMenu->popup(tabs[i].grid->view()->viewport()->mapToGlobal(p));
    });

    // the breakdown panel
    t.panel = named(new QFrame, QStringLiteral("Panel_Detail") + n);
    t.panel->setFrameShape(QFrame::StyledPanel);
    auto *pv = new QVBoxLayout(t.panel);
    auto *g = new QGridLayout;
    pv->addLayout(g);
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("rq"), QStringLiteral("查询日期：")},     {QStringLiteral("ware"), QStringLiteral("仓库名称：")},
        {QStringLiteral("qcjz"), QStringLiteral("期初建账：")},   {QStringLiteral("jhrk"), QStringLiteral("进货入库：")},
        {QStringLiteral("dbrk"), QStringLiteral("调拨入库：")},   {QStringLiteral("byrk"), QStringLiteral("报溢入库：")},
        {QStringLiteral("cgth"), QStringLiteral("采购退货：")},   {QStringLiteral("rkze"), QStringLiteral("入库总额：")},
        {QStringLiteral("xsck"), QStringLiteral("销售出库：")},   {QStringLiteral("xsth"), QStringLiteral("销售退货：")},
        {QStringLiteral("dbck"), QStringLiteral("调拨出库：")},   {QStringLiteral("bsck"), QStringLiteral("报损出库：")},
        {QStringLiteral("ckze"), QStringLiteral("出库总额：")},   {QStringLiteral("xsje"), QStringLiteral("销售金额：")},
        {QStringLiteral("xscb"), QStringLiteral("销售成本：")},   {QStringLiteral("qkje"), QStringLiteral("欠款总额：")},
        {QStringLiteral("bs"), day + QStringLiteral("报损：")},   {QStringLiteral("by"), day + QStringLiteral("报溢：")},
        {QStringLiteral("lr"), day + QStringLiteral("利润：")},   {QStringLiteral("hyjf"), QStringLiteral("会员交费：")},
        {QStringLiteral("xj"), QStringLiteral("现金收费：")},     {QStringLiteral("czk"), QStringLiteral("储值卡收费：")},
        {QStringLiteral("xyk"), QStringLiteral("银行卡收费：")},  {QStringLiteral("djq"), QStringLiteral("代金券收费：")},
        {QStringLiteral("jf"), QStringLiteral("积分收费：")},     {QStringLiteral("yyze"), day + QStringLiteral("营业额：")},
    };
    for (int k = 0; k < fields.size(); ++k) {
        auto *value = named(new QLabel(k < 2 ? QString() : QStringLiteral("0.00")), QStringLiteral("Label_") + fields[k].first);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(new QLabel(fields[k].second), k / 2, (k % 2) * 2);
        g->addWidget(value, k / 2, (k % 2) * 2 + 1);
        t.values.insert(fields[k].first, value);
    }
    for (const QString &s : {QStringLiteral("入库总额=期初建账+进货入库-采购退货+调拨入库+报溢入库"),
                             QStringLiteral("出库总额=销售出库-销售退货+调拨出库+报损出库"),
                             day + QStringLiteral("利润=销售金额-销售成本-") + day + QStringLiteral("报损+") + day +
                                 QStringLiteral("报溢"),
                             day + QStringLiteral("营业额=会员交费+现金收费+银行卡收费+代金券收费")})
        pv->addWidget(new QLabel(s));
    pv->addStretch();
    t.printPanel = named(new QPushButton(QStringLiteral("打印")), QStringLiteral("Button_Print") + n);
    t.printPanel->setAutoDefault(false);
    connect(t.printPanel, &QPushButton::clicked, this, &TF_yybb::PrintPanelClick);
    pv->addWidget(t.printPanel, 0, Qt::AlignRight);
    // the breakdown keeps its rows' height: when the phone panel takes room from a short
    // screen it scrolls instead of drawing its rows over one another
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollBox_Detail") + n);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(t.panel);
    body->addWidget(scroll, 1);
    AdvPageControl1->addTab(t.page, m ? QStringLiteral("营业月报表") : QStringLiteral("营业日报表"));
}

TF_yybb::Tab &TF_yybb::current() { return tabs[AdvPageControl1->currentIndex() == 1 ? 1 : 0]; }

void TF_yybb::Query(int i)
{
    Tab &t = tabs[i];
    const QString fmt = t.monthly ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd");
    BusinessReport::Period p{t.monthly, t.from->date().toString(fmt), t.to->date().toString(fmt),
                             t.ware->currentIndex() > 0 ? t.ware->currentText() : QString()};
    FormGuard::run(this, [&] {
        WaitCursor wait;
        TMyADOQuery q;
        BusinessReport::Rows(q, p);
        q.OpenQuery();
        t.grid->model()->load(q);
    });
}

void TF_yybb::Pick(int i, int pick)
{
    Tab &t = tabs[i];
    const QDate today = QDate::currentDate();
    QDate from = today, to = today;
    if (t.monthly) {
        if (pick == 1) from = to = today.addMonths(-1);
        else if (pick == 2) from = QDate(today.year(), 1, 1);
    } else {
        if (pick == 1) from = to = today.addDays(-1);
        else if (pick == 2) from = today.addDays(1 - today.dayOfWeek());
        else if (pick == 3) from = QDate(today.year(), today.month(), 1);
        else if (pick == 4) from = QDate(today.year(), 1, 1);
    }
    t.from->setDate(from);
    t.to->setDate(to);
    Query(i);
}

void TF_yybb::ShowDetail(int i)
{
    Tab &t = tabs[i];
    if (t.grid->rowCount() == 0 || t.grid->currentRow() < 0) return;
    const QString rq = t.grid->currentValue(QStringLiteral("rq")).toString();
    const QString ware = t.ware->currentIndex() > 0 ? t.ware->currentText() : QString();
    FormGuard::run(this, [&] {
        WaitCursor wait;
        const BusinessReport::Detail d = BusinessReport::DetailOf(rq, ware);
        t.values[QStringLiteral("rq")]->setText(rq);
        t.values[QStringLiteral("ware")]->setText(t.ware->currentText());
        const QList<QPair<const char *, Currency>> figures = {
            {"qcjz", d.qcjz}, {"jhrk", d.jhrk}, {"dbrk", d.dbrk}, {"byrk", d.byrk}, {"cgth", d.cgth}, {"rkze", d.rkze},
            {"xsck", d.xsck}, {"xsth", d.xsth}, {"dbck", d.dbck}, {"bsck", d.bsck}, {"ckze", d.ckze}, {"xsje", d.xsje},
            {"xscb", d.xscb}, {"qkje", d.qkje}, {"bs", d.bs},     {"by", d.by},     {"lr", d.lr},     {"hyjf", d.hyjf},
            {"xj", d.xj},     {"czk", d.czk},   {"xyk", d.xyk},   {"djq", d.djq},   {"jf", d.jf},     {"yyze", d.yyze}};
        for (const auto &[k, c] : figures) t.values[QLatin1String(k)]->setText(money(c));
    });
}

void TF_yybb::ExportClick()
{
    if (current().grid->rowCount() == 0) return;
    if (!Rights::Check(Rights::Other, 7, this)) return;
    GridIO::Export(*current().grid, this);
}

void TF_yybb::PrintClick()
{
    if (!Rights::Check(Rights::Other, 7, this)) return;
    Tab &t = current();
    GridIO::PrintPreview(*t.grid, t.monthly ? QStringLiteral("营业月报表") : QStringLiteral("营业日报表"), this,
                         {QStringLiteral("仓库名称：") + t.ware->currentText()});
}

void TF_yybb::PrintPanelClick()
{
    if (!Rights::Check(Rights::Other, 7, this)) return;
    QFrame *panel = current().panel;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(current().monthly ? QStringLiteral("营业月报表") : QStringLiteral("营业日报表"));
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [panel](QPrinter *p) {
        QPainter painter(p);
        const QRectF page = p->pageLayout().paintRectPixels(p->resolution());
        const double scale = qMin(page.width() / panel->width(), page.height() / panel->height());
        painter.scale(scale, scale);
        panel->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    });
    Modal::exec(&preview);
}

void TF_yybb::SendToOwnerClick()
{
    const QString phones = Memo_Tel->toPlainText().trimmed();
    if (phones.isEmpty()) {
        Msg::information(QStringLiteral("请先输入发送手机号！"), QStringLiteral("系统信息"));
        SetPhonesClick();
        return;
    }
    Tab &t = current();
    if (t.grid->rowCount() == 0 || t.grid->currentRow() < 0) {
        Msg::information(QStringLiteral("请选择要发送短信的记录！"), QStringLiteral("系统信息"));
        return;
    }
    auto c = [&t](const char *f) { return Currency::fromVariant(t.grid->currentValue(QLatin1String(f))); };
    const BusinessReport::RowText r{t.grid->currentValue(QStringLiteral("rq")).toString(), c("rk_je"), c("ck_je"),
                                    c("xs_je"), c("xs_cb"), c("qk_je"), c("jfje"), c("lr_je"), c("yyzz")};
    TF_yybb_sms dlg(BusinessReport::OwnerSmsText(t.monthly, r), phones, this);
    Modal::exec(&dlg);
}

void TF_yybb::SetPhonesClick()
{
    Panel_Tel->show();
    Memo_Tel->setFocus();
}

void TF_yybb::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: ExportClick(); break;
    case Qt::Key_F3: PrintClick(); break;
    case Qt::Key_F4: ShowDetail(AdvPageControl1->currentIndex() == 1 ? 1 : 0); break;
    case Qt::Key_Escape: closeForm(); break;
    default: return;
    }
    e->accept();
}

void TF_yybb::FormClose()
{
    for (Tab &t : tabs) t.grid->saveLayout(objectName());
}

void TF_yybb::resizeEvent(QResizeEvent *e)
{
    TKvForm::resizeEvent(e);
    for (Tab &t : tabs) t.grid->setFixedWidth(qMax(200, width() / 2));
}

KORVEX_REGISTER_FORM(TF_yybb)
