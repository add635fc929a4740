#include "backoffice/documents/p_opentempsp.h"
#include "core/lines/docline.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/admin/sysparams.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/base/msg.h"
#include "core/formkit/formguard.h"
#include "core/formkit/modal.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TF_OpenTempSP::TF_OpenTempSP(const QString &sourceId, const QString &user, QWidget *parent)
    : QDialog(parent), m_source(sourceId), m_user(user)
{
    setObjectName(QStringLiteral("F_OpenTempSP"));
    setWindowTitle(QStringLiteral("选择要打开的商品信息"));
    auto *lay = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("要下边列表中选择要打开的商品，并且可以修改商品的数量"), this);
    auto *gl = new QVBoxLayout(group);
    DBGridEh7 = new QTableWidget(0, ColumnCount, group);
    DBGridEh7->setObjectName(QStringLiteral("DBGridEh7"));
    DBGridEh7->setHorizontalHeaderLabels({QString(), QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                          QStringLiteral("规格"), QStringLiteral("单价"), QStringLiteral("折扣率"),
                                          QStringLiteral("数量"), QStringLiteral("总金额")});
    DBGridEh7->setColumnWidth(Tick, 28);
    DBGridEh7->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh7->setEditTriggers(QAbstractItemView::AllEditTriggers);
    gl->addWidget(DBGridEh7);
    Footer = new QLabel(group);
    Footer->setObjectName(QStringLiteral("Footer"));
    gl->addWidget(Footer);
    lay->addWidget(group);
    auto *buttons = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("全部选中"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("确定(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("取消(Ecs)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    lay->addLayout(buttons);
    resize(760, 420);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_OpenTempSP::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TF_OpenTempSP::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_OpenTempSP::Button2Click);
    connect(DBGridEh7, &QTableWidget::cellChanged, this, &TF_OpenTempSP::cellChanged);
    reload();
}

int TF_OpenTempSP::autoIdOf(int row) const
{
    const QTableWidgetItem *i = DBGridEh7->item(row, Goods);
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

void TF_OpenTempSP::reload(int autoId)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select o.Auto_ID, o.Select_zt, o.P_ID, p.P_Name, o.T_P_Unit, p.P_Type, o.DJ, o.dzl, o.t_sl"
                                   " from T_OpenTempSP o join PartBasic p on p.P_ID = o.P_ID"
                                   " where o.id = :v0 and o.U_Name = :v1 order by o.Auto_ID"),
                 {m_source, m_user});
    m_loading = true;
    DBGridEh7->setRowCount(0);
    const int money = SysParams::moneyDecimals();
    Currency sumQty, sumAmount;
    int row = 0, current = 0;
    for (; !q.Eof(); q.Next(), ++row) {
        DBGridEh7->insertRow(row);
        auto cell = [&](int c, const QString &text, bool editable = false) {
            auto *i = new QTableWidgetItem(text);
            if (!editable) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            DBGridEh7->setItem(row, c, i);
            return i;
        };
        auto *tick = cell(Tick, QString());
        tick->setFlags((tick->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        tick->setCheckState(q.Fields(1).AsInteger() == 1 ? Qt::Checked : Qt::Unchecked);
        const int id = q.Fields(0).AsInteger();
        cell(Goods, q.Fields(2).AsString())->setData(Qt::UserRole, id);
        cell(Name, q.Fields(3).AsString());
        cell(Unit, q.Fields(4).AsString());
        cell(Spec, q.Fields(5).AsString());
        const Currency dj = q.Fields(6).AsCurrency(), dzl = q.Fields(7).AsCurrency(), tsl = q.Fields(8).AsCurrency();
        cell(Price, dj.format(money));
        cell(Rate, dzl.format(3));
        auto *qty = cell(Quantity, tsl.format(3), true);
        qty->setForeground(Qt::red);
        qty->setBackground(QColor(255, 255, 225));
        const Currency amount = DocLines::product3(dj, tsl, dzl);
        cell(Amount, amount.format(money));
        sumQty += tsl;
        sumAmount += amount;
        if (id == autoId) current = row;
    }
    Footer->setText(QStringLiteral("记录数：%1    数量：%2    总金额：%3").arg(row).arg(sumQty.format(3), sumAmount.format(money)));
    if (row > 0) DBGridEh7->setCurrentCell(current, Quantity);
    m_loading = false;
}

void TF_OpenTempSP::cellChanged(int row, int column)
{
    if (m_loading) return;
    if (column != Tick && column != Quantity) return;
    const int id = autoIdOf(row);
    FormGuard::run(this, [&] {
        if (column == Tick) {
            WorkTables::setChosen(id, DBGridEh7->item(row, Tick)->checkState() == Qt::Checked);
        } else {
            const auto v = Currency::parse(DBGridEh7->item(row, Quantity)->text());
            if (v) WorkTables::setTakeQuantity(id, DocLines::enteredQuantity(*v));
        }
    });
    // re-read after the cell's signal has returned
    QMetaObject::invokeMethod(this, [this, id] { reload(id); }, Qt::QueuedConnection);
}

void TF_OpenTempSP::CheckBox1Click()
{
    FormGuard::run(this, [&] { WorkTables::setAllChosen(m_user, CheckBox1->isChecked()); });
    reload(autoIdOf(DBGridEh7->currentRow()));
}

void TF_OpenTempSP::Button1Click() { accept(); }
void TF_OpenTempSP::Button2Click() { reject(); }

bool TF_OpenTempSP::choose(const QString &sourceId, const QString &user, QWidget *parent)
{
    TF_OpenTempSP d(sourceId, user, parent);
    return Modal::exec(&d) == QDialog::Accepted;
}

void TF_OpenTempSP::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        Button1->setFocus();
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
