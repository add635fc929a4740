#include "backoffice/service/p_money_out.h"
#include "core/formkit/formguard.h"
#include "backoffice/service/engine/moneyrecords.h"
#include "backoffice/service/moneywidgets.h"
#include "backoffice/service/p_money_outadd.h"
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
#include "core/formkit/waitcursor.h"
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QShortcut>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

using MoneyWidgets::menuItem;

TMoneyRecordList::TMoneyRecordList(int zt, QWidget *parent) : TKvQueryForm(parent), m_zt(zt)
{
    const MoneyRecords::Side &s = MoneyRecords::side(zt);
    setObjectName(QString::fromLatin1(s.listName));
    setCaption(QString::fromUtf8(s.listCaption));
    QStringList items;
    FormGuard::run(this, [&] {
        items = MoneyRecords::itemNames(zt);
    });
    AdvComboBox1 = choiceList("AdvComboBox1", QStringLiteral("所有"), items);
    addFilter(QString::fromUtf8(s.itemLabel), AdvComboBox1);

    using C = KvGridColumn;
    addResultPage(QString::fromUtf8(s.summaryPage));
    grid()->setColumns({C(QStringLiteral("mc"), QString::fromUtf8(s.itemTitle), C::Text, 220),
                        C(QStringLiteral("zje"), QStringLiteral("发生金额"), C::Money, 120).withFooter(C::FooterSum)});
    DBGridEh2 = addResultPage(QString::fromUtf8(s.detailPage), QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({C(QStringLiteral("mc"), QString::fromUtf8(s.itemTitle), C::Text, 140).withFooter(C::FooterText, QStringLiteral("记录数：")),
                           C(QStringLiteral("rq"), QStringLiteral("日期"), C::Text, 140).withFooter(C::FooterCount),
                           C(QStringLiteral("je"), QString::fromUtf8(s.amountTitle), C::Money, 100).withFooter(C::FooterSum),
                           C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 90),
                           C(QStringLiteral("Settlement"), QString::fromUtf8(s.accountTitle), C::Text, 100),
                           C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 180),
                           C(QStringLiteral("id"), QStringLiteral("id"), C::Integer, 40).hidden()});

    // tool row: 添加 first; 导出 F3, 打印 F4; no document to view
    SpeedButton2 = MoneyWidgets::addTool(this, "SpeedButton2", QString::fromUtf8(s.addCommand) + QStringLiteral("(F2)"), [this] { AddClick(); });
    SpeedButton10->setText(QStringLiteral("导出(F3)"));
    SpeedButton10->setToolTip(QStringLiteral("快捷键是：F3"));
    SpeedButton12->setText(QStringLiteral("打印(F4)"));
    SpeedButton12->setToolTip(QStringLiteral("快捷键是：F4"));
    SpeedButton3->hide();
    for (TKvGrid *g : {grid(), DBGridEh2}) {
        QMenu *m = popupMenu(g);
        if (QAction *doc = m->findChild<QAction *>(QStringLiteral("N3"))) doc->setVisible(false);
        m->addSeparator();
        if (g == grid()) menuItem(m, "N10", QStringLiteral("查看明细"), this, [this] { DetailClick(); });
        menuItem(m, "N11", QString::fromUtf8(s.addCommand), this, [this] { AddClick(); });
        if (g == DBGridEh2) {
            menuItem(m, "N12", QString::fromUtf8(s.editCommand), this, [this] { EditClick(); });
            menuItem(m, "N13", QString::fromUtf8(s.deleteCommand), this, [this] { DeleteClick(); });
            // Delete on the detail list deletes its current entry, as the menu item does
            auto *del = new QShortcut(QKeySequence::Delete, g->view(), this, [this] { DeleteClick(); });
            del->setContext(Qt::WidgetShortcut);
        }
    }
    setStatusText(QString::fromUtf8(s.statusText));
    setActivePage(0);
    BitBtn1Click();
}

QString TMoneyRecordList::printTitle() const
{
    const MoneyRecords::Side &s = MoneyRecords::side(m_zt);
    return QString::fromUtf8(activePage() == 0 ? s.summaryPrint : s.detailPrint);
}

