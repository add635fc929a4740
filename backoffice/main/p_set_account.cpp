#include "backoffice/main/p_set_account.h"
#include "core/formkit/formguard.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/forms/p_accountaddsql.h"
#include "core/startup/accountsets.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Set_Account)

TF_Set_Account::TF_Set_Account(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Set_Account"));
    setWindowTitle(QStringLiteral("账套管理"));
    resize(720, 420);
    auto *v = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    auto tool = [&](const char *name, const char *caption) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setFocusPolicy(Qt::NoFocus);
        tools->addWidget(b);
        return b;
    };
    SpeedButton5 = tool("SpeedButton5", "添加(F2)");
    SpeedButton7 = tool("SpeedButton7", "修改(F3)");
    SpeedButton8 = tool("SpeedButton8", "删除(F4)");
    SpeedButton1 = tool("SpeedButton1", "退出(Esc)");
    tools->addStretch();
    v->addLayout(tools);
    DBGridEh1 = new QTableWidget(0, 5, this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setHorizontalHeaderLabels({QStringLiteral("账套名称"), QStringLiteral("数据库名称"), QStringLiteral("添加日期"),
                                          QStringLiteral("默认账套"), QStringLiteral("账套备注")});
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(DBGridEh1, 1);
    connect(SpeedButton5, &QToolButton::clicked, this, &TF_Set_Account::SpeedButton5Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TF_Set_Account::SpeedButton7Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TF_Set_Account::SpeedButton8Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &QTableWidget::cellDoubleClicked, this, &TF_Set_Account::SpeedButton7Click);
    Reload(Globals::DatabaseName);
}

void TF_Set_Account::Reload(const QString &dbName)
{
    if (!FormGuard::run(this, [&] { m_rows = DM()->AccountSets(); })) m_rows.clear();
    DBGridEh1->setRowCount(int(m_rows.size()));
    int current = int(m_rows.size()) - 1;
    for (int r = 0; r < m_rows.size(); ++r) {
        const AccountSetRow &a = m_rows[r];
        const QStringList cells{a.DB_Name, a.S_Name, a.rq, a.DB_ZT == 1 ? QStringLiteral("是") : QStringLiteral("否"), a.DB_Bz};
        for (int c = 0; c < cells.size(); ++c) DBGridEh1->setItem(r, c, new QTableWidgetItem(cells[c]));
        if (!dbName.isEmpty() && a.S_Name == dbName) current = r;
    }
    if (current >= 0) DBGridEh1->setCurrentCell(current, 0);
    DBGridEh1->setFocus();
}

QString TF_Set_Account::currentDbName() const
{
    const int r = DBGridEh1->currentRow();
    return r >= 0 && r < m_rows.size() ? m_rows[r].S_Name : QString();
}

void TF_Set_Account::SpeedButton5Click()
{
    TF_AccountAddSQL dlg(this);
    dlg.Tag = 1;
    if (Modal::exec(&dlg) == QDialog::Accepted) Reload();
}

void TF_Set_Account::SpeedButton7Click()
{
    const int r = DBGridEh1->currentRow();
    if (r < 0 || r >= m_rows.size()) return;
    TF_Set_Account_M dlg(m_rows[r], this);
    if (Modal::exec(&dlg) == QDialog::Accepted) Reload(m_rows[r].S_Name);
}

void TF_Set_Account::SpeedButton8Click()
{
    const QString db = currentDbName();
    if (db.isEmpty()) return;
    if (m_rows.size() == 1) {
        Msg::information(QStringLiteral("剩余最后一部账套，不能被删除！"));
        return;
    }
    if (!Msg::question(QStringLiteral("确认要删除该账套吗?"))) return;
    if (db == Globals::DatabaseName) {
        // the set this program works in is never dropped
        Msg::information(QStringLiteral("删除账套失败：") + QStringLiteral("该账套正在使用中，请先更换到其它账套。"));
        return;
    }
    try {
        AccountSets::Drop(db);
    } catch (const DbError &e) {
        Msg::information(QStringLiteral("删除账套失败：") + e.message());
    }
    Reload();
}

void TF_Set_Account::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: SpeedButton5Click(); return;
    case Qt::Key_F3: SpeedButton7Click(); return;
    case Qt::Key_F4: SpeedButton8Click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: SpeedButton7Click(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}

TF_Set_Account_M::TF_Set_Account_M(const AccountSetRow &row, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Set_Account_M"));
    setWindowTitle(QStringLiteral("修改账套信息"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    Label2 = new QLabel(row.S_Name, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = new QLabel(row.rq, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    AdvEdit1 = new QLineEdit(row.DB_Name, this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit2 = new QLineEdit(row.DB_Bz, this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    CheckBox8 = new QCheckBox(QStringLiteral("默认账套"), this);
    CheckBox8->setObjectName(QStringLiteral("CheckBox8"));
    CheckBox8->setChecked(row.DB_ZT == 1);
    f->addRow(QStringLiteral("数据库名称："), Label2);
    f->addRow(QStringLiteral("添加日期："), Label4);
    f->addRow(QStringLiteral("账套名称："), AdvEdit1);
    f->addRow(QStringLiteral("账套备注："), AdvEdit2);
    f->addRow(QString(), CheckBox8);
    v->addLayout(f);
    auto *h = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("保存"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &TF_Set_Account_M::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    EnterMovesOn::install(this)->setAction(AdvEdit2, [this] { Button1Click(); });
}

void TF_Set_Account_M::Button1Click()
{
    if (AdvEdit1->text().trimmed().isEmpty()) {
        Msg::information(QStringLiteral("账套名称不能为空！"));
        AdvEdit1->setFocus();
        return;
    }
    if (!FormGuard::run(this, [&] {
        AccountSets::Update(Label2->text(), AdvEdit1->text(), AdvEdit2->text(), CheckBox8->isChecked());
    })) return;
    accept();
}
