#include "backoffice/service/p_wx_quotationscx.h"
#include "core/formkit/formguard.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/service/engine/quotation.h"
#include "backoffice/service/engine/repairorder.h"
#include "backoffice/service/p_wx_wxd.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include "core/reportui/documentprinter.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

KORVEX_REGISTER_FORM(TF_wx_QuotationsCX)

namespace {
using C = KvGridColumn;
}

TF_wx_QuotationsCX::TF_wx_QuotationsCX(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_wx_QuotationsCX"));
    setCaption(QStringLiteral("估价单查询"));
    AdvComboBox1 = new QComboBox;
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->setEditable(true);
    AdvComboBox1->addItems(Quotation::repairCustomers());
    AdvComboBox1->setCurrentIndex(-1);
    AdvComboBox1->setCurrentText(QString());
    AdvComboBox1->setToolTip(QStringLiteral("可以输入客户编号、名称、车牌号码进行查询"));
    AdvComboBox1->setMinimumContentsLength(10);
    addFilter(QStringLiteral("客户名称："), AdvComboBox1, false);
    connect(AdvComboBox1->lineEdit(), &QLineEdit::returnPressed, this, &TF_wx_QuotationsCX::BitBtn1Click);
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有员工"), RepairOrder::choices().handlers);
    addFilter(QStringLiteral("经办人："), AdvComboBox2);

    grid()->setColumns({C(QStringLiteral("ID"), QStringLiteral("单据号"), C::Text, 150).withFooter(C::FooterText, QStringLiteral("记录数：")),
                        C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140).withFooter(C::FooterCount),
                        C(QStringLiteral("C_Name"), QStringLiteral("客户名称"), C::Text, 110),
                        C(QStringLiteral("CarNO"), QStringLiteral("车牌号码"), C::Text, 90),
                        C(QStringLiteral("C_Type"), QStringLiteral("车型"), C::Text, 90),
                        C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 70),
                        C(QStringLiteral("PJ_je"), QStringLiteral("配件估价"), C::Money, 80).withFooter(C::FooterSum),
                        C(QStringLiteral("WX_je"), QStringLiteral("维修估价"), C::Money, 80).withFooter(C::FooterSum),
                        C(QStringLiteral("Other_je"), QStringLiteral("其它费用"), C::Money, 80).withFooter(C::FooterSum),
                        C(QStringLiteral("zje"), QStringLiteral("费用合计"), C::Money, 90).withFooter(C::FooterSum),
                        C(QStringLiteral("C_ID"), QStringLiteral("客户编号"), C::Text, 80).hidden(),
                        C(QStringLiteral("C_Linkman"), QStringLiteral("联系人"), C::Text, 80).hidden(),
                        C(QStringLiteral("C_Tel"), QStringLiteral("联系电话"), C::Text, 90).hidden(),
                        C(QStringLiteral("Fault"), QStringLiteral("故障问题"), C::Text, 120).hidden(),
                        C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 120).hidden()});

    // the three deletes, under "删除单据" and in the grid menu
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    PopupMenu3->addAction(QStringLiteral("删除当前选中的估价单"), this, &TF_wx_QuotationsCX::DeleteCurrent)->setObjectName(QStringLiteral("N11"));
    PopupMenu3->addAction(QStringLiteral("删除当前查询到的估价单"), this, &TF_wx_QuotationsCX::DeleteListed)->setObjectName(QStringLiteral("N12"));
    PopupMenu3->addAction(QStringLiteral("删除所有的估价单"), this, &TF_wx_QuotationsCX::DeleteAll)->setObjectName(QStringLiteral("N13"));
    SpeedButton5 = new QToolButton(SpeedButton4->parentWidget());
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setText(QStringLiteral("删除单据"));
    SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    SpeedButton5->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton5->setAutoRaise(true);
    SpeedButton5->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton5, &QToolButton::clicked, this,
            [this] { PopupMenu3->popup(SpeedButton5->mapToGlobal(QPoint(0, SpeedButton5->height()))); });
    if (auto *row = qobject_cast<QHBoxLayout *>(SpeedButton4->parentWidget()->layout()))
        row->insertWidget(row->indexOf(SpeedButton4), SpeedButton5);
    QMenu *menu = popupMenu();
    menu->addSeparator();
    menu->addAction(QStringLiteral("生成维修单"), this, &TF_wx_QuotationsCX::MakeRepairOrder)->setObjectName(QStringLiteral("N9"));
    menu->addSeparator();
    QMenu *deletes = menu->addMenu(QStringLiteral("删除估价单"));
    deletes->setObjectName(QStringLiteral("N10"));
    for (QAction *a : PopupMenu3->actions()) deletes->addAction(a);
    setStatusText(QStringLiteral("  Esc-退出"));
    setMinimumSize(1000, 560);
    BitBtn1Click();
}