void TMoneyRecordList::Query()
{
    MoneyRecords::ListFilter f{dateFrom(), dateTo(), AdvComboBox1->currentIndex() > 0 ? AdvComboBox1->currentText() : QString()};
    TMyADOQuery a, b;
    MoneyRecords::openSummary(a, m_zt, f);
    grid()->model()->load(a);
    MoneyRecords::openDetail(b, m_zt, f);
    DBGridEh2->model()->load(b);
}

void TMoneyRecordList::OpenDocument()
{
    if (activePage() == 0) DetailClick();
    else EditClick();
}

void TMoneyRecordList::DetailClick()
{
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0) return;
    const int i = AdvComboBox1->findText(grid()->currentValue(QStringLiteral("mc")).toString());
    {
        const QSignalBlocker block(AdvComboBox1);
        AdvComboBox1->setCurrentIndex(i > 0 ? i : 0);
    }
    BitBtn1Click();
    setActivePage(1);
}

void TMoneyRecordList::refillItems()
{
    const QString selected = AdvComboBox1->currentText();
    QStringList items;
    FormGuard::run(this, [&] {
        items = MoneyRecords::itemNames(m_zt);
    });
    const QSignalBlocker block(AdvComboBox1);
    AdvComboBox1->clear();
    AdvComboBox1->addItem(QStringLiteral("所有"));
    AdvComboBox1->addItems(items);
    const int i = AdvComboBox1->findText(selected);
    AdvComboBox1->setCurrentIndex(i > 0 ? i : 0);
}

std::unique_ptr<TMoneyRecordDialog> TMoneyRecordList::entryDialog()
{
    if (m_zt == 1) return std::make_unique<TF_Money_InAdd>(this);
    return std::make_unique<TF_Money_OutAdd>(this);
}

void TMoneyRecordList::AddClick()
{
    const auto d = entryDialog();
    if (Modal::exec(d.get()) != QDialog::Accepted) return;
    refillItems();
    BitBtn1Click();
}

void TMoneyRecordList::EditClick()
{
    if (!Rights::Check(Rights::Money, MoneyRecords::side(m_zt).rightEdit, this)) return;
    if (DBGridEh2->rowCount() == 0 || DBGridEh2->currentRow() < 0) return;
    const auto d = entryDialog();
    auto v = [this](const char *f) { return DBGridEh2->currentValue(QString::fromLatin1(f)); };
    d->setRecord(v("id").toInt(), v("mc").toString(), v("je").value<Currency>().toSqlText(), v("Personnel_Name").toString(),
                v("Settlement").toString(), v("bz").toString(), v("rq").toString());
    if (Modal::exec(d.get()) != QDialog::Accepted) return;
    refillItems();
    BitBtn1Click();
}

void TMoneyRecordList::DeleteClick()
{
    const MoneyRecords::Side &s = MoneyRecords::side(m_zt);
    if (!Rights::Check(Rights::Money, s.rightDelete, this)) return;
    if (DBGridEh2->rowCount() == 0 || DBGridEh2->currentRow() < 0) return;
    if (!Msg::question(QString::fromUtf8(s.deleteQuestion))) return;
    MoneyWidgets::attempt([&] {
        MoneyRecords::deleteRecord(m_zt, DBGridEh2->currentValue(QStringLiteral("id")).toInt(),
                                   DBGridEh2->currentValue(QStringLiteral("mc")).toString(),
                                   DBGridEh2->currentValue(QStringLiteral("je")).value<Currency>(), Globals::CurrentUserName,
                                   DateText::currentDateTime());
    });
    BitBtn1Click();
}

void TMoneyRecordList::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2: AddClick(); e->accept(); return;
        case Qt::Key_F3: ExportClick(); e->accept(); return;
        case Qt::Key_F4: PrintClick(); e->accept(); return;
        default: break;
        }
    }
    TKvQueryForm::FormKeyDown(e);
}

KORVEX_REGISTER_FORM(TF_Money_Out)
KORVEX_REGISTER_FORM(TF_Money_In)
