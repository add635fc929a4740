#include "backoffice/documents/settlehistory.h"
#include "backoffice/documents/engine/settlement.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/reportui/documentprinter.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSettleHistory::TSettleHistory(const DocumentSide &side, QWidget *parent) : QDialog(parent), m_side(side)
{
    const bool p = side.isPurchase();
    setObjectName(p ? QStringLiteral("F_FK_Procedure") : QStringLiteral("F_SK_Procedure"));
    setWindowTitle(p ? QStringLiteral("付款过程") : QStringLiteral("收款过程"));
    resize(720, 460);
    Header = new QLabel(this);
    Header->setObjectName(QStringLiteral("Header"));
    Header->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DBGridEh1 = new TKvGrid(this, QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({
        KvGridColumn(QStringLiteral("Fk_ID"), p ? QStringLiteral("付款单号") : QStringLiteral("收款单号"), KvGridColumn::Text, 150),
        KvGridColumn(QStringLiteral("Date_Time"), p ? QStringLiteral("付款日期") : QStringLiteral("收款日期"), KvGridColumn::Text, 140),
        KvGridColumn(QStringLiteral("Fk_je"), p ? QStringLiteral("付款金额") : QStringLiteral("收款金额"), KvGridColumn::Money, 90).withSum(),
        KvGridColumn(QStringLiteral("Yh_je"), QStringLiteral("优惠金额"), KvGridColumn::Money, 90).withSum(),
        KvGridColumn(QStringLiteral("Settlement"), QStringLiteral("付款方式"), KvGridColumn::Text, 90),
        KvGridColumn(QStringLiteral("zt"), QStringLiteral("zt"), KvGridColumn::Integer, 30).hidden(),
    });
    BitBtn1 = new QPushButton(QStringLiteral("查看单据"), this);
    BitBtn2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &TSettleHistory::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this](int) { BitBtn1Click(); });
    auto *l = new QVBoxLayout(this);
    l->addWidget(Header);
    l->addWidget(new QLabel(p ? QStringLiteral("付款过程记录") : QStringLiteral("收款过程记录")));
    l->addWidget(DBGridEh1, 1);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    l->addLayout(b);
}

void TSettleHistory::Load(const QString &documentId)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select %1,Date_Time,id,bz,%2,%3,YH_je,%4 as qk,Personnel_Name,%5 from %6 where id=:v0")
                  .arg(m_side.partnerNameColumn, m_side.dueColumn, m_side.paidColumn, m_side.debtExpr(),
                       m_side.prepayColumn, m_side.headTable));
    q.setParam(0, documentId);
    q.OpenQuery();
    const bool p = m_side.isPurchase();
    if (!q.IsEmpty()) {
        auto money = [&](int i) { return q.Fields(i).AsCurrency().format(2); };
        Header->setText(QStringLiteral("单据信息\n%1%2    单据日期：%3    单据号：%4    备注信息：%5\n"
                                       "%6%7    %8%9    优惠金额：%10    欠款金额：%11    经办人：%12    预付款扣除：%13")
                            .arg(p ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), q.Fields(0).AsString(),
                                 q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                                 p ? QStringLiteral("应付金额：") : QStringLiteral("应收金额："), money(4),
                                 p ? QStringLiteral("实付金额：") : QStringLiteral("实收金额："), money(5))
                            .arg(money(6), money(7), q.Fields(8).AsString(), money(9)));
    }
    QVector<QVector<QVariant>> rows;
    for (const Settlement::HistoryRow &h : Settlement::History(m_side, documentId))
        rows << QVector<QVariant>{h.paymentId, h.dateTime, QVariant::fromValue(h.amount), QVariant::fromValue(h.discount),
                                  h.settlement, h.kind};
    DBGridEh1->model()->setRows(rows);
}

void TSettleHistory::BitBtn1Click()
{
    if (DBGridEh1->currentRow() < 0) return;
    const QString no = DBGridEh1->currentValue(QStringLiteral("Fk_ID")).toString();
    const int kind = DBGridEh1->currentValue(QStringLiteral("zt")).toInt();
    const auto k = m_side.isPurchase() ? DocumentPrint::ByPurchaseDocKind(kind) : DocumentPrint::BySalesDocKind(kind);
    if (!k) return;
    DocumentPrinter(this).Print(*k, no);
}

TF_FK_Procedure::TF_FK_Procedure(QWidget *parent) : TSettleHistory(DocumentSides::purchase(), parent) {}
TF_SK_Procedure::TF_SK_Procedure(QWidget *parent) : TSettleHistory(DocumentSides::sales(), parent) {}

KORVEX_REGISTER_FORM(TF_FK_Procedure)
KORVEX_REGISTER_FORM(TF_SK_Procedure)
