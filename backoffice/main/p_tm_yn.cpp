#include "backoffice/main/p_tm_yn.h"
#include "core/base/msg.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_TM_Yn)

TF_TM_Yn::TF_TM_Yn(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_TM_Yn"));
    setWindowTitle(QStringLiteral("系统提示"));
    auto *lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("您确认要打印该商品的条码吗？如果要打印请输入打印数量"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lay->addWidget(Label1);
    AdvEdit3 = new QLineEdit(QStringLiteral("3"), this);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), AdvEdit3));
    lay->addWidget(AdvEdit3);
    auto *row = new QHBoxLayout;
    row->addStretch();
    Button1 = new QPushButton(QStringLiteral("确定(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("取消(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    row->addWidget(Button1);
    row->addWidget(Button2);
    lay->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &TF_TM_Yn::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit3, &QLineEdit::returnPressed, this, &TF_TM_Yn::Button1Click);
    AdvEdit3->selectAll();
    AdvEdit3->setFocus();
    resize(360, 140);
}

int TF_TM_Yn::count() const { return AdvEdit3->text().trimmed().toInt(); }

void TF_TM_Yn::setCount(int n) { AdvEdit3->setText(QString::number(std::max(0, n))); }

int TF_TM_Yn::Ask(QWidget *parent, int preset)
{
    TF_TM_Yn d(parent);
    d.setCount(preset);
    return Modal::exec(&d) == QDialog::Accepted ? d.count() : 0;
}

void TF_TM_Yn::Button1Click()
{
    if (count() == 0) {
        Msg::information(QStringLiteral("打印数量不能为0！"));
        AdvEdit3->setFocus();
        AdvEdit3->selectAll();
        return;
    }
    accept();
}

void TF_TM_Yn::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        Button1Click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return; // the edit's Enter confirms
    QDialog::keyPressEvent(e);
}
