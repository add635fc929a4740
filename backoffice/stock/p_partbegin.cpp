#include "backoffice/stock/p_partbegin.h"
#include "backoffice/stock/engine/openingentry.h"
#include "backoffice/stock/p_partbeginadd.h"
#include "backoffice/stock/p_qcjz_in.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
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

KORVEX_REGISTER_FORM(TF_PartBegin)

TF_PartBegin::TF_PartBegin(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_PartBegin"));
    setCaption(QStringLiteral("商品期初建账"));
    resize(900, 540);
    auto *v = new QVBoxLayout(this);
    v->addLayout(StockViewKit::toolRow(this, {{"SpeedButton1", "期初建账(F2)", [this] { EnterClick(); }},
                                              {"SpeedButton2", "导入", [this] { ImportClick(); }},
                                              {"SpeedButton3", "导出(F3)", [this] { ExportClick(); }},
                                              {"SpeedButton4", "打印(F4)", [this] { PrintClick(); }},
                                              {"SpeedButton5", "退出(Esc)", [this] { closeForm(); }}}));
    const auto filters = StockViewKit::filterRow(this, "选择建账仓库：", "请输入商品编码或名称：", [this] { Query(); });
    AdvComboBox1 = filters.list;
    AdvEdit1 = filters.text;
    BitBtn1 = filters.query;
    {
        const QSignalBlocker quiet(AdvComboBox1);
        AdvComboBox1->addItems(Globals::UserWareList);
        AdvComboBox1->setCurrentIndex(AdvComboBox1->count() > 0 ? 0 : -1);
    }
    v->addLayout(filters.layout);
    DBGridEh1 = new TKvGrid(this);
    using C = KvGridColumn;
    DBGridEh1->setColumns({C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 100),
                           C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 160),
                           C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 40),
                           C(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 80),
                           C(QStringLiteral("NoteName"), QStringLiteral("商品类型"), C::Text, 90),
                           C(QStringLiteral("Part_SL"), QStringLiteral("库存数量"), C::Quantity, 80).withSum(),
                           C(QStringLiteral("Part_CB"), QStringLiteral("成本价"), C::Money, 80),
                           C(QStringLiteral("zje"), QStringLiteral("库存总额"), C::Money, 90).withSum()});
    v->addWidget(DBGridEh1, 1);
    PopupMenu1 = StockViewKit::gridMenu(this, DBGridEh1,
                                        {{"N1", "期初建账", [this] { EnterClick(); }},
                                         {"N2", "导出", [this] { ExportClick(); }},
                                         {"N3", "打印", [this] { PrintClick(); }}});
    StatusBar1 = StockViewKit::keyBar(this, "  F2-期初建账 F3-导出 F4-打印 Esc-退出");
    v->addWidget(StatusBar1);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this](int) { EnterClick(); });
    DBGridEh1->restoreLayout(objectName());
    Query();
}

void TF_PartBegin::showEvent(QShowEvent *e)
{
    TKvForm::showEvent(e);
    // the list takes the keys: Up and Down choose the row the function keys act on
    QTimer::singleShot(0, DBGridEh1->view(), [this] { DBGridEh1->view()->setFocus(); });
}

void TF_PartBegin::Query()
{
    TMyADOQuery q;
    OpeningEntry::List(q, AdvComboBox1->currentText(), AdvEdit1->text());
    DBGridEh1->model()->load(q);
}

void TF_PartBegin::EnterClick()
{
    if (DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    const QString ware = AdvComboBox1->currentIndex() < 0 ? QString() : AdvComboBox1->currentText();
    if (ware.isEmpty()) {
        Msg::information(QStringLiteral("请先选择期初建账的仓库！"));
        AdvComboBox1->setFocus();
        return;
    }
    const QString code = DBGridEh1->currentValue(QStringLiteral("P_ID")).toString();
    if (OpeningEntry::HasBusiness(code, ware)) {
        Msg::information(QStringLiteral("该商品已经发生过业务，不能期初建账！"));
        return;
    }
    const auto goods = OpeningEntry::Find(code);
    if (!goods) return;
    TF_PartBeginAdd d(ware, *goods, this);
    const Currency quantity = Currency::fromVariant(DBGridEh1->currentValue(QStringLiteral("Part_SL")));
    const Currency cost = Currency::fromVariant(DBGridEh1->currentValue(QStringLiteral("Part_CB")));
    d.AdvEdit1->setValue(quantity);
    d.AdvEdit2->setValue(cost);
    d.AdvEdit3->setValue(OpeningEntry::Total(quantity, cost));
    if (Modal::exec(&d) != QDialog::Accepted) return;
    Query();
    DBGridEh1->locate(QStringLiteral("P_ID"), code);
}

void TF_PartBegin::ImportClick()
{
    TF_Qcjz_in d(AdvComboBox1->currentText(), this);
    Modal::exec(&d);
    Query();
}

void TF_PartBegin::ExportClick() { GridIO::Export(*DBGridEh1, this); }

void TF_PartBegin::PrintClick()
{
    if (DBGridEh1->rowCount() == 0) return;
    GridIO::PrintPreview(*DBGridEh1, {QStringLiteral("期初建账     建账仓库：") + AdvComboBox1->currentText(), {}, false}, this);
}

void TF_PartBegin::FormKeyDown(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: EnterClick(); break;
    case Qt::Key_F3: ExportClick(); break;
    case Qt::Key_F4: PrintClick(); break;
    default: TKvForm::FormKeyDown(e); return;
    }
    e->accept();
}

void TF_PartBegin::FormClose() { DBGridEh1->saveLayout(objectName()); }