void TF_wx_QuotationsCX::Query()
{
    Quotation::Filter f;
    f.from = dateFromText();
    f.to = dateToText();
    f.customer = AdvComboBox1->currentText();
    if (AdvComboBox2->currentIndex() > 0) f.handler = AdvComboBox2->currentText();
    // a page at a time, the footers over the whole list from one aggregate
    grid()->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { Quotation::openPage(q, f, after, limit); },
                               QStringLiteral("kv_key"));
    const Quotation::Totals t = Quotation::totals(f);
    grid()->setFooterTotals(t.count, t.sums);
}

void TF_wx_QuotationsCX::OpenDocument()
{
    DocumentPrinter(this).PrintGJD(grid()->currentValue(QStringLiteral("id")).toString());
}

void TF_wx_QuotationsCX::MakeRepairOrder()
{
    if (grid()->currentRow() < 0) return;
    if (!Msg::question(QStringLiteral("确认要生成维修单吗?"))) return;
    const QString id = grid()->currentValue(QStringLiteral("id")).toString();
    TF_wx_wxd order(this);
    {
        WaitCursor wait;
        TF_wx_wxd::QuotationHead h;
        h.customerId = grid()->currentValue(QStringLiteral("C_ID")).toString();
        h.customerName = grid()->currentValue(QStringLiteral("C_Name")).toString();
        h.linkman = grid()->currentValue(QStringLiteral("C_Linkman")).toString();
        h.tel = grid()->currentValue(QStringLiteral("C_Tel")).toString();
        h.carType = grid()->currentValue(QStringLiteral("C_Type")).toString();
        h.carNo = grid()->currentValue(QStringLiteral("CarNO")).toString();
        h.memo = grid()->currentValue(QStringLiteral("bz")).toString();
        h.handler = grid()->currentValue(QStringLiteral("Personnel_Name")).toString();
        order.TakeQuotation(h);
        if (!FormGuard::run(this, [&] {
            WorkTables::Repair::takeOverQuotation(order.number(), order.number(), id, Globals::CurrentUserName);
        })) return;
        order.LoadLines();
    }
    Modal::exec(&order);
    BitBtn1Click();
}

void TF_wx_QuotationsCX::DeleteCurrent()
{
    if (grid()->currentRow() < 0) return;
    if (!Msg::question(QStringLiteral("是否要删除当前选中的估价单?"))) return;
    FormGuard::run(this, [&] {
        Quotation::deleteOne(grid()->currentValue(QStringLiteral("id")).toString());
    });
    BitBtn1Click();
}

void TF_wx_QuotationsCX::DeleteListed()
{
    // the whole list, not only the pages read so far
    grid()->model()->fetchAll();
    const int n = grid()->rowCount();
    if (n == 0) return;
    if (!Msg::question(QStringLiteral("是否要删除当前查询到的%1条估价单?").arg(n))) return;
    QStringList ids;
    for (int r = 0; r < n; ++r) ids << grid()->model()->value(grid()->sourceRow(r), QStringLiteral("id")).toString();
    // those deleted before a failure stay deleted
    FormGuard::run(this, [&] { Quotation::deleteEach(ids); });
    BitBtn1Click();
}

void TF_wx_QuotationsCX::DeleteAll()
{
    if (!Msg::question(QStringLiteral("是否要删除所有的估价单?"))) return;
    FormGuard::run(this, [&] {
        Quotation::deleteAll();
    });
    BitBtn1Click();
}

void TF_wx_QuotationsCX::FormKeyDown(QKeyEvent *e)
{
    // Esc is the only key of this list
    if (e->key() == Qt::Key_Escape) TKvQueryForm::FormKeyDown(e);
}
