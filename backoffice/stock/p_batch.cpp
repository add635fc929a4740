#include "backoffice/stock/p_batch.h"
#include "backoffice/stock/engine/stockviews.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/reportui/documentprinter.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QVBoxLayout>

TF_Batch::TF_Batch(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_Batch"));
    setCaption(QStringLiteral("商品批次查询"));
    resize(860, 480);
    auto *v = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    Label_Ware = new QLabel(this);
    Label_ID = new QLabel(this);
    Label_Name = new QLabel(this);
    head->addWidget(new QLabel(QStringLiteral("仓库名称："), this));
    head->addWidget(Label_Ware);
    head->addSpacing(16);
    head->addWidget(new QLabel(QStringLiteral("商品编号："), this));
    head->addWidget(Label_ID);
    head->addSpacing(16);
    head->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    head->addWidget(Label_Name);
    head->addStretch();
    v->addLayout(StockViewKit::toolRow(this, {{"SpeedButton1", "导出(F2)", [this] { ExportClick(); }},
                                              {"SpeedButton2", "打印(F3)", [this] { PrintClick(); }},
                                              {"SpeedButton3", "查看单据(F4)", [this] { DocumentClick(); }},
                                              {"SpeedButton4", "退出(Esc)", [this] { closeForm(); }}}));
    v->addLayout(head);
    DBGridEh1 = new TKvGrid(this);
    using C = KvGridColumn;
    DBGridEh1->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 160),
                           C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 130),
                           C(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), C::Text, 80),
                           C(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), C::Text, 40),
                           C(QStringLiteral("dj"), QStringLiteral("单价"), C::Money, 70),
                           C(QStringLiteral("sl"), QStringLiteral("数量"), C::Quantity, 70).withSum(),
                           C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 80).withSum(),
                           C(QStringLiteral("Useful_Life"), QStringLiteral("有效期至"), C::Text, 90),
                           C(QStringLiteral("t_sl"), QStringLiteral("剩余数量"), C::Quantity, 70).withSum(),
                           C(QStringLiteral("zt"), QStringLiteral("zt"), C::Integer, 30).hidden()});
    v->addWidget(DBGridEh1, 1);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this](int) { DocumentClick(); });
    PopupMenu1 = StockViewKit::gridMenu(this, DBGridEh1,
                                        {{"N1", "导    出", [this] { ExportClick(); }},
                                         {"N2", "打    印", [this] { PrintClick(); }},
                                         {"N3", "查看单据", [this] { DocumentClick(); }}});
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral("  F2-导出 F3-打印 F4-查看单据 Esc-退出"));
    v->addWidget(StatusBar1);
    DBGridEh1->restoreLayout(objectName());
}

void TF_Batch::open(const QString &warehouse, const QString &goods, const QString &name)
{
    Label_Ware->setText(warehouse);
    Label_ID->setText(goods);
    Label_Name->setText(name);
    TMyADOQuery q;
    StockViews::Batches(q, goods, warehouse == QStringLiteral("所有仓库") ? QString() : warehouse);
    DBGridEh1->model()->load(q);
}

void TF_Batch::ExportClick() { GridIO::Export(*DBGridEh1, this); }

void TF_Batch::PrintClick() { GridIO::PrintPreview(*DBGridEh1, QStringLiteral("商品批次查询"), this); }

void TF_Batch::DocumentClick()
{
    if (DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    const QString id = DBGridEh1->currentValue(QStringLiteral("id")).toString();
    const int zt = DBGridEh1->currentValue(QStringLiteral("zt")).toInt();
    if (zt == 2) DocumentPrinter(this).PrintRK(id);
    else if (zt == 5) DocumentPrinter(this).PrintXSTH(id);
}

void TF_Batch::FormKeyDown(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: ExportClick(); break;
    case Qt::Key_F3: PrintClick(); break;
    case Qt::Key_F4: DocumentClick(); break;
    default: TKvForm::FormKeyDown(e); return;
    }
    e->accept();
}

void TF_Batch::FormClose() { DBGridEh1->saveLayout(objectName()); }
