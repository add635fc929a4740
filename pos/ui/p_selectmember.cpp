#include "pos/ui/p_selectmember.h"
#include "core/platform/cardreading.h"
#include "pos/engine/possql.h"
#include "pos/ui/formpos.h"
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Pos {
TF_SelectMember::TF_SelectMember(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SelectMember"));
    setWindowTitle(QStringLiteral("选择会员"));
    resize(760, 420);
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("会员编号或姓名："), this));
    Edit1 = new QLineEdit(this);
    Edit1->setToolTip(QStringLiteral("可以输入会员编号、姓名、姓名简码进行查询"));
    h->addWidget(Edit1, 1);
    h->addWidget(new QLabel(QStringLiteral("会员类型："), this));
    ComboBox1 = new QComboBox(this);
    h->addWidget(ComboBox1);
    Button1 = new QPushButton(QStringLiteral("查询"), this);
    Button2 = new QPushButton(QStringLiteral("选中"), this);
    Button3 = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton *b : {Button1, Button2, Button3}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    DBGridEh1 = new QTableWidget(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->installEventFilter(this);
    v->addWidget(DBGridEh1, 1);
    connect(Button1, &QPushButton::clicked, this, &TF_SelectMember::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_SelectMember::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_SelectMember::Button1Click);
    connect(DBGridEh1, &QTableWidget::cellDoubleClicked, this, &TF_SelectMember::Button2Click);
    LoadFormPos(this);
    ComboBox1->addItem(QStringLiteral("所有类型"));
    QSqlQuery t = PosSql::run(QStringLiteral("select M_T_Name from Member_Type order by id"));
    while (t.next()) ComboBox1->addItem(t.value(0).toString());
    ComboBox1->setCurrentIndex(0);
    Button1Click();
}

QString TF_SelectMember::chosenId() const
{
    const int row = DBGridEh1->currentRow();
    return row >= 0 && DBGridEh1->item(row, 0) ? DBGridEh1->item(row, 0)->text() : QString();
}

void TF_SelectMember::Button1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString sql = QStringLiteral(
        "select M_ID, M_Name, M_Type, M_Integral, M_Money, M_Consume, M_State, Add_RQ, M_Sex, M_Birthday, End_Data, M_Tel,"
        " M_Credentials, M_Address from Member where coalesce(M_State, 0) = 0");
    QVariantList values;
    const QString text = Edit1->text().trimmed();
    if (!text.isEmpty()) {
        sql += QStringLiteral(" and (upper(M_ID) like :v0 escape '\\' or upper(M_Name) like :v0 escape '\\'"
                              " or upper(M_NameShort) like :v0 escape '\\' or M_Tel like :v0 escape '\\')");
        values << PosSql::containsPattern(text);
    }
    if (ComboBox1->currentIndex() > 0) {
        sql += QStringLiteral(" and M_Type = :v%1").arg(values.size());
        values << ComboBox1->currentText();
    }
    sql += QStringLiteral(" order by M_ID");
    const QStringList headers{QStringLiteral("会员编号"), QStringLiteral("会员姓名"), QStringLiteral("会员类型"), QStringLiteral("会员积分"),
                              QStringLiteral("卡内金额"), QStringLiteral("累计消费"), QStringLiteral("会员状态"), QStringLiteral("加入日期"),
                              QStringLiteral("性别"), QStringLiteral("会员生日"), QStringLiteral("到期日期"), QStringLiteral("联系电话"),
                              QStringLiteral("证件号码"), QStringLiteral("联系地址")};
    DBGridEh1->clear();
    DBGridEh1->setColumnCount(int(headers.size()));
    DBGridEh1->setHorizontalHeaderLabels(headers);
    DBGridEh1->setRowCount(0);
    try {
        QSqlQuery q = PosSql::run(sql, values);
        while (q.next()) {
            const int r = DBGridEh1->rowCount();
            DBGridEh1->insertRow(r);
            for (int c = 0; c < headers.size(); ++c) {
                QString s = q.value(c).toString();
                if (c == 4 || c == 5) s = PosSql::money(q.value(c)).format(2);
                if (c == 6) s = QStringLiteral("正常");
                DBGridEh1->setItem(r, c, new QTableWidgetItem(s));
            }
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    if (DBGridEh1->rowCount() > 0) DBGridEh1->setCurrentCell(0, 0);
    QApplication::restoreOverrideCursor();
    Edit1->setFocus();
}

void TF_SelectMember::Button2Click()
{
    if (DBGridEh1->rowCount() > 0 && DBGridEh1->currentRow() >= 0) accept();
}

void TF_SelectMember::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12 && e->modifiers() == Qt::NoModifier) {
        QString no;
        if (CardReading::Read_IC(&no) && !no.isEmpty()) {
            Edit1->setText(no);
            Button1Click();
        }
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TF_SelectMember::eventFilter(QObject *o, QEvent *e)
{
    if (o == DBGridEh1 && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Button2Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
}
