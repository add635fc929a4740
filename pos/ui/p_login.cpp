#include "pos/ui/p_login.h"
#include "core/admin/rights.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/forms/p_login.h"
#include "core/formkit/formguard.h"
#include "core/formkit/modal.h"
#include "pos/engine/pos_dm.h"
#include "pos/ui/formpos.h"
#include "pos/ui/programend.h"
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Pos {

TF_Login::TF_Login(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Login"));
    setWindowTitle(QStringLiteral("用户登录"));
    setStyleSheet(QStringLiteral("Pos--TF_Login { border: 1px solid palette(dark); }"));
    auto *v = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("用户登录"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    v->addWidget(title);
    auto *top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    top->addWidget(Image1, 0, Qt::AlignTop);
    auto *form = new QFormLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(200);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户名称："), ComboBox1);
    form->addRow(QStringLiteral("用户密码："), Edit1);
    top->addLayout(form, 1);
    v->addLayout(top);
    auto *buttons = new QHBoxLayout;
    Image2 = new QPushButton(QStringLiteral("登录"), this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image3 = new QPushButton(QStringLiteral("取消"), this);
    Image3->setObjectName(QStringLiteral("Image3"));
    for (QPushButton *b : {Image2, Image3}) b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(Image2);
    buttons->addWidget(Image3);
    v->addLayout(buttons);
    Label1 = new QLabel(QStringLiteral("Korvex 进销存管理系统"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(Label1, 0, Qt::AlignRight);
    const bool oem = DM() && DM()->state().HasOemName;
    Label1->setVisible(!oem);
    Image1->setVisible(!oem);

    connect(Image2, &QPushButton::clicked, this, &TF_Login::Image2Click);
    connect(Image3, &QPushButton::clicked, this, &TF_Login::Image3Click);
    ComboBox1->installEventFilter(this);
    Edit1->installEventFilter(this);
    LoadFormPos(this);
}

void TF_Login::FormCreate()
{
    ComboBox1->clear();
    if (!FormGuard::run(this, [&] { m_ops = LoadCounterOperators(); })) m_ops.clear();
    if (m_ops.isEmpty()) {
        Msg::information(QStringLiteral("请在后台操作员设置中添加有[前台权限]的操作员！"));
        EndProgram();
        return;
    }
    for (const CounterOperator &o : m_ops) ComboBox1->addItem(o.name);
    ComboBox1->setCurrentIndex(OfferedOperator(m_ops));
}

void TF_Login::Edit1Enter()
{
    const int i = ComboBox1->currentIndex();
    if (i < 0 || i >= m_ops.size() || m_ops[i].name != Rights::AdminName) return;
    try {
        if (Login::HasNoPassword(m_ops[i].key)) Edit1->setToolTip(QStringLiteral("admin初始密码为空"));
    } catch (const DbError &) {
        // only a hint: without it the login goes on as usual
    }
}

void TF_Login::Image2Click()
{
    const int i = ComboBox1->currentIndex();
    if (i < 0 || i >= m_ops.size()) return;
    if (RunLogin([&] { return CounterLogIn(m_ops[i], Edit1->text(), LoginKind::Handover); }, ComboBox1, Edit1)) {
        emit loggedIn();
        accept();
    }
}

void TF_Login::Image3Click() { reject(); }

void TF_Login::done(int r)
{
    QDialog::done(r);
    if (r != QDialog::Accepted && Tag != 1) EndProgram();
}

void TF_Login::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Opened by a key (at the start, F8) and worked by keys: the box that has the focus
    // when it opens (the cashier's name) shows it, as after Tab; the style marks a box's
    // focus only once the keyboard has moved it, until the next mouse click.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void TF_Login::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        EndProgram(); // Esc ends the program, also after a handover
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TF_Login::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && o == Edit1) Edit1Enter();
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Escape) {
            EndProgram();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == ComboBox1) {
                Edit1->setFocus();
                return true;
            }
            if (o == Edit1) {
                Image2Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

bool TF_Login::Execute(QWidget *parent, bool handover)
{
    TF_Login dlg(parent);
    dlg.Tag = handover ? 1 : 0;
    dlg.FormCreate();
    // Centred over the window it opens from, by the program itself: a borderless window
    // that only the window manager places leaves the program unaware of where it is, and
    // its operator list and messages then open at the screen's corner.
    if (parent && !dlg.testAttribute(Qt::WA_Moved)) {
        dlg.adjustSize();
        const QRect over = parent->window()->frameGeometry();
        dlg.move(over.center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    }
    return Modal::exec(&dlg) == QDialog::Accepted;
}
}
