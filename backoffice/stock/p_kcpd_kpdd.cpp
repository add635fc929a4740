#include "backoffice/stock/p_kcpd_kpdd.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_kcpd_kpdd::TF_kcpd_kpdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_kcpd_kpdd"));
    setWindowTitle(QStringLiteral("生成空盘点单"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("系统将会生成空盘点单，用户可以通过“导入商品”、\r\n“添加商品”按钮，或在条码框后输入商品的条码，\r\n"
                                           "来添加要盘点的商品。"),
                            this));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("选择盘点的仓库名称："), this));
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->addItems(Globals::UserWareList);
    AdvComboBox1->setCurrentIndex(AdvComboBox1->count() > 0 ? 0 : -1);
    AdvComboBox1->setMinimumWidth(150);
    AdvComboBox1->installEventFilter(this);
    row->addWidget(AdvComboBox1, 1);
    v->addLayout(row);
    QList<QPushButton *> b;
    v->addLayout(StockViewKit::buttonRow(this, {{"Button1", "确定"}, {"Button2", "取消"}}, b));
    Button1 = b[0];
    Button2 = b[1];
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TF_kcpd_kpdd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    AdvComboBox1->setFocus();
}

void TF_kcpd_kpdd::Button1Click()
{
    if (AdvComboBox1->currentIndex() < 0 || AdvComboBox1->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请先选择盘点仓库！"));
        AdvComboBox1->setFocus();
        return;
    }
    accept();
}

bool TF_kcpd_kpdd::eventFilter(QObject *o, QEvent *e)
{
    if (o == AdvComboBox1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Button1Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
