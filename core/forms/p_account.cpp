#include "core/forms/p_account.h"
#include "core/admin/login.h"
#include "core/startup/accountsets.h"
#include "core/db/dberror.h"
#include "core/base/msg.h"
#include "core/admin/rights.h"
#include "core/formkit/modal.h"
#include "core/forms/p_accountaddsql.h"
#include "core/formkit/p_popedom.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>

namespace {
std::function<void()> g_exit;
void endProgram()
{
    if (g_exit) g_exit();
    else std::exit(0);
}
}

void TF_Account::setExitHandler(std::function<void()> handler) { g_exit = std::move(handler); }

TF_Account::TF_Account(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Account"));
    setWindowTitle(QStringLiteral("选择账套"));
    auto *v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("请在账套列表中用光标选择您要管理的账套，如果您没有选择，\n"
                                       "系统默认为选择第一套。在此窗口中，您可创建新的账套或删除\n"
                                       "不再需要的账套。"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(Label1);
    AdvStringGrid1 = new QTableWidget(0, 3, this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setHorizontalHeaderLabels({QStringLiteral("账套名称"), QStringLiteral("数据库名称"), QStringLiteral("账套说明")});
    AdvStringGrid1->setColumnWidth(0, 100);
    AdvStringGrid1->setColumnWidth(1, 70);
    AdvStringGrid1->setColumnWidth(2, 359);
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->verticalHeader()->hide();
    v->addWidget(AdvStringGrid1, 1);
    auto *h = new QHBoxLayout;
    Button3 = new QPushButton(QStringLiteral("新增"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("删除"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button1 = new QPushButton(QStringLiteral("确定(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (auto *b : {Button1, Button2, Button3, Button4}) b->setAutoDefault(false);
    h->addWidget(Button3);
    h->addWidget(Button4);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    resize(560, 320);
    connect(Button1, &QPushButton::clicked, this, &TF_Account::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_Account::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_Account::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TF_Account::Button4Click);
    connect(AdvStringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { Button1Click(); });
}

void TF_Account::setRows(const QList<AccountSetRow> &rows)
{
    AdvStringGrid1->setRowCount(0);
    for (const auto &r : rows) appendRow(r.DB_Name, r.S_Name, r.DB_Bz);
    if (!rows.isEmpty()) AdvStringGrid1->selectRow(0);
}

void TF_Account::appendRow(const QString &name, const QString &dbName, const QString &remark)
{
    const int r = AdvStringGrid1->rowCount();
    AdvStringGrid1->insertRow(r);
    AdvStringGrid1->setItem(r, 0, new QTableWidgetItem(name));
    AdvStringGrid1->setItem(r, 1, new QTableWidgetItem(dbName));
    AdvStringGrid1->setItem(r, 2, new QTableWidgetItem(remark));
}

int TF_Account::rowCount() const { return AdvStringGrid1->rowCount(); }

static QString cellText(const QTableWidget *g, int col)
{
    int r = g->currentRow();
    if (r < 0 && g->rowCount() > 0) r = 0; // nothing chosen: the first set
    if (r < 0) return {};
    const QTableWidgetItem *it = g->item(r, col);
    return it ? it->text() : QString();
}

QString TF_Account::selectedDbName() const { return cellText(AdvStringGrid1, 1); }
QString TF_Account::selectedSetName() const { return cellText(AdvStringGrid1, 0); }

void TF_Account::Button1Click()
{
    if (rowCount() == 0) {
        Msg::information(QStringLiteral("没有可供选择的账套！"));
        return;
    }
    accept();
}

void TF_Account::Button2Click() { reject(); }

void TF_Account::Button3Click()
{
    // In the running program creating a set is account-set administration.
    if (Tag == 1 && !Rights::Check(Rights::Other, 13, this)) return;
    TF_AccountAddSQL wizard(this);
    wizard.Tag = 0;
    if (Modal::exec(&wizard) == QDialog::Accepted) {
        appendRow(wizard.createdName(), wizard.createdDbName(), wizard.createdRemark());
        AdvStringGrid1->selectRow(rowCount() - 1);
    }
}

void TF_Account::Button4Click()
{
    if (rowCount() == 0) {
        Msg::information(QStringLiteral("没有账套可以删除！"));
        return;
    }
    if (rowCount() == 1) {
        Msg::information(QStringLiteral("剩余最后一部账套，不能被删除！"));
        return;
    }
    int row = AdvStringGrid1->currentRow();
    if (row < 0) row = 0;
    const QString db = AdvStringGrid1->item(row, 1)->text();
    const QString name = AdvStringGrid1->item(row, 0)->text();
    if (Tag == 1) {
        if (!Rights::Check(Rights::Other, 13, this)) return;
    } else {
        // Nobody has logged in yet: the set's own administrator must confirm.
        TF_AccountPass pass(name, this);
        if (Modal::exec(&pass) != QDialog::Accepted) return;
        bool ok = false;
        try {
            ok = Login::CheckAdminPassword(db, pass.AdvEdit1->text());
        } catch (const DbError &e) {
            Msg::information(QStringLiteral("无法验证该账套的管理员密码：") + e.message());
            return;
        }
        if (!ok) {
            Msg::information(QStringLiteral("admin密码不正确，不能删除该账套！"));
            return;
        }
    }
    if (!Msg::question(QStringLiteral("确认要删除该账套吗?"))) return;
    try {
        AccountSets::Drop(db);
    } catch (const DbError &e) {
        Msg::information(QStringLiteral("删除账套失败：") + e.message());
        endProgram();
        return;
    }
    AdvStringGrid1->removeRow(row);
}

void TF_Account::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 || ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && AdvStringGrid1->hasFocus())) {
        Button1Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Button2Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TF_Account::Choose(const QList<AccountSetRow> &rows, int tag, QString *dbName, QString *setName, QWidget *parent)
{
    TF_Account dlg(parent);
    dlg.Tag = tag;
    dlg.setRows(rows);
    if (Modal::exec(&dlg) != QDialog::Accepted || dlg.rowCount() == 0) return false;
    *dbName = dlg.selectedDbName();
    *setName = dlg.selectedSetName();
    return true;
}

TF_AccountPass::TF_AccountPass(const QString &setName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_AccountPass"));
    setWindowTitle(QStringLiteral("删除账套"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("请输入账套“%1”的admin密码：").arg(setName), this));
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setEchoMode(QLineEdit::Password);
    v->addWidget(AdvEdit1);
    auto *h = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}
