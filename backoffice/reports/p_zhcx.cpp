#include "backoffice/reports/p_zhcx.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/reports/reversaldialogs.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/partnerpanel.h"
#include "core/reportui/documentprinter.h"
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <optional>

namespace {
QList<KvGridColumn> columns(bool struck)
{
    using C = KvGridColumn;
    QList<C> cols{C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 170).withFooter(C::FooterText, QStringLiteral("记录数：")),
                  C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140).withFooter(C::FooterCount),
                  C(QStringLiteral("dw_Name"), QStringLiteral("往来单位"), C::Text, 140),
                  C(QStringLiteral("ztsm"), QStringLiteral("单据说明"), C::Text, 90),
                  C(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), C::Text, 100),
                  C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 80),
                  C(QStringLiteral("ys"), QStringLiteral("应收/应付"), C::Money, 95).withFooter(C::FooterSum),
                  C(QStringLiteral("ss"), QStringLiteral("实收/实付"), C::Money, 95).withFooter(C::FooterSum),
                  C(QStringLiteral("yh_je"), QStringLiteral("优惠金额"), C::Money, 85).withFooter(C::FooterSum),
                  C(QStringLiteral("qkje"), QStringLiteral("欠款金额"), C::Money, 85).withFooter(C::FooterSum),
                  C(QStringLiteral("Settlement"), struck ? QStringLiteral("付款方式") : QStringLiteral("结算方式"), C::Text, 90),
                  C(QStringLiteral("BZ"), QStringLiteral("备注"), C::Text, 140),
                  C(QStringLiteral("zt"), QStringLiteral("zt"), C::Integer, 40).hidden(),
                  C(QStringLiteral("U_Name"), QStringLiteral("操作员"), C::Text, 80).hidden()};
    if (!struck) cols << C(QStringLiteral("yfk_je"), QStringLiteral("预付款"), C::Money, 80).hidden();
    return cols;
}
} // namespace

TFzhcx::TFzhcx(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("Fzhcx"));
    setCaption(QStringLiteral("经营历程"));
    QStringList staff, accounts;
    FormGuard::run(this, [&] {
        staff = Staff::ActiveNames();
        accounts = Settlements::Names();
    });
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("也可以输入单号、发票号、备注查询"));
    AdvEdit1->setMinimumWidth(AdvEdit1->fontMetrics().horizontalAdvance(QStringLiteral("CK20261218")) + 16);
    addSearchEdit(QStringLiteral("单据号码："), AdvEdit1);
    AdvComboBox1 = choiceList("AdvComboBox1", History::TypeNames().first(), History::TypeNames().mid(1));
    addFilter(QStringLiteral("单据类型："), AdvComboBox1, false);
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有仓库"), Globals::UserWareList);
    addFilter(QStringLiteral("仓库名称："), AdvComboBox2, false);
    newFilterRow();
    AdvComboBox3 = choiceList("AdvComboBox3", QStringLiteral("所有员工"), staff);
    addFilter(QStringLiteral("经办人："), AdvComboBox3, false);
    AdvComboBox4 = choiceList("AdvComboBox4", QStringLiteral("所有付款"), accounts);
    addFilter(QStringLiteral("付款方式："), AdvComboBox4, false);
    addPartnerFilter(PartnerList::Config{});

    addResultPage(QStringLiteral("所有单据查询"));
    DBGridEh2 = addResultPage(QStringLiteral("红冲单据查询"), QStringLiteral("DBGridEh2"), false);
    grid()->setColumns(columns(false));
    DBGridEh2->setColumns(columns(true));
    for (TKvGrid *g : {grid(), DBGridEh2}) g->setFrozenColumns(1);

    // 红冲单据: after 查看单据 on the tool row and in the first page's menu; disabled on the second
    SpeedButton5 = new QToolButton(SpeedButton3->parentWidget());
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setText(QStringLiteral("红冲单据(F5)"));
    SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    SpeedButton5->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton5->setAutoRaise(true);
    SpeedButton5->setFocusPolicy(Qt::NoFocus);
    if (auto *row = qobject_cast<QBoxLayout *>(SpeedButton3->parentWidget()->layout()))
        row->insertWidget(row->indexOf(SpeedButton3) + 1, SpeedButton5);
    connect(SpeedButton5, &QToolButton::clicked, this, &TFzhcx::RedStrikeClick);
    for (TKvGrid *g : {grid(), DBGridEh2}) {
        QMenu *m = popupMenu(g);
        QAction *a = m->addAction(QStringLiteral("红冲单据"));
        a->setObjectName(QStringLiteral("N8"));
        a->setEnabled(g == grid());
        connect(a, &QAction::triggered, this, &TFzhcx::RedStrikeClick);
    }
    connect(this, &TKvQueryForm::activePageChanged, this, &TFzhcx::pageChanged);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 F4-查看单据 F5-红冲单据 Esc-退出"));
    setActivePage(0);
}

