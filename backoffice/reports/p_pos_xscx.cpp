#include "backoffice/reports/p_pos_xscx.h"
#include "core/formkit/formguard.h"
#include "backoffice/reports/detailgrid.h"
#include "backoffice/masterdata/engine/staff.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "backoffice/reports/reportcolumns.h"
#include "core/formkit/functionregistry.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>

namespace {
constexpr int PageSize = 500;
using namespace ReportColumns;

QList<C> lineColumns(bool cashier, bool discountFormat)
{
    QList<C> cols{first("id", "单据号", 160), counted("Date_Time", "日期", 140), text("DW_ID", "会员编号"), text("DW_Name", "会员姓名"),
                  text("W_Name", "仓库名称")};
    if (cashier) cols << text("U_Name", "收银员", 70);
    C dzl(QStringLiteral("dzl"), QStringLiteral("折扣率"), C::Quantity, 60);
    cols << text("P_ID", "商品编码", 100) << text("P_Name", "商品名称", 140) << money("dj", "售价", false)
         << (discountFormat ? dzl.withDecimals(4) : dzl)
         << C(QStringLiteral("sl"), QStringLiteral("销售数量"), C::Quantity, 80).withFooter(C::FooterSum) << money("zje", "总金额");
    return cols;
}

} // namespace

TF_POS_xscx::TF_POS_xscx(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_POS_xscx"));
    setCaption(QStringLiteral("前台POS销售查询"));
    QStringList staff, cashiers;
    FormGuard::run(this, [&] {
        staff = Staff::ActiveNames();
        cashiers = PosReceipts::CashierNames();
    });
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("也可以输入相关信息进行查询"));
    addSearchEdit(QStringLiteral("查询条件："), AdvEdit1);
    AdvComboBox1 = choiceList("AdvComboBox1", QStringLiteral("所有员工"), staff);
    addFilter(QStringLiteral("经办人："), AdvComboBox1);
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有操作员"), cashiers);
    addFilter(QStringLiteral("收银员："), AdvComboBox2);
    setDocumentCommand(false);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));

    addResultPage(QStringLiteral("销售单查询"));
    DBGridEh3 = addResultPage(QStringLiteral("销售流水查询"), QStringLiteral("DBGridEh3"));
    DBGridEh4 = addResultPage(QStringLiteral("收银员收款统计"), QStringLiteral("DBGridEh4"), false);
    DBGridEh2 = new TKvGrid(nullptr, QStringLiteral("DBGridEh2"));
    DBGridEh5 = new TKvGrid(nullptr, QStringLiteral("DBGridEh5"));
    Label_Number = new QLabel;
    Label_Number->setObjectName(QStringLiteral("Label_Number"));
    Label_Cashier = new QLabel;
    Label_Cashier->setObjectName(QStringLiteral("Label_Cashier"));
    m_receiptLines = new DetailGrid(grid(), QStringLiteral("id"), DBGridEh2, Label_Number,
                                    [](TKvGrid *lower, const QString &id) {
                                        TMyADOQuery q;
                                        PosReceipts::OpenReceiptLines(q, id);
                                        lower->model()->load(q);
                                    },
                                    this);
    m_cashierLines = new DetailGrid(DBGridEh4, QStringLiteral("u_name"), DBGridEh5, Label_Cashier,
                                    [this](TKvGrid *lower, const QString &cashier) {
                                        const QDate from = m_cashierFrom, to = m_cashierTo;
                                        lower->model()->loadPaged(
                                            [cashier, from, to](TMyADOQuery &q, const QVariant &after, int limit) {
                                                PosReceipts::OpenCashierLines(q, cashier, from, to, after, limit);
                                            },
                                            QStringLiteral("kv_key"), PageSize);
                                    },
                                    this);
    {
        QSignalBlocker block(pageControl());
        pageControl()->removeTab(0);
        pageControl()->insertTab(0, m_receiptLines->page(QStringLiteral("单据号码："), QStringLiteral("该单据商品明细")), QStringLiteral("销售单查询"));
        pageControl()->removeTab(2);
        pageControl()->insertTab(2, m_cashierLines->page(QStringLiteral("收银员："), QStringLiteral("该收银员收银明细")),
                                 QStringLiteral("收银员收款统计"));
    }
    grid()->setColumns({first("id", "单据号", 160), counted("Date_Time", "销售日期", 140), text("C_Name", "会员"), text("W_Name", "仓库名称"),
                        text("Personnel_Name", "经办人", 70), text("u_name", "收银员", 70), money("YS_je", "应收金额"), money("SS_je", "实收金额"),
                        money("YH_je", "优惠金额"), money("FK_Xj", "现金"), money("FK_Czk", "储值卡"), money("FK_Xyk", "信用卡"),
                        money("FK_Djq", "代金券"), money("fk_jf", "积分付款"), money("lr", "利润"), text("BZ", "备注", 120)});
    DBGridEh2->setColumns(lineColumns(false, true));
    DBGridEh3->setColumns(lineColumns(true, false));
    DBGridEh4->setColumns({first("u_name", "收银员", 100), money("YS", "应收金额"), money("SS", "实收金额"), money("YH", "优惠金额"),
                           money("Xj", "现金"), money("Czk", "储值卡"), money("Xyk", "信用卡"), money("Djq", "代金券"), money("jf", "积分付款")});
    DBGridEh5->setColumns(lineColumns(false, true));
    for (TKvGrid *g : {grid(), DBGridEh2, DBGridEh3, DBGridEh5}) g->setFrozenColumns(1);
    for (TKvGrid *g : {DBGridEh2, DBGridEh5}) g->view()->setContextMenuPolicy(Qt::NoContextMenu);
    setActivePage(0);
}

