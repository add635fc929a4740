#include "backoffice/stock/p_kc_bj.h"
#include "backoffice/stock/engine/stockalarm.h"
#include "backoffice/stock/p_kc_bjdj.h"
#include "backoffice/stock/p_kc_bjsl.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formguard.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_KC_BJ)

TF_KC_BJ::TF_KC_BJ(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_KC_BJ"));
    setCaption(QStringLiteral("库存报警"));
    resize(900, 520);
    auto *v = new QVBoxLayout(this);
    v->addLayout(StockViewKit::toolRow(this, {{"SpeedButton1", "导出(F2)", [this] { ExportClick(); }},
                                              {"SpeedButton2", "打印(F3)", [this] { PrintClick(); }},
                                              {"SpeedButton3", "修改数量(F4)", [this] { LimitClick(); }},
                                              {"SpeedButton4", "生成单据(F5)", [this] { GenerateClick(); }},
                                              {"SpeedButton5", "退出(Esc)", [this] { closeForm(); }}}));
    const auto filters = StockViewKit::filterRow(this, "报警类型：", "商品编码或名称：", [this] { Query(); });
    AdvComboBox1 = filters.list;
    AdvEdit1 = filters.text;
    BitBtn1 = filters.query;
    {
        const QSignalBlocker quiet(AdvComboBox1);
        AdvComboBox1->addItems({QStringLiteral("所有报警"), QStringLiteral("上限报警"), QStringLiteral("下限报警")});
        AdvComboBox1->setCurrentIndex(0);
    }
    v->addLayout(filters.layout);
    DBGridEh1 = new TKvGrid(this);
    using C = KvGridColumn;
    DBGridEh1->setColumns({C(QStringLiteral("p_id"), QStringLiteral("商品编码"), C::Text, 100),
                           C(QStringLiteral("p_name"), QStringLiteral("商品名称"), C::Text, 160),
                           C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 40),
                           C(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 80),
                           C(QStringLiteral("sl"), QStringLiteral("库存数量"), C::Quantity, 80),
                           C(QStringLiteral("P_StockUp"), QStringLiteral("库存上限"), C::Quantity, 70).withDecimals(0),
                           C(QStringLiteral("P_StockDown"), QStringLiteral("库存下限"), C::Quantity, 70).withDecimals(0),
                           C(QStringLiteral("lx"), QStringLiteral("报警类型"), C::Text, 80),
                           // not shown: the price the generated held documents take
                           C(QStringLiteral("Lately_PurchasePrice"), QStringLiteral("最近进价"), C::Money, 70).hidden()});
    v->addWidget(DBGridEh1, 1);
    PopupMenu1 = StockViewKit::gridMenu(this, DBGridEh1,
                                        {{"N1", "导出", [this] { ExportClick(); }},
                                         {"N2", "打印", [this] { PrintClick(); }},
                                         {"N3", "修改数量", [this] { LimitClick(); }},
                                         {"N4", "生成单据", [this] { GenerateClick(); }}});
    StatusBar1 = StockViewKit::keyBar(this, "  F2-导出 F3-打印 F4-修改数量 F5-生成单据 Esc-退出");
    v->addWidget(StatusBar1);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this](int) { LimitClick(); });
    DBGridEh1->restoreLayout(objectName());
    Query();
}

void TF_KC_BJ::showEvent(QShowEvent *e)
{
    TKvForm::showEvent(e);
    // the list takes the keys: Up and Down choose the row the function keys act on
    QTimer::singleShot(0, DBGridEh1->view(), [this] { DBGridEh1->view()->setFocus(); });
}

void TF_KC_BJ::Query()
{
    TMyADOQuery q;
    StockAlarm::Prepare(q, StockAlarm::Kind(qMax(0, AdvComboBox1->currentIndex())), AdvEdit1->text());
    q.OpenQuery();
    DBGridEh1->model()->load(q);
}

void TF_KC_BJ::ExportClick() { GridIO::Export(*DBGridEh1, this); }

void TF_KC_BJ::PrintClick()
{
    if (DBGridEh1->rowCount() == 0) return;
    GridIO::PrintPreview(*DBGridEh1, {QStringLiteral("库存报警"), {QStringLiteral("报警类型：") + AdvComboBox1->currentText()}, false},
                         this);
}

void TF_KC_BJ::LimitClick()
{
    if (DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    const QString goods = DBGridEh1->currentValue(QStringLiteral("p_id")).toString();
    const bool upper = DBGridEh1->currentValue(QStringLiteral("lx")).toString() == StockAlarm::UpperText;
    const int limit = int(Currency::fromVariant(DBGridEh1->currentValue(upper ? QStringLiteral("P_StockUp")
                                                                               : QStringLiteral("P_StockDown")))
                              .rounded(0).raw() / Currency::Scale);
    const int c = DBGridEh1->model()->columnOf(QStringLiteral("sl"));
    const QString stock = DBGridEh1->model()->displayText(c, DBGridEh1->currentValue(QStringLiteral("sl")));
    TF_KC_BJSL d(goods, DBGridEh1->currentValue(QStringLiteral("p_name")).toString(), stock, upper, limit, this);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    Query();
    DBGridEh1->locate(QStringLiteral("p_id"), goods);
}

void TF_KC_BJ::GenerateClick()
{
    if (DBGridEh1->rowCount() == 0) return;
    TF_KC_BJDJ d(this);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    // the documents take the rows on screen, as they were listed
    QList<StockAlarm::Alarm> rows;
    auto *m = DBGridEh1->model();
    for (int r = 0; r < DBGridEh1->rowCount(); ++r) {
        auto money = [&](const char *field) { return Currency::fromVariant(m->value(r, QLatin1String(field))); };
        rows << StockAlarm::Alarm{m->value(r, QStringLiteral("p_id")).toString(),
                                  m->value(r, QStringLiteral("lx")).toString() == StockAlarm::UpperText, money("sl"),
                                  money("P_StockUp"), money("P_StockDown"), money("Lately_PurchasePrice")};
    }
    FormGuard::run(this, [&] {
        const StockAlarm::Generated g = StockAlarm::Generate(rows, Globals::CurrentUserName, Globals::CurrentChainId);
        Msg::information(QStringLiteral("保存的进货单号为：[") + g.receipt + QStringLiteral("]") + QStringLiteral("\r") +
                             QStringLiteral("保存的退货单号为：[") + g.giveBack + QStringLiteral("]"),
                         QStringLiteral("保存成功"));
    }, {.errorCaption = QStringLiteral("保存失败")});
}

void TF_KC_BJ::FormKeyDown(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: ExportClick(); break;
    case Qt::Key_F3: PrintClick(); break;
    case Qt::Key_F4: LimitClick(); break;
    case Qt::Key_F5: GenerateClick(); break;
    default: TKvForm::FormKeyDown(e); return;
    }
    e->accept();
}

void TF_KC_BJ::FormClose() { DBGridEh1->saveLayout(objectName()); }
