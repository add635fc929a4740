#include "backoffice/sales/p_bdzk.h"
#include "core/base/msg.h"
#include "core/formkit/saveexitrow.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const QString TooHigh = QStringLiteral("折扣率不能大于1！");
const QString TooLow = QStringLiteral("折扣率不能小于0！");
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
}

TF_bdzk::TF_bdzk(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_bdzk"));
    setWindowTitle(QStringLiteral("设置本单折扣"));
    auto *v = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("本单折扣："), this));
    AdvEdit1 = new QLineEdit(QStringLiteral("1.000"), this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setAlignment(Qt::AlignRight);
    // digits with at most three decimals; a leading minus is let through so that a
    // negative rate meets its message instead of a box that silently ignores the key
    AdvEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(-?\d{0,6}(\.\d{0,3})?)")), AdvEdit1));
    row->addWidget(AdvEdit1, 1);
    v->addLayout(row);
    Label1 = new QLabel(QStringLiteral("本单中所有的商品都按该折扣销售。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    v->addWidget(Label1);
    const auto buttons = SaveExitRow::add(this, v, [this] { Button1Click(); });
    Button1 = buttons.save;
    Button2 = buttons.exit;
    AdvEdit1->installEventFilter(this);
    AdvEdit1->selectAll();
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

std::optional<Currency> TF_bdzk::typedRate() const
{
    const QString t = AdvEdit1->text().trimmed();
    if (t.isEmpty()) return Currency(1);
    return Currency::parse(t);
}

Currency TF_bdzk::Rate() const
{
    const auto r = typedRate();
    if (!r || *r > Currency(1)) return Currency(1);
    if (*r < Currency(0)) return Currency(0);
    return *r;
}

bool TF_bdzk::Button1Click()
{
    const auto r = typedRate();
    QString refusal;
    if (!r)
        refusal = QStringLiteral("请输入正确的折扣率！");
    else if (*r > Currency(1))
        refusal = TooHigh;
    else if (*r < Currency(0))
        refusal = TooLow;
    if (!refusal.isEmpty()) {
        Msg::information(refusal);
        AdvEdit1->setFocus();
        return false;
    }
    accept();
    return true;
}

bool TF_bdzk::eventFilter(QObject *o, QEvent *e)
{
    // Every key in the box checks the rate it held before the key: above 1 the
    // message comes again (the key still applies); Enter confirms.
    if (o == AdvEdit1 && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (isEnter(k->key())) {
            Button1Click();
            return true;
        }
        if (k->key() == Qt::Key_F5 || k->key() == Qt::Key_Escape) return QDialog::eventFilter(o, e);
        const auto r = typedRate();
        if (r && *r > Currency(1)) Msg::information(TooHigh);
    }
    return QDialog::eventFilter(o, e);
}

