#include "pos/ui/p_jz.h"
#include "core/base/inifile.h"
#include "core/base/msg.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/titleroom.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/possale.h"
#include "pos/ui/formpos.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Pos {
namespace {
QString sectionName() { return QStringLiteral("F_jz"); }
}

TF_jz::TF_jz(const CheckoutInput &in, QWidget *parent) : QDialog(parent), m_in(in), m_sign(in.due < Currency() ? -1 : 1)
{
    setObjectName(QStringLiteral("F_jz"));
    setWindowTitle(QStringLiteral("结帐窗口(结账快捷键：F5或小键盘+)"));
    auto *v = new QVBoxLayout(this);
    auto *shown = new QGridLayout;
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    // a return pays out: the boxes and fields name what goes back to the customer
    const bool refund = m_in.due < Currency();
    const QStringList shownCaptions = refund
        ? QStringList{QStringLiteral("应退金额："), QStringLiteral("实退金额："), QStringLiteral("优惠金额："), QStringLiteral("找零金额：")}
        : QStringList{QStringLiteral("应收金额："), QStringLiteral("实收金额："), QStringLiteral("优惠金额："), QStringLiteral("找零金额：")};
    const QList<QLabel *> shownValues{Label1, Label2, Label3, Label4};
    for (int i = 0; i < 4; ++i) {
        shown->addWidget(new QLabel(shownCaptions[i], this), i / 2, (i % 2) * 2);
        shownValues[i]->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
        shown->addWidget(shownValues[i], i / 2, (i % 2) * 2 + 1);
    }
    v->addLayout(shown);
    auto *fields = new QGridLayout;
    const QStringList captions = refund
        ? QStringList{QStringLiteral("现金退款"), QStringLiteral("储值卡退款"), QStringLiteral("信用卡退款"), QStringLiteral("代金券退款"),
                      QStringLiteral("积分退款"), QStringLiteral("优惠金额")}
        : QStringList{QStringLiteral("现金付款"), QStringLiteral("储值卡付款"), QStringLiteral("信用卡付款"), QStringLiteral("代金券付款"),
                      QStringLiteral("积分付款"), QStringLiteral("优惠金额")};
    TMoneyEdit **edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    for (int i = 0; i < 6; ++i) {
        *edits[i] = new TMoneyEdit(this);
        (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        (*edits[i])->setValue(Currency());
        (*edits[i])->installEventFilter(this);
        fields->addWidget(new QLabel(captions[i], this), i, 0);
        fields->addWidget(*edits[i], i, 1);
    }
    Edit5->setToolTip(QStringLiteral("直接输入消费金额，系统会扣除该会员相应的积分。"));
    v->addLayout(fields);
    CheckBox1 = new QCheckBox(QStringLiteral("保存后打印小票"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(IniFile::inHome(QStringLiteral("SysSetup.ini")).ReadBool(sectionName(), QStringLiteral("CheckBox1"), false));
    connect(CheckBox1, &QCheckBox::toggled, this, [](bool on) {
        IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteBool(sectionName(), QStringLiteral("CheckBox1"), on);
    });
    v->addWidget(CheckBox1);
    Label5 = new QLabel(this);
    Label5->setWordWrap(true);
    // the hint's two lines keep their room while it is hidden, so the window never
    // changes size as the cashier moves through the fields
    Label5->setMinimumHeight(2 * Label5->fontMetrics().lineSpacing() + 4);
    QSizePolicy keep = Label5->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Label5->setSizePolicy(keep);
    Label5->hide();
    v->addWidget(Label5);
    auto *b = new QHBoxLayout;
    b->addStretch();
    Button1 = new QPushButton(QStringLiteral("确定(F5)"), this);
    Button2 = new QPushButton(QStringLiteral("取消(Esc)"), this);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    b->addWidget(Button1);
    b->addWidget(Button2);
    v->addLayout(b);
    connect(Button1, &QPushButton::clicked, this, &TF_jz::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // opening presets (the fields show amounts paid, on a return amounts paid out)
    Label1->setText(shownAmount(in.total).format(2));
    Edit1->setValue(shownAmount(in.due));
    Edit2->setEnabled(in.balance > Currency());
    if (in.memberSet) {
        if (in.balance >= in.due.abs()) {
            Edit2->setValue(shownAmount(in.due));
            Edit1->setValue(Currency());
        } else if (in.balance > Currency()) {
            Edit2->setValue(in.balance);
            Edit1->setValue(shownAmount(in.due) - in.balance);
        }
    }
    Edit5->setEnabled(!in.jfxf.isZero() && in.memberSet);
    Edit6->setReadOnly(!in.discountRight);
    for (TMoneyEdit *e : {Edit2, Edit3, Edit4, Edit5, Edit6})
        connect(e, &QLineEdit::textEdited, this, &TF_jz::othersChanged);
    connect(Edit1, &QLineEdit::textChanged, this, &TF_jz::cashChanged);
    cashChanged();
    // the cash field opens with its amount selected, so what the customer hands over
    // replaces it as it is typed (the field takes at most two decimals: typing after
    // the preset was refused key by key and left the amount due with no change)
    Edit1->setFocus();
    Edit1->selectAll();
    // small amounts make a narrow window, whose title bar would cut the title short
    TitleRoom::keep(this);
    LoadFormPos(this);
}

bool TF_jz::print() const { return CheckBox1->isChecked(); }
// On a return the fields hold what goes back to the customer as positive amounts; the
// sale takes them negative, as the amount due is.
Currency TF_jz::shownAmount(Currency v) const { return v * m_sign; }
Currency TF_jz::cash() const { return shownAmount(Edit1->value()); }
Currency TF_jz::card() const { return shownAmount(Edit2->value()); }
Currency TF_jz::credit() const { return shownAmount(Edit3->value()); }
Currency TF_jz::voucher() const { return shownAmount(Edit4->value()); }
Currency TF_jz::pointsPaid() const { return shownAmount(Edit5->value()); }
Currency TF_jz::discount() const { return shownAmount(Edit6->value()); }
Currency TF_jz::others() const { return card() + credit() + voucher() + discount() + pointsPaid(); }

void TF_jz::othersChanged()
{
    Edit1->setValue(shownAmount(m_in.due - others()));
    cashChanged();
}

void TF_jz::cashChanged()
{
    Label2->setText(shownAmount(cash() + card() + credit() + voucher() + pointsPaid()).format(2));
    // the cash handed over beyond the cash due, in the direction the money goes: on a
    // return 0.00 when what is paid out is what is owed
    const Currency change = shownAmount(cash() - Payment::CashDue(m_in.due, others()));
    Label4->setText(change.format(2));
    Label3->setText(shownAmount(discount() + (m_in.total - m_in.due)).format(2));
    if (m_in.display && DM()) DM()->devices().KxShow(CounterDevices::Change, change);
}

bool TF_jz::Button1Click()
{
    auto refuse = [](const QString &text, QWidget *field) {
        Msg::information(text);
        field->setFocus();
        return false;
    };
    if (card() > m_in.balance) return refuse(QStringLiteral("储值卡内余额不足，请选择其它付款方式！"), Edit2);
    if (pointsPaid() * m_in.jfxf > Currency(m_in.points)) return refuse(QStringLiteral("会员积分不足，请选择其它付款方式！"), Edit5);
    // compared as the fields show them, in the direction the money goes: an amount of
    // the wrong sign never passes by its size alone
    const Currency due = shownAmount(m_in.due), paid = shownAmount(cash() + others());
    const bool refund = m_sign < 0;
    if (paid < due)
        return refuse(refund ? QStringLiteral("退款金额小于应退金额！") : QStringLiteral("付款金额小于应收金额！"), Edit1);
    if (shownAmount(others()).abs() > due.abs())
        return refuse(refund ? QStringLiteral("退款金额大于应退金额！") : QStringLiteral("付款金额大于应收金额！"), Edit1);
    // a return gives back what is owed: no change is paid out beyond it
    if (refund && paid > due) return refuse(QStringLiteral("退款金额大于应退金额！"), Edit1);
    if (!m_in.admin && Edit6->value() > m_in.discountLimit)
        return refuse(QStringLiteral("优惠金额大于该操作员的最高优惠金额！最高优惠金额为：%1元").arg(m_in.discountLimit.format(2)), Edit6);
    accept();
    return true;
}

void TF_jz::showHint(QObject *field)
{
    QString hint;
    if (field == Edit2) {
        hint = QStringLiteral("该会员卡内余额为：%1元").arg(m_in.balance.format(2));
    } else if (field == Edit5) {
        const Currency worth = m_in.jfxf.isZero() ? Currency() : Currency(m_in.points) / m_in.jfxf;
        hint = QStringLiteral("该会员剩余积分为：%1分\n%2积分抵一元；会员可抵%3元")
                   .arg(m_in.points)
                   .arg(m_in.jfxf.format(0), worth.format(2));
    } else if (field == Edit6 && !m_in.admin) {
        hint = QStringLiteral("该操作员最高优惠金额为：%1元").arg(m_in.discountLimit.format(2));
    }
    Label5->setText(hint);
    Label5->setVisible(!hint.isEmpty());
}

void TF_jz::moveFocus(QWidget *from, bool back)
{
    QList<QWidget *> order{Edit1};
    order << (Edit2->isEnabled() ? static_cast<QWidget *>(Edit2) : Edit3);
    if (Edit2->isEnabled()) order << Edit3;
    order << Edit4;
    order << (Edit5->isEnabled() ? static_cast<QWidget *>(Edit5) : Edit6);
    if (Edit5->isEnabled()) order << Edit6;
    order << Button1;
    const int i = order.indexOf(from);
    if (i < 0) return;
    const int next = back ? std::max(0, i - 1) : std::min<int>(int(order.size()) - 1, i + 1);
    order[next]->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(order[next])) e->selectAll();
}

bool TF_jz::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) showHint(o);
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier)) {
            Button1Click();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) {
            moveFocus(static_cast<QWidget *>(o), false);
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            moveFocus(static_cast<QWidget *>(o), true);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TF_jz::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 || (e->key() == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier))) {
        Button1Click();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == Button1) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
}
