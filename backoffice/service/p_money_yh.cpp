#include "backoffice/service/p_money_yh.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "backoffice/service/engine/moneyjournal.h"
#include "backoffice/service/moneywidgets.h"
#include "backoffice/service/p_money_yh_crk.h"
#include "backoffice/service/p_money_yh_zz.h"
#include "core/admin/rights.h"
#include "core/base/datetext.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
const QString kOnlyJournal = QStringLiteral("只能修改出款、入款、转账的记录，其它记录不能修改！");
}

using MoneyWidgets::menuItem;

TF_Money_Yh::TF_Money_Yh(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_Money_Yh"));
    setCaption(QStringLiteral("现金银行"));
    QStringList accounts;
    FormGuard::run(this, [&] {
        accounts = Settlements::Names();
    });
    AdvComboBox1 = choiceList("AdvComboBox1", QStringLiteral("所有"), accounts);
    addFilter(QStringLiteral("账户名称："), AdvComboBox1);

    using C = KvGridColumn;
    addResultPage(QStringLiteral("账户情况汇总"));
    grid()->setColumns({C(QStringLiteral("Settlement"), QStringLiteral("账户名称"), C::Text, 200),
                        C(QStringLiteral("je"), QStringLiteral("发生金额"), C::Money, 130).withFooter(C::FooterSum)});
    DBGridEh2 = addResultPage(QStringLiteral("账户情况明细"), QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({C(QStringLiteral("Settlement"), QStringLiteral("账户名称"), C::Text, 110).withFooter(C::FooterText, QStringLiteral("记录数：")),
                           C(QStringLiteral("rq"), QStringLiteral("发生日期"), C::Text, 140).withFooter(C::FooterCount),
                           C(QStringLiteral("zje"), QStringLiteral("发生金额"), C::Money, 100).withFooter(C::FooterSum),
                           C(QStringLiteral("dqje"), QStringLiteral("当前余额"), C::Money, 100),
                           C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 80),
                           C(QStringLiteral("sm"), QStringLiteral("说明"), C::Text, 200),
                           C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 150),
                           C(QStringLiteral("T_ID"), QStringLiteral("单据号"), C::Text, 130).hidden()});

    SpeedButton1Out = MoneyWidgets::addTool(this, "SpeedButton1", QStringLiteral("出款(F3)"), [this] { WithdrawalClick(); });
    SpeedButton1In = MoneyWidgets::addTool(this, "SpeedButton2", QStringLiteral("入款(F2)"), [this] { DepositClick(); });
    SpeedButton1Zz = MoneyWidgets::addTool(this, "SpeedButton5", QStringLiteral("转账(F4)"), [this] { TransferClick(); });
    SpeedButton10->setText(QStringLiteral("导出(F5)"));
    SpeedButton10->setToolTip(QStringLiteral("快捷键是：F5"));
    SpeedButton12->setText(QStringLiteral("打印(F6)"));
    SpeedButton12->setToolTip(QStringLiteral("快捷键是：F6"));
    SpeedButton3->hide();
    for (TKvGrid *g : {grid(), DBGridEh2}) {
        QMenu *m = popupMenu(g);
        if (QAction *doc = m->findChild<QAction *>(QStringLiteral("N3"))) doc->setVisible(false);
        m->addSeparator();
        menuItem(m, "N21", QStringLiteral("入    款"), this, [this] { DepositClick(); });
        menuItem(m, "N22", QStringLiteral("出    款"), this, [this] { WithdrawalClick(); });
        menuItem(m, "N23", QStringLiteral("转    账"), this, [this] { TransferClick(); });
        if (g == grid()) {
            menuItem(m, "N24", QStringLiteral("查看账户明细"), this, [this] { DetailClick(); });
        } else {
            menuItem(m, "N25", QStringLiteral("修    改"), this, [this] { EditClick(); });
            menuItem(m, "N26", QStringLiteral("删    除"), this, [this] { DeleteClick(); });
        }
    }
    setStatusText(QStringLiteral("  F2-入款 F3-出款 F4-转账 F5-导出 F6-打印 Esc-退出"));
    setActivePage(0);
    BitBtn1Click();
}

QString TF_Money_Yh::printTitle() const
{
    return activePage() == 0 ? QStringLiteral("账户情况汇总表") : QStringLiteral("账户情况明细表");
}

void TF_Money_Yh::Query()
{
    const MoneyJournal::Filter f{dateFrom(), dateTo(), AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString()};
    // one aggregate gives the summary and the statement's footers
    const MoneyJournal::Summary sum = MoneyJournal::readSummary(f);
    QVector<QVector<QVariant>> rows;
    for (const auto &[account, je] : sum.accounts) rows.append({account, QVariant::fromValue(je)});
    grid()->model()->setRows(rows);
    DBGridEh2->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { MoneyJournal::openStatementPage(q, f, after, limit); },
                                  QStringLiteral("kv_key"), 500);
    DBGridEh2->setFooterTotals(sum.totals.count, {{QStringLiteral("zje"), sum.totals.sum}});
}

