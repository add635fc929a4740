#include "core/forms/p_login.h"
#include "core/db/dberror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/admin/rights.h"
#include "core/formkit/formguard.h"
#include "core/formkit/modal.h"
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdlib>

namespace {
std::function<void()> g_exit;
void endProgram()
{
    if (g_exit) g_exit();
    else std::exit(0);
}

// The SMS login's status text goes into the main window's status pane
// "RzStatusPane3" (or its status bar when it has no such pane).
void connectSmsStatus(QWidget *parent)
{
    auto *win = qobject_cast<QMainWindow *>(parent ? parent->window() : nullptr);
    if (!win || win->property("kvSmsStatusConnected").toBool()) return;
    win->setProperty("kvSmsStatusConnected", true);
    QObject::connect(Login::smsStatus(), &Login::SmsStatus::textReady, win, [win](const QString &text) {
        if (auto *pane = win->findChild<QLabel *>(QStringLiteral("RzStatusPane3"))) pane->setText(text);
        else win->statusBar()->showMessage(text);
    });
}
}

void TF_Login::setExitHandler(std::function<void()> handler) { g_exit = std::move(handler); }

TF_Login::TF_Login(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Login"));
    setWindowTitle(QStringLiteral("用户登录"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    top->addWidget(Image3);
    auto *form = new QFormLayout;
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->setEditable(false);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("操作员："), AdvComboBox1);
    form->addRow(QStringLiteral("密  码："), AdvEdit1);
    top->addLayout(form, 1);
    v->addLayout(top);
    auto *buttons = new QHBoxLayout;
    AdvShapeButton1 = new QPushButton(QStringLiteral("登录"), this);
    AdvShapeButton1->setObjectName(QStringLiteral("AdvShapeButton1"));
    AdvShapeButton2 = new QPushButton(QStringLiteral("取消"), this);
    AdvShapeButton2->setObjectName(QStringLiteral("AdvShapeButton2"));
    AdvShapeButton1->setAutoDefault(false);
    AdvShapeButton2->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(AdvShapeButton1);
    buttons->addWidget(AdvShapeButton2);
    v->addLayout(buttons);
    Label3 = new QLabel(QStringLiteral("Korvex 进销存管理系统"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    v->addWidget(Label3, 0, Qt::AlignRight);

    connect(AdvShapeButton1, &QPushButton::clicked, this, &TF_Login::Button1Click);
    connect(AdvShapeButton2, &QPushButton::clicked, this, &TF_Login::Button2Click);
    AdvComboBox1->installEventFilter(this);
    AdvEdit1->installEventFilter(this);
    FormCreate();
}

void TF_Login::FormCreate()
{
    AdvComboBox1->clear();
    if (!FormGuard::run(this, [&] { m_ops = Login::LoadOperators(); })) m_ops.clear();
    for (const auto &op : m_ops) AdvComboBox1->addItem(op.name, op.key);
    if (!m_ops.isEmpty()) AdvComboBox1->setCurrentIndex(0);
}

void TF_Login::AdvEdit1Enter()
{
    const int i = AdvComboBox1->currentIndex();
    if (i < 0 || i >= m_ops.size()) return;
    try {
        if (m_ops[i].name == Rights::AdminName && Login::HasNoPassword(m_ops[i].key))
            AdvEdit1->setToolTip(QStringLiteral("admin初始密码为空"));
    } catch (const DbError &) {
        // only a hint: without it the login goes on as usual
    }
}

void TF_Login::Button1Click()
{
    const int i = AdvComboBox1->currentIndex();
    if (i < 0 || i >= m_ops.size()) {
        Msg::information(QStringLiteral("请选择操作员！"));
        AdvComboBox1->setFocus();
        return;
    }
    Login::Options options;
    options.changeOperator = Tag == 1;
    if (RunLogin([&] { return Login::LogIn(m_ops[i], AdvEdit1->text(), options); }, AdvComboBox1, AdvEdit1)) accept();
}

bool RunLogin(const std::function<Login::Outcome()> &login, QWidget *operatorList, QLineEdit *password)
{
    Login::Outcome outcome;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        outcome = login();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        Msg::error(QString::fromUtf8(e.what()));
        return false;
    }
    QApplication::restoreOverrideCursor();
    switch (outcome) {
    case Login::Outcome::LoggedIn:
        return true;
    case Login::Outcome::WrongPassword:
        Msg::information(QStringLiteral("您输入的用户密码不正确，请重新输入！"));
        password->setFocus();
        return false;
    case Login::Outcome::AlreadyLoggedIn:
        Msg::information(QStringLiteral("请选择其它用户，该用户已经登录！"));
        operatorList->setFocus();
        return false;
    case Login::Outcome::NoOperator:
        Msg::information(QStringLiteral("请选择操作员！"));
        operatorList->setFocus();
        return false;
    }
    return false;
}

void TF_Login::Button2Click() { reject(); }

void TF_Login::done(int r)
{
    QDialog::done(r);
    if (r != QDialog::Accepted && Tag == 0) endProgram();
}

void TF_Login::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        endProgram(); // Esc ends the program, whatever the Tag
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TF_Login::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && o == AdvEdit1) AdvEdit1Enter();
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == AdvComboBox1) {
                AdvEdit1->setFocus();
                return true;
            }
            if (o == AdvEdit1) {
                Button1Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TF_Login::Execute(QWidget *parent, bool changeOperator)
{
    TF_Login dlg(parent);
    dlg.Tag = changeOperator ? 1 : 0;
    connectSmsStatus(parent); // before the login can start the SMS worker
    return Modal::exec(&dlg) == QDialog::Accepted;
}
