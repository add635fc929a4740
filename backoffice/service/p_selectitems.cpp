#include "backoffice/service/p_selectitems.h"
#include "core/formkit/formguard.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/service/engine/repairitems.h"
#include "backoffice/service/p_setitemsadd.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/p_settitle.h"
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace WR = WorkTables::Repair;

TF_SelectItems::TF_SelectItems(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SelectItems"));
    setWindowTitle(QStringLiteral("选择维修项目"));
    resize(760, 560);
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("可以输入维修编号、名称或名称简拼查询"));
    top->addWidget(new QLabel(QStringLiteral("维修编号或名称："), this));
    top->addWidget(AdvEdit1, 1);
    const char *names[] = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5"};
    const QString captions[] = {QStringLiteral("查询"), QStringLiteral("选中"), QStringLiteral("新增"), QStringLiteral("保存"),
                                QStringLiteral("退出")};
    QPushButton **buttons[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4, &SpeedButton5};
    for (int i = 0; i < 5; ++i) {
        *buttons[i] = new QPushButton(captions[i], this);
        (*buttons[i])->setObjectName(QString::fromLatin1(names[i]));
        (*buttons[i])->setAutoDefault(false);
        (*buttons[i])->setFocusPolicy(Qt::NoFocus);
        top->addWidget(*buttons[i]);
    }
    v->addLayout(top);
    DBGridEh1 = new TKvGrid(this, QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({KvGridColumn(QStringLiteral("R_ID"), QStringLiteral("维修项目代码"), KvGridColumn::Text, 100),
                           KvGridColumn(QStringLiteral("R_Name"), QStringLiteral("维修项目名称"), KvGridColumn::Text, 160),
                           KvGridColumn(QStringLiteral("R_NameShort"), QStringLiteral("维修简拼"), KvGridColumn::Text, 90),
                           KvGridColumn(QStringLiteral("Man_Haur"), QStringLiteral("标准工时"), KvGridColumn::Quantity, 70).withDecimals(2),
                           KvGridColumn(QStringLiteral("R_Expense"), QStringLiteral("每工时收费"), KvGridColumn::Money, 80),
                           KvGridColumn(QStringLiteral("R_BZ"), QStringLiteral("备注"), KvGridColumn::Text, 150)});
    DBGridEh1->setMinimumVisibleRows(5);
    v->addWidget(DBGridEh1, 3);
    auto *row = new QHBoxLayout;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGridEh2 = new TKvGrid(PageControl1, QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({KvGridColumn(QStringLiteral("P_ID"), QStringLiteral("维修项目代码"), KvGridColumn::Text, 100),
                           KvGridColumn(QStringLiteral("R_Name"), QStringLiteral("维修项目名称"), KvGridColumn::Text, 160),
                           KvGridColumn(QStringLiteral("sl"), QStringLiteral("标准工时"), KvGridColumn::Quantity, 70)
                               .withEditable().withSum().withDecimals(2),
                           KvGridColumn(QStringLiteral("ze"), QStringLiteral("工时费"), KvGridColumn::Money, 80).withEditable().withSum(),
                           KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"), KvGridColumn::Text, 150).withEditable(),
                           KvGridColumn(QStringLiteral("Auto_ID"), QStringLiteral("Auto_ID"), KvGridColumn::Integer, 40).hidden()});
    DBGridEh2->setMinimumVisibleRows(3);
    PageControl1->addTab(DBGridEh2, QStringLiteral("已选择的维修项目"));
    row->addWidget(PageControl1, 1);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *pg = new QGridLayout(Panel1);
    auto money = [this](const char *name) {
        auto *e = new TMoneyEdit(Panel1);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    AdvEdit2 = money("AdvEdit2");
    AdvEdit3 = money("AdvEdit3");
    AdvEdit4 = money("AdvEdit4");
    AdvEdit4->setEnabled(false);
    Button1 = new QPushButton(QStringLiteral("确定"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("取消"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    pg->addWidget(new QLabel(QStringLiteral("标准工时："), Panel1), 0, 0);
    pg->addWidget(AdvEdit2, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("每工时收费："), Panel1), 1, 0);
    pg->addWidget(AdvEdit3, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("工时费："), Panel1), 2, 0);
    pg->addWidget(AdvEdit4, 2, 1);
    pg->addWidget(Button1, 3, 0);
    pg->addWidget(Button2, 3, 1);
    Panel1->hide();
    row->addWidget(Panel1);
    v->addLayout(row, 2);

    connect(SpeedButton1, &QPushButton::clicked, this, &TF_SelectItems::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_SelectItems::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TF_SelectItems::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TF_SelectItems::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &TF_SelectItems::Button1Click);
    connect(Button2, &QPushButton::clicked, this, [this] {
        Panel1->hide();
        AdvEdit1->setFocus();
    });
    connect(AdvEdit2, &QLineEdit::textChanged, this, &TF_SelectItems::updateFee);
    connect(AdvEdit3, &QLineEdit::textChanged, this, &TF_SelectItems::updateFee);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, [this] { AdvEdit3->isEnabled() ? AdvEdit3->setFocus() : Button1Click(); });
    connect(AdvEdit3, &QLineEdit::returnPressed, this, &TF_SelectItems::Button1Click);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, &TF_SelectItems::SpeedButton2Click);
    connect(DBGridEh2->model(), &TKvGridModel::cellEdited, this, &TF_SelectItems::stagedEdited);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (Panel1->isVisible() && now && isAncestorOf(now) && !Panel1->isAncestorOf(now)) Panel1->hide();
    });
    AdvEdit1->installEventFilter(this);
    DBGridEh1->view()->installEventFilter(this);
    auto *m1 = new QMenu(DBGridEh1);
    m1->addAction(QStringLiteral("设置显示列"), this, [this] { GridServices::SeTtitle(DBGridEh1, this); });
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, m1, [m1](const QPoint &) { m1->popup(QCursor::pos()); });
    auto *m2 = new QMenu(DBGridEh2);
    m2->addAction(QStringLiteral("设置显示列"), this, [this] { GridServices::SeTtitle(DBGridEh2, this); });
    m2->addSeparator();
    m2->addAction(QStringLiteral("删除该项目"), this, &TF_SelectItems::N1Click);
    DBGridEh2->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh2->view(), &QWidget::customContextMenuRequested, m2, [m2](const QPoint &) { m2->popup(QCursor::pos()); });
    DBGridEh1->restoreLayout(objectName());
    DBGridEh2->restoreLayout(objectName());
}

