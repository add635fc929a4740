#include "core/forms/p_accountaddsql.h"
#include "core/startup/accountsets.h"
#include "core/db/dberror.h"
#include "core/base/msg.h"
#include <QApplication>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
QCheckBox *check(QWidget *parent, const QString &name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}
}

TF_AccountAddSQL::TF_AccountAddSQL(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_AccountAddSQL"));
    setWindowTitle(QStringLiteral("新增账套"));
    auto *v = new QVBoxLayout(this);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    v->addWidget(Notebook1);

    // page "1"
    auto *p1 = new QWidget;
    p1->setObjectName(QStringLiteral("1"));
    auto *l1 = new QVBoxLayout(p1);
    l1->addWidget(new QLabel(QStringLiteral("第一步：输入账套名称、数据库名称、账套说明"), p1));
    auto *f1 = new QFormLayout;
    AdvEdit1 = new QLineEdit(p1);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setMaxLength(50);
    AdvEdit2 = new QLineEdit(p1);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setMaxLength(50);
    AdvEdit3 = new QLineEdit(p1);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setMaxLength(250);
    f1->addRow(QStringLiteral("账套名称："), AdvEdit1);
    f1->addRow(QStringLiteral("数据库名称："), AdvEdit2);
    f1->addRow(QStringLiteral("账套说明："), AdvEdit3);
    l1->addLayout(f1);
    auto *hd = new QHBoxLayout;
    CheckBox8 = check(p1, QStringLiteral("CheckBox8"), QStringLiteral("默认账套"));
    HelpButton = button(p1, QStringLiteral("HelpButton"), QStringLiteral("?"));
    hd->addWidget(CheckBox8);
    hd->addWidget(HelpButton);
    hd->addStretch();
    l1->addLayout(hd);
    l1->addWidget(new QLabel(QStringLiteral("数据库名称必须以字母开头，并且不能使用汉字或其它特殊字符。\n"
                                            "系统会自动把帐套数据库创建到本机的SQL SERVER中。"),
                             p1));
    Panel1 = new QFrame(p1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QVBoxLayout(Panel1);
    pl->addWidget(new QLabel(QStringLiteral("勾选“默认账套”后，程序启动时直接打开该账套，不再提示选择账套。"), Panel1));
    PanelClose = button(Panel1, QStringLiteral("PanelClose"), QStringLiteral("关闭"));
    pl->addWidget(PanelClose, 0, Qt::AlignRight);
    Panel1->hide();
    l1->addWidget(Panel1);
    auto *b1 = new QHBoxLayout;
    Button1 = button(p1, QStringLiteral("Button1"), QStringLiteral("下一步"));
    Button2 = button(p1, QStringLiteral("Button2"), QStringLiteral("退出"));
    b1->addStretch();
    b1->addWidget(Button1);
    b1->addWidget(Button2);
    l1->addLayout(b1);
    Notebook1->addWidget(p1);

    // page "2"
    auto *p2 = new QWidget;
    p2->setObjectName(QStringLiteral("2"));
    auto *l2 = new QVBoxLayout(p2);
    l2->addWidget(new QLabel(QStringLiteral("第二步：选择本账套的系统参数"), p2));
    auto *h1 = new QHBoxLayout;
    CheckBox1 = check(p2, QStringLiteral("CheckBox1"), QStringLiteral("进货时本次进价与最近进价相差"));
    AdvEdit5 = new QLineEdit(QStringLiteral("0.00"), p2);
    AdvEdit5->setObjectName(QStringLiteral("AdvEdit5"));
    AdvEdit5->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d{0,12}(\\.\\d{0,2})?$")), AdvEdit5));
    h1->addWidget(CheckBox1);
    h1->addWidget(AdvEdit5);
    h1->addWidget(new QLabel(QStringLiteral("元时弹出提示"), p2));
    h1->addStretch();
    l2->addLayout(h1);
    CheckBox2 = check(p2, QStringLiteral("CheckBox2"), QStringLiteral("销售时销售价小于最低售价时弹出提示"));
    CheckBox4 = check(p2, QStringLiteral("CheckBox4"), QStringLiteral("库存为零时允许出库"));
    CheckBox5 = check(p2, QStringLiteral("CheckBox5"), QStringLiteral("出库时出库数量大于库存量时弹出提示"));
    CheckBox3 = check(p2, QStringLiteral("CheckBox3"), QStringLiteral("POS端销售时使用模糊查询"));
    for (auto *c : {CheckBox2, CheckBox4, CheckBox5, CheckBox3}) l2->addWidget(c);
    auto *h2 = new QHBoxLayout;
    AdvEdit4 = new QLineEdit(QStringLiteral("0"), p2);
    AdvEdit4->setObjectName(QStringLiteral("AdvEdit4"));
    AdvEdit4->setValidator(new QIntValidator(0, 4, AdvEdit4));
    h2->addWidget(new QLabel(QStringLiteral("POS端结账时保留"), p2));
    h2->addWidget(AdvEdit4);
    h2->addWidget(new QLabel(QStringLiteral("位小数"), p2));
    h2->addStretch();
    l2->addLayout(h2);
    CheckBox6 = check(p2, QStringLiteral("CheckBox6"), QStringLiteral("添加商品时自动编号"));
    CheckBox7 = check(p2, QStringLiteral("CheckBox7"), QStringLiteral("添加会员时自动编号"));
    l2->addWidget(CheckBox6);
    l2->addWidget(CheckBox7);
    l2->addWidget(new QLabel(QStringLiteral("该参数在程序中的“系统设置”-->“其它设置”-->“参数设置”中也可以进行设置"), p2));
    auto *b2 = new QHBoxLayout;
    Button5 = button(p2, QStringLiteral("Button5"), QStringLiteral("上一步"));
    Button3 = button(p2, QStringLiteral("Button3"), QStringLiteral("下一步"));
    Button4 = button(p2, QStringLiteral("Button4"), QStringLiteral("退出"));
    b2->addStretch();
    b2->addWidget(Button5);
    b2->addWidget(Button3);
    b2->addWidget(Button4);
    l2->addLayout(b2);
    Notebook1->addWidget(p2);

    // page "3"
    auto *p3 = new QWidget;
    p3->setObjectName(QStringLiteral("3"));
    auto *l3 = new QVBoxLayout(p3);
    l3->addWidget(new QLabel(QStringLiteral("第三步：创建账套完成"), p3));
    l3->addWidget(new QLabel(QStringLiteral("请确认本账套信息："), p3));
    auto *f3 = new QFormLayout;
    Label11 = new QLabel(p3);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label12 = new QLabel(p3);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label13 = new QLabel(p3);
    Label13->setObjectName(QStringLiteral("Label13"));
    f3->addRow(QStringLiteral("账套名称："), Label11);
    f3->addRow(QStringLiteral("数据库名称："), Label12);
    f3->addRow(QStringLiteral("账套说明："), Label13);
    l3->addLayout(f3);
    auto *b3 = new QHBoxLayout;
    Button6 = button(p3, QStringLiteral("Button6"), QStringLiteral("完成"));
    Button7 = button(p3, QStringLiteral("Button7"), QStringLiteral("退出"));
    b3->addStretch();
    b3->addWidget(Button6);
    b3->addWidget(Button7);
    l3->addLayout(b3);
    Notebook1->addWidget(p3);

    Notebook1->setCurrentIndex(0);
    connect(Button1, &QPushButton::clicked, this, &TF_AccountAddSQL::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TF_AccountAddSQL::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &TF_AccountAddSQL::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TF_AccountAddSQL::Button6Click);
    for (auto *b : {Button2, Button4, Button7}) connect(b, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, Panel1, &QWidget::show);
    connect(PanelClose, &QPushButton::clicked, Panel1, &QWidget::hide);
    connect(AdvEdit3, &QLineEdit::returnPressed, Button1, [this] { Button1->setFocus(); });
}

void TF_AccountAddSQL::Button1Click()
{
    QString refusal;
    try {
        refusal = AccountSets::CheckNames(AdvEdit1->text(), AdvEdit2->text());
    } catch (const DbError &e) {
        refusal = e.message();
    }
    if (!refusal.isEmpty()) {
        Msg::information(refusal);
        (AdvEdit1->text().trimmed().isEmpty() ? AdvEdit1 : AdvEdit2)->setFocus();
        return;
    }
    Notebook1->setCurrentIndex(1);
}

void TF_AccountAddSQL::Button3Click()
{
    Label11->setText(AdvEdit1->text());
    Label12->setText(AdvEdit2->text().trimmed());
    Label13->setText(AdvEdit3->text());
    Notebook1->setCurrentIndex(2);
}

void TF_AccountAddSQL::Button5Click() { Notebook1->setCurrentIndex(0); }

void TF_AccountAddSQL::Button6Click()
{
    AccountSets::NewSet s;
    s.name = AdvEdit1->text();
    s.dbName = AdvEdit2->text().trimmed();
    s.remark = AdvEdit3->text();
    s.isDefault = CheckBox8->isChecked();
    s.purchasePriceTs = Currency::fromString(AdvEdit5->text());
    s.minimumPriceTs = CheckBox2->isChecked();
    s.fkc = CheckBox4->isChecked();
    s.ckTs = CheckBox5->isChecked();
    s.selectMH = CheckBox3->isChecked();
    s.posWs = AdvEdit4->text().toInt();
    s.spid = CheckBox6->isChecked();
    s.memberId = CheckBox7->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        AccountSets::Create(s);
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        Msg::error(QString::fromUtf8(e.what()), QStringLiteral("增加账套失败"));
        return;
    }
    QApplication::restoreOverrideCursor();
    m_name = s.name;
    m_dbName = s.dbName;
    m_remark = s.remark;
    accept();
}

void TF_AccountAddSQL::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