void TFzhcx::pageChanged(int page) { SpeedButton5->setEnabled(page == 0); }

History::Filter TFzhcx::filter() const
{
    History::Filter f;
    f.from = dateFrom();
    f.to = dateTo();
    f.partner = partnerText();
    f.number = AdvEdit1->text();
    f.type = AdvComboBox1->currentIndex();
    if (AdvComboBox2->currentIndex() > 0) f.warehouse = AdvComboBox2->currentText();
    if (AdvComboBox3->currentIndex() > 0) f.handler = AdvComboBox3->currentText();
    if (AdvComboBox4->currentIndex() > 0) f.settlement = AdvComboBox4->currentText();
    return f;
}

void TFzhcx::Query()
{
    const History::Filter f = filter();
    const struct {
        TKvGrid *grid;
        History::Book book;
    } pages[] = {{grid(), History::Book::Posted}, {DBGridEh2, History::Book::Struck}};
    for (const auto &p : pages) {
        const History::Book book = p.book;
        p.grid->model()->loadPaged([f, book](TMyADOQuery &q, const QVariant &after, int limit) { History::OpenPage(q, book, f, after, limit); },
                                   QStringLiteral("kv_key"), 500);
        const History::Totals t = History::ReadTotals(book, f);
        p.grid->setFooterTotals(t.count, t.sums);
    }
}

QString TFzhcx::printTitle() const
{
    return activePage() == 0 ? QStringLiteral("经营历程查询") : QStringLiteral("红冲单据查询");
}

QStringList TFzhcx::printHeadingLines() const
{
    if (activePage() == 0) return {QStringLiteral("单据类型：") + AdvComboBox1->currentText(), dateRangeLine()};
    return {dateRangeLine()};
}

void TFzhcx::OpenDocument()
{
    TKvGrid *g = activeGrid();
    const auto kind = DocumentPrint::ByMovementKind(g->currentValue(QStringLiteral("zt")).toInt(), activePage() == 1);
    if (!kind) return;
    DocumentPrinter(this).Print(*kind, g->currentValue(QStringLiteral("id")).toString());
}

void TFzhcx::RedStrikeClick()
{
    if (activePage() != 0) return;
    std::optional<ReversalUi::Row> row;
    if (grid()->rowCount() > 0 && grid()->currentRow() >= 0) {
        const auto value = [this](const char *name) { return grid()->currentValue(QString::fromLatin1(name)); };
        row = ReversalUi::Row{value("id").toString(), value("Date_Time").toString(), value("dw_Name").toString(),
                              value("ztsm").toString(), value("W_Name").toString(), value("zt").toInt(),
                              Currency::fromVariant(value("ys"))};
    }
    // both pages are read again after a confirmed strike, whatever its outcome
    if (ReversalUi::RedStrike(this, row ? &*row : nullptr)) BitBtn1Click();
}

void TFzhcx::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        RedStrikeClick();
        e->accept();
        return;
    }
    TKvQueryForm::FormKeyDown(e);
}

KORVEX_REGISTER_FORM(TFzhcx)