void TF_SelectItems::setFeeEditable(bool on)
{
    m_fee = on;
    AdvEdit3->setEnabled(on);
    QList<KvGridColumn> cols = DBGridEh2->model()->columns();
    cols[DBGridEh2->model()->columnOf(QStringLiteral("ze"))].editable = on;
    DBGridEh2->setColumns(cols);
}

void TF_SelectItems::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    reloadStaged();
    AdvEdit1->setFocus();
}

void TF_SelectItems::done(int r)
{
    DBGridEh1->saveLayout(objectName());
    DBGridEh2->saveLayout(objectName());
    QDialog::done(r);
}

void TF_SelectItems::SpeedButton1Click()
{
    const QString text = AdvEdit1->text();
    DBGridEh1->model()->loadPaged([text](TMyADOQuery &q, const QVariant &after, int limit) {
        RepairItems::searchPage(q, text, after, limit);
    }, QStringLiteral("R_ID"));
    if (DBGridEh1->rowCount() > 0) DBGridEh1->setCurrentRow(DBGridEh1->sourceRow(0));
}

void TF_SelectItems::reloadStaged(int autoId)
{
    TMyADOQuery q;
    RepairItems::openStaged(q, SheetId);
    DBGridEh2->model()->load(q);
    if (autoId) DBGridEh2->locate(QStringLiteral("Auto_ID"), autoId);
}

