#include "backoffice/reports/p_p_jjfx.h"
#include "core/formkit/formguard.h"
#include "backoffice/reports/p_p_jjfx_tb.h"
#include "backoffice/reports/reportpanels.h"
#include "core/formkit/functionregistry.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/modal.h"
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <limits>

TF_p_jjfx::TF_p_jjfx(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_p_jjfx"));
    setCaption(QStringLiteral("商品进价分析"));
    setPrintTitleOnEveryPage(true);
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("也可以输入相关信息进行查询"));
    addSearchEdit(QStringLiteral("查询条件："), AdvEdit1);
    AdvEditBtn1 = new QLineEdit(QStringLiteral("所有类型"));
    AdvEditBtn1->setObjectName(QStringLiteral("AdvEditBtn1"));
    AdvEditBtn1->setReadOnly(true);
    AdvEditBtn1->setToolTip(QStringLiteral("按回车键选择商品类型"));
    addFilter(QStringLiteral("商品类型："), AdvEditBtn1);

    // the frame's document command becomes the trend
    SpeedButton13 = SpeedButton3;
    SpeedButton13->setObjectName(QStringLiteral("SpeedButton13"));
    SpeedButton13->setText(QStringLiteral("价格走势(F4)"));
    SpeedButton13->setToolTip(QStringLiteral("快捷键是：F4"));
    if (QAction *a = popupMenu()->findChild<QAction *>(QStringLiteral("N3"))) a->setText(QStringLiteral("价格走势"));
    if (QAction *a = popupMenu()->findChild<QAction *>(QStringLiteral("N7"))) a->setVisible(false);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 F4-价格走势 Esc-退出"));

    DBGridEh3 = grid();
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    setKeepLayout(DBGridEh3, false);
    DBGridEh3->setColumns(ReportPanels::detailColumns(QStringLiteral("供货商名称"), QStringLiteral("进价"), QStringLiteral("进货数量")));
    DBGridEh3->setFilterRowVisible(true);
    DBGridEh3->setFrozenColumns(2);

    ClassPanel = new TKvClassPanel(resultArea());
    auto openPanel = [this] { ClassPanel->open(); };
    QAction *button = AdvEditBtn1->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("AdvEditBtn1Button"));
    connect(button, &QAction::triggered, this, openPanel);
    connect(AdvEditBtn1, &QLineEdit::returnPressed, this, openPanel);
    connect(ClassPanel, &TKvClassPanel::chosen, this, [this] {
        AdvEditBtn1->setText(ClassPanel->chosenText());
        BitBtn1Click();
        AdvEdit1->setFocus();
    });
}

Summaries::PriceFilter TF_p_jjfx::filter() const
{
    Summaries::PriceFilter f;
    f.from = dateFrom();
    f.to = dateTo();
    f.search = AdvEdit1->text();
    f.classes = ClassPanel->chosenCodes();
    return f;
}

void TF_p_jjfx::Query()
{
    const Summaries::PriceFilter f = filter();
    DBGridEh3->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { Summaries::OpenPriceLines(q, f, after, limit); },
                                  QStringLiteral("kv_key"), 500);
    const Summaries::Totals t = Summaries::ReadPriceTotals(f);
    DBGridEh3->setFooterTotals(t.count, t.sums);
}

void TF_p_jjfx::SpeedButton13Click()
{
    if (DBGridEh3->rowCount() == 0 || DBGridEh3->currentRow() < 0) return;
    const QString goods = DBGridEh3->currentValue(QStringLiteral("P_ID")).toString();
    const QString name = DBGridEh3->currentValue(QStringLiteral("P_Name")).toString();
    TF_p_jjfx_tb w(this);
    w.setChartTitle(QStringLiteral("进价走势图(商品名称：") + name + u')');
    int added = 0;
    auto add = [&](const QVariant &price, const QVariant &at) {
        w.addPoint(Currency::fromVariant(price).toDouble(), at.toString().left(10), ReportChart::color(added++));
    };
    TKvGridModel *m = DBGridEh3->model();
    if (m->canFetchMore()) {
        // Rows not all read yet (a long period, neither sorted nor filtered): the grid
        // shows the list's own order, so the goods' lines are read in that order
        // instead of every line of the period; the cursor goes to the last row read.
        if (!FormGuard::run(this, [&] {
            Summaries::PriceFilter f = filter();
            f.goods = goods;
            TMyADOQuery q;
            Summaries::OpenPriceLines(q, f, QVariant(), std::numeric_limits<int>::max());
            for (q.First(); !q.Eof(); q.Next()) add(q.FieldByName(QStringLiteral("dj")).Value(), q.FieldByName(QStringLiteral("Date_Time")).Value());
        })) return;
    } else {
        const int cGoods = m->columnOf(QStringLiteral("P_ID")), cPrice = m->columnOf(QStringLiteral("dj")),
                  cDate = m->columnOf(QStringLiteral("Date_Time"));
        for (int r = 0; r < DBGridEh3->rowCount(); ++r) {
            const int row = DBGridEh3->sourceRow(r);
            if (m->value(row, cGoods).toString() == goods) add(m->value(row, cPrice), m->value(row, cDate));
        }
    }
    DBGridEh3->setCurrentRow(DBGridEh3->sourceRow(DBGridEh3->rowCount() - 1));
    Modal::exec(&w);
}

KORVEX_REGISTER_FORM(TF_p_jjfx)
