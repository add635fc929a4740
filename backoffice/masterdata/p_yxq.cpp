#include "backoffice/masterdata/p_yxq.h"
#include "backoffice/masterdata/engine/openingstock.h"
#include "core/base/datetext.h"
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Yxq::TF_Yxq(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Yxq"));
    setWindowTitle(QStringLiteral("商品保质期"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("该商品有[保质期]请输入商品的生产日期"), this));
    auto *f = new QFormLayout;
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label2 = label("Label2");
    Label4 = label("Label4");
    Label6 = label("Label6");
    Label8 = label("Label8");
    Label11 = label("Label11");
    DateTimePicker1 = new QDateEdit(DateText::currentDateTime().date(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QString::fromLatin1(DateText::DateFormat));
    DateTimePicker1->setCalendarPopup(true);
    f->addRow(QStringLiteral("商品编号："), Label2);
    f->addRow(QStringLiteral("商品名称："), Label4);
    f->addRow(QStringLiteral("保 质 期："), Label6);
    f->addRow(QStringLiteral("规格型号："), Label8);
    f->addRow(QStringLiteral("生产日期："), DateTimePicker1);
    f->addRow(QStringLiteral("过期日期："), Label11);
    v->addLayout(f);
    auto *h = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TF_Yxq::DateTimePicker1Change);
    DateTimePicker1->installEventFilter(this);
}

bool TF_Yxq::eventFilter(QObject *o, QEvent *e)
{
    // Enter in the date saves
    if (o == DateTimePicker1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TF_Yxq::setGoods(const QString &code, const QString &name, const QString &lifeText, const QString &modelBrand, int days)
{
    Label2->setText(code);
    Label4->setText(name);
    Label6->setText(lifeText);
    Label8->setText(modelBrand);
    Days = days;
    DateTimePicker1Change();
}

QString TF_Yxq::expiryText() const { return Label11->text(); }

void TF_Yxq::DateTimePicker1Change() { Label11->setText(OpeningStock::ExpiryText(DateTimePicker1->date(), Days)); }

void TF_Yxq::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