void TF_Money_Yh::OpenDocument()
{
    if (activePage() == 0) DetailClick();
    else EditClick();
}

void TF_Money_Yh::DetailClick()
{
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0) return;
    const int i = AdvComboBox1->findText(grid()->currentValue(QStringLiteral("Settlement")).toString());
    {
        const QSignalBlocker block(AdvComboBox1);
        AdvComboBox1->setCurrentIndex(i > 0 ? i : 0);
    }
    BitBtn1Click();
    setActivePage(1);
}

void TF_Money_Yh::refillAccounts()
{
    const QString selected = AdvComboBox1->currentText();
    QStringList accounts;
    FormGuard::run(this, [&] {
        accounts = Settlements::Names();
    });
    const QSignalBlocker block(AdvComboBox1);
    AdvComboBox1->clear();
    AdvComboBox1->addItem(QStringLiteral("所有"));
    AdvComboBox1->addItems(accounts);
    const int i = AdvComboBox1->findText(selected);
    AdvComboBox1->setCurrentIndex(i > 0 ? i : 0);
}

void TF_Money_Yh::movementDialog(int kind)
{
    TF_Money_Yh_Crk d(this);
    d.setKind(MoneyJournal::Kind(kind));
    Modal::exec(&d);
    refillAccounts();
    BitBtn1Click();
}

void TF_Money_Yh::DepositClick() { movementDialog(int(MoneyJournal::Kind::Deposit)); }
void TF_Money_Yh::WithdrawalClick() { movementDialog(int(MoneyJournal::Kind::Withdrawal)); }

void TF_Money_Yh::TransferClick()
{
    TF_Money_Yh_Zz d(this);
    if (Modal::exec(&d) == QDialog::Accepted) BitBtn1Click();
}

void TF_Money_Yh::EditClick()
{
    if (!Rights::Check(Rights::Money, 9, this)) return;
    if (DBGridEh2->rowCount() == 0 || DBGridEh2->currentRow() < 0) return;
    auto v = [this](const char *f) { return DBGridEh2->currentValue(QString::fromLatin1(f)); };
    const QString no = v("T_ID").toString();
    const Currency amount = v("zje").value<Currency>();
    if (no.isEmpty() || !(no.startsWith(QLatin1String("ZZ")) || no.startsWith(QLatin1String("CR")))) {
        Msg::information(kOnlyJournal);
        return;
    }
    if (no.startsWith(QLatin1String("ZZ"))) {
        MoneyJournal::Legs legs;
        if (!FormGuard::run(this, [&] {
            legs = MoneyJournal::transferLegs(no);
        })) return;
        TF_Money_Yh_Zz d(this);
        d.setTransfer(no, legs.from, legs.to, amount.abs(), v("Personnel_Name").toString(), v("bz").toString(), v("rq").toString());
        if (Modal::exec(&d) == QDialog::Accepted) BitBtn1Click();
        return;
    }
    TF_Money_Yh_Crk d(this);
    const bool deposit = amount >= Currency();
    d.setKind(deposit ? MoneyJournal::Kind::Deposit : MoneyJournal::Kind::Withdrawal);
    d.setMovement(no, v("Settlement").toString(), deposit ? amount : -amount, v("Personnel_Name").toString(), v("bz").toString(),
                  v("rq").toString());
    Modal::exec(&d);
    refillAccounts();
    BitBtn1Click();
}

void TF_Money_Yh::DeleteClick()
{
    if (!Rights::Check(Rights::Money, 10, this)) return;
    if (DBGridEh2->rowCount() == 0 || DBGridEh2->currentRow() < 0) return;
    const QString no = DBGridEh2->currentValue(QStringLiteral("T_ID")).toString();
    if (no.isEmpty()) {
        Msg::information(kOnlyJournal);
        return;
    }
    if (!Msg::question(QStringLiteral("是否要删除该出入款记录?"))) return;
    MoneyWidgets::attempt([&] {
        MoneyJournal::deleteMovement(no, DBGridEh2->currentValue(QStringLiteral("Settlement")).toString(),
                                     DBGridEh2->currentValue(QStringLiteral("zje")).value<Currency>(), Globals::CurrentUserName,
                                     DateText::currentDateTime());
    });
    BitBtn1Click();
}

void TF_Money_Yh::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2: DepositClick(); e->accept(); return;
        case Qt::Key_F3: WithdrawalClick(); e->accept(); return;
        case Qt::Key_F4: TransferClick(); e->accept(); return;
        case Qt::Key_F5: ExportClick(); e->accept(); return;
        case Qt::Key_F6: PrintClick(); e->accept(); return;
        default: break;
        }
    }
    TKvQueryForm::FormKeyDown(e);
}

KORVEX_REGISTER_FORM(TF_Money_Yh)