void TF_SelectItems::SpeedButton2Click()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0) return;
    m_item = DBGridEh1->model()->value(row, QStringLiteral("R_ID")).toString();
    AdvEdit2->setValue(DBGridEh1->model()->value(row, QStringLiteral("Man_Haur")).value<Currency>());
    AdvEdit3->setValue(DBGridEh1->model()->value(row, QStringLiteral("R_Expense")).value<Currency>());
    updateFee();
    Panel1->show();
    AdvEdit2->setFocus();
    AdvEdit2->selectAll();
}

void TF_SelectItems::updateFee()
{
    AdvEdit4->setValue((AdvEdit2->value() * AdvEdit3->value()).rounded(2));
}

void TF_SelectItems::Button1Click()
{
    if (m_item.isEmpty()) return;
    int id = 0;
    if (!FormGuard::run(this, [&] {
        id = WR::stageItem(SheetId, Globals::CurrentUserName, m_item, AdvEdit3->value(), AdvEdit2->value(),
                           (AdvEdit2->value() * AdvEdit3->value()).rounded(2));
    })) return;
    reloadStaged(id);
    Panel1->hide();
    AdvEdit1->setFocus();
}

void TF_SelectItems::stagedEdited(int row, int column)
{
    const QString field = DBGridEh2->model()->column(column).field;
    const int id = DBGridEh2->model()->value(row, QStringLiteral("Auto_ID")).toInt();
    const QVariant v = DBGridEh2->model()->value(row, column);
    FormGuard::run(this, [&] {
        if (field == u"sl") WR::setStagedHours(id, v.value<Currency>());
        else if (field == u"ze" && m_fee) WR::setStagedFee(id, v.value<Currency>());
        else if (field == u"bz") WR::setStagedNote(id, v.toString());
    });
    QMetaObject::invokeMethod(this, [this, id] { reloadStaged(id); }, Qt::QueuedConnection);
}

void TF_SelectItems::N1Click()
{
    const int row = DBGridEh2->currentRow();
    if (row < 0) return;
    if (!Msg::question(QStringLiteral("是否要删除该维修项目?"))) return;
    WorkTables::deleteStaged(DBGridEh2->model()->value(row, QStringLiteral("Auto_ID")).toInt());
    reloadStaged();
}

void TF_SelectItems::SpeedButton3Click()
{
    if (!Rights::Check(Rights::Setup, 8, this)) return;
    TF_SetItemsAdd d(this);
    QString last;
    connect(&d, &TF_SetItemsAdd::itemAdded, this, [&last](const QString &code) { last = code; });
    Modal::exec(&d);
    if (last.isEmpty()) return;
    SpeedButton1Click();
    DBGridEh1->model()->fetchAll();
    DBGridEh1->locate(QStringLiteral("R_ID"), last);
}

void TF_SelectItems::SpeedButton4Click()
{
    if (WorkTables::stagedCount(SheetId) == 0) {
        Msg::information(QStringLiteral("还没有选择维修项目，请先选择维修项目再保存！"));
        PageControl1->setCurrentIndex(0);
        AdvEdit1->setFocus();
        return;
    }
    if (!FormGuard::run(this, [&] {
        WR::savePicker(SheetId);
    }, {.errorCaption = QStringLiteral("保存失败"), .errorIcon = Msg::Icon::Information})) return;
    accept();
}

bool TF_SelectItems::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (o == AdvEdit1) {
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: SpeedButton1Click(); return true;
            case Qt::Key_Space: SpeedButton2Click(); return true;
            case Qt::Key_Up:
            case Qt::Key_Down: {
                const int n = DBGridEh1->rowCount();
                if (n == 0) return true;
                int shown = DBGridEh1->view()->currentIndex().row();
                shown = std::clamp(shown + (k->key() == Qt::Key_Down ? 1 : -1), 0, n - 1);
                DBGridEh1->setCurrentRow(DBGridEh1->sourceRow(shown));
                return true;
            }
            default: break;
            }
        } else if (o == DBGridEh1->view() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            SpeedButton2Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TF_SelectItems::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        switch (e->key()) {
        case Qt::Key_F8: SpeedButton2Click(); return;
        case Qt::Key_F5: SpeedButton4Click(); return;
        case Qt::Key_Escape: reject(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}
