#include "backoffice/stock/p_kc_bjdj.h"
#include "backoffice/stock/stockviewkit.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_KC_BJDJ::TF_KC_BJDJ(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_KC_BJDJ"));
    setWindowTitle(QStringLiteral("生成相应的单据"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("系统可根据报警的结果产生进货单或退货单，保存成临时单据，\r\n\r\n"
                                           "您可以通过进货或退货窗口中的“打开”功能调出单据。这样\r\n\r\n极大地提高了工作效率。\r\n"),
                            this));
    QList<QPushButton *> b;
    v->addLayout(StockViewKit::buttonRow(this, {{"Button1", "确定"}, {"Button2", "退出"}}, b));
    Button1 = b[0];
    Button2 = b[1];
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    Button1->setFocus();
}
