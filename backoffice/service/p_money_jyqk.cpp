#include "backoffice/service/p_money_jyqk.h"
#include "core/formkit/formguard.h"
#include "backoffice/service/p_money_mx.h"
#include "core/base/datetext.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvform.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace PS = ProfitStatement;

TF_Money_Jyqk::TF_Money_Jyqk(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Money_Jyqk"));
    setWindowTitle(QStringLiteral("经营情况表(利润表)"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询月份：")));
    DateTimePicker1 = new QDateEdit(DateText::currentDateTime().date());
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM"));
    DateTimePicker1->setCalendarPopup(true);
    top->addWidget(DateTimePicker1);
    auto button = [&](const char *name, const char *text) {
        auto *b = new QPushButton(QString::fromUtf8(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        top->addWidget(b);
        return b;
    };
    BitBtn1 = button("BitBtn1", "查询");
    SpeedButton1 = button("SpeedButton1", "导出");
    SpeedButton2 = button("SpeedButton2", "查看明细");
    SpeedButton3 = button("SpeedButton3", "退出(Esc)");
    top->addStretch();
    layout->addLayout(top);
    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setColumnCount(3);
    TreeView1->setHeaderLabels({QStringLiteral("科目名称"), QStringLiteral("累计发生金额"), QStringLiteral("当月发生金额")});
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->setColumnWidth(1, 160);
    TreeView1->setColumnWidth(2, 160);
    for (int n = 0; n < PS::LineCount; ++n) {
        const int p = PS::parent(n);
        auto *item = p < 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(m_items[p]);
        item->setData(0, ItemLine, n);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        m_items[n] = item;
        showLine(n);
    }
    TreeView1->expandAll();
    layout->addWidget(TreeView1);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Money_Jyqk::BitBtn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_Money_Jyqk::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_Money_Jyqk::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView1, &QTreeWidget::itemActivated, this, [this] { SpeedButton2Click(); });
    resize(620, 520);

    // the cumulative column once, then the month of today
    FormGuard::run(this, [&] {
        WaitCursor wait;
        m_total = PS::compute({});
        for (int n = 0; n < PS::LineCount; ++n) showLine(n);
    });
    BitBtn1Click();
    TreeView1->setCurrentItem(m_items[0]);
    TreeView1->setFocus(); // the arrow keys walk the lines, Enter opens one
}

QString TF_Money_Jyqk::month() const { return DateText::month(DateTimePicker1->date()); }

void TF_Money_Jyqk::showLine(int n)
{
    QTreeWidgetItem *item = m_items[n];
    item->setText(0, PS::label(n));
    item->setText(1, PS::money(m_total[n]));
    item->setText(2, PS::money(m_month[n]));
    item->setData(0, ItemText, PS::lineText(n, m_total[n], m_month[n]));
}

void TF_Money_Jyqk::BitBtn1Click()
{
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        m_month = PS::compute(month());
    })) return;
    for (int n = 0; n < PS::LineCount; ++n) showLine(n);
}

void TF_Money_Jyqk::SpeedButton1Click()
{
    QFileDialog dlg(this, QStringLiteral("导出"), QString(), QStringLiteral("*.Xls"));
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (Modal::exec(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    QString error;
    if (!PS::writeExport(PS::exportFileName(dlg.selectedFiles().first()), m_total, m_month, &error)) {
        Msg::error(error);
        return;
    }
    Msg::information(QStringLiteral("导出完成！"));
}

void TF_Money_Jyqk::SpeedButton2Click()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item) return;
    const int n = item->data(0, ItemLine).toInt();
    if (!PS::hasDetail(n)) return; // 销售退货差价 and 利润 have no rows of their own
    auto *form = new TF_Money_Mx(n, month());
    TKvFormDialog dlg(form, this);
    Modal::exec(&dlg);
}

KORVEX_REGISTER_FORM(TF_Money_Jyqk)
