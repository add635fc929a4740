#include "pos/ui/p_linedialog.h"
#include "core/formkit/moneyedit.h"
#include "pos/ui/formpos.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Pos {

LineDialog::LineDialog(const QString &name, const QString &caption, const QString &valueCaption, const QString &entryCaption,
                       int decimals, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("商品信息"), this);
    auto *g = new QGridLayout(box);
    Label5 = new QLabel(box);
    Label6 = new QLabel(box);
    Label7 = new QLabel(box);
    Label8 = new QLabel(box);
    const QStringList captions{QStringLiteral("商品编号："), QStringLiteral("商品名称："), QStringLiteral("单位："), valueCaption};
    const QList<QLabel *> values{Label5, Label6, Label7, Label8};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(captions[i], box), i, 0);
        g->addWidget(values[i], i, 1);
    }
    v->addWidget(box);
    auto *entry = m_entryRow = new QHBoxLayout;
    entry->addWidget(new QLabel(entryCaption, this));
    AdvEdit1 = new TDecimalEdit(decimals, this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    entry->addWidget(AdvEdit1, 1);
    v->addLayout(entry);
    m_extra = new QGridLayout;
    v->addLayout(m_extra);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    v->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit1, &QLineEdit::returnPressed, Button1, &QPushButton::click);
    LoadFormPos(this);
}

QGridLayout *LineDialog::extraRow() { return m_extra; }
QHBoxLayout *LineDialog::entryRow() { return m_entryRow; }

void LineDialog::setLine(const QString &code, const QString &goodsName, const QString &unit, const QString &value, int autoId)
{
    Label5->setText(code);
    Label6->setText(goodsName);
    Label7->setText(unit);
    Label8->setText(value);
    m_autoId = autoId;
}

Currency LineDialog::value() const { return AdvEdit1->value(); }
void LineDialog::setValue(Currency v) { AdvEdit1->setValue(v); }

void LineDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    AdvEdit1->setFocus();
    AdvEdit1->selectAll();
}
}