PosReceipts::Filter TF_POS_xscx::filter() const
{
    PosReceipts::Filter f;
    f.from = dateFrom();
    f.to = dateTo();
    f.search = AdvEdit1->text();
    if (AdvComboBox1->currentIndex() > 0) f.handler = AdvComboBox1->currentText();
    if (AdvComboBox2->currentIndex() > 0) f.cashier = AdvComboBox2->currentText();
    return f;
}

QString TF_POS_xscx::printTitle() const
{
    static const QStringList titles{QStringLiteral("销售单据表"), QStringLiteral("销售流水表"), QStringLiteral("收银员收款统计")};
    return titles.value(activePage(), windowTitle());
}

void TF_POS_xscx::Query()
{
    const PosReceipts::Filter f = filter();
    auto firstRow = [](TKvGrid *g) {
        if (g->rowCount() > 0) g->setCurrentRow(g->sourceRow(0));
    };
    switch (activePage()) {
    case 0: {
        m_receiptLines->reset();
        grid()->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { PosReceipts::OpenReceipts(q, f, after, limit); },
                                   QStringLiteral("kv_key"), PageSize);
        const DocQuery::Totals t = PosReceipts::ReceiptTotals(f);
        grid()->setFooterTotals(t.count, t.sums);
        firstRow(grid());
        m_receiptLines->refresh();
        break;
    }
    case 1: {
        DBGridEh3->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { PosReceipts::OpenFlow(q, f, after, limit); },
                                      QStringLiteral("kv_key"), PageSize);
        const DocQuery::Totals t = PosReceipts::FlowTotals(f);
        DBGridEh3->setFooterTotals(t.count, t.sums);
        firstRow(DBGridEh3);
        break;
    }
    case 2: {
        TMyADOQuery q;
        PosReceipts::OpenCashiers(q, f);
        m_cashierFrom = f.from;
        m_cashierTo = f.to;
        m_cashierLines->reset();
        DBGridEh4->model()->load(q);
        firstRow(DBGridEh4);
        m_cashierLines->refresh();
        break;
    }
    default:
        break;
    }
}



KORVEX_REGISTER_FORM(TF_POS_xscx)
