#include "pos/ui/shiftlistdialog.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/waitcursor.h"
#include "pos/ui/formpos.h"
#include "pos/ui/shiftui.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace Pos {

ShiftListDialog::ShiftListDialog(const QString &name, const QString &title, const QString &actionCaption, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(title);
    resize(820, 540);
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("单据号码："), this));
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    top->addWidget(AdvEdit1, 1);
    top->addWidget(new QLabel(QStringLiteral("经办人："), this));
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->setMinimumWidth(120);
    top->addWidget(AdvComboBox1, 1);
    v->addLayout(top);
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("日期："), this));
    DateTimePicker1 = ShiftUi::DateTimePicker(this, QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = ShiftUi::DateTimePicker(this, QStringLiteral("DateTimePicker2"));
    dates->addWidget(DateTimePicker1);
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(DateTimePicker2);
    Button3 = new QPushButton(QStringLiteral("更多查询"), this);
    dates->addWidget(Button3);
    dates->addStretch();
    v->addLayout(dates);
    auto *split = new QSplitter(Qt::Vertical, this);
    DBGridEh1 = new TKvGrid(split, QStringLiteral("DBGridEh1"));
    DBGridEh2 = new TKvGrid(split, QStringLiteral("DBGridEh2"));
    v->addWidget(split, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(actionCaption, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2, Button3}) b->setAutoDefault(false);
    // the keys reach the action and the exit; the quick picks are a Tab away
    for (QPushButton *b : {Button1, Button2}) b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    v->addLayout(buttons);
    Button3->setMenu(ShiftUi::PickMenu(this, [this](Shift::Pick p) {
        const Shift::Window w = Shift::HeldPick(p, QDateTime::currentDateTime(), window());
        const QSignalBlocker b1(DateTimePicker1), b2(DateTimePicker2);
        ShiftUi::SetPicker(DateTimePicker1, w.from);
        ShiftUi::SetPicker(DateTimePicker2, w.to);
        reload();
    }));
    connect(Button1, &QPushButton::clicked, this, [this] { act(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    LoadFormPos(this);
}

ShiftListDialog::~ShiftListDialog()
{
    for (TKvGrid *g : {DBGridEh1, DBGridEh2}) g->saveLayout(objectName());
}

void ShiftListDialog::setUp(const QList<KvGridColumn> &list, const QList<KvGridColumn> &lines, const QStringList &handlers)
{
    DBGridEh1->setColumns(list);
    DBGridEh2->setColumns(lines);
    for (TKvGrid *g : {DBGridEh1, DBGridEh2}) g->restoreLayout(objectName());
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this] { act(); });
    ShiftUi::OnRowChange(DBGridEh1, this, [this] { openDetail(); });
    AdvEdit1->installEventFilter(this);
    DBGridEh1->view()->installEventFilter(this);
    DateTimePicker1->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 1, 1)));
    DateTimePicker2->setDateTime(QDateTime::currentDateTime());
    ShiftUi::FillHandlers(AdvComboBox1, handlers);
    reload();
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, this, &ShiftListDialog::reload);
    connect(AdvEdit1, &QLineEdit::textChanged, this, &ShiftListDialog::reload);
    connect(DateTimePicker1, &QDateTimeEdit::dateTimeChanged, this, &ShiftListDialog::reload);
    connect(DateTimePicker2, &QDateTimeEdit::dateTimeChanged, this, &ShiftListDialog::reload);
    AdvEdit1->setFocus();
}

Shift::Window ShiftListDialog::window() const
{
    return {ShiftUi::PickerText(DateTimePicker1), ShiftUi::PickerText(DateTimePicker2)};
}

QString ShiftListDialog::handler() const { return ShiftUi::ChosenHandler(AdvComboBox1); }
QString ShiftListDialog::number() const { return AdvEdit1->text(); }
QString ShiftListDialog::currentId() const { return DBGridEh1->currentValue(QStringLiteral("id")).toString(); }

void ShiftListDialog::reload()
{
    WaitCursor wait;
    ShiftUi::Fill(DBGridEh1, listRows());
}

void ShiftListDialog::openDetail()
{
    if (!m_following) return;
    const QString id = DBGridEh1->rowCount() > 0 ? currentId() : QString();
    ShiftUi::Fill(DBGridEh2, id.isEmpty() ? Shift::Rows{} : lineRows(id));
}

void ShiftListDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        act();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool ShiftListDialog::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            act();
            return true;
        }
        if (o == AdvEdit1 && ShiftUi::MoveRow(DBGridEh1, k)) return true;
    }
    return QDialog::eventFilter(o, e);
}
}
