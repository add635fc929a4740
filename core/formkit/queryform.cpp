#include "core/formkit/queryform.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/waitcursor.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QDateEdit *dateEdit(const char *name, QWidget *parent)
{
    auto *d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}
} // namespace

TKvQueryForm::TKvQueryForm(QWidget *parent) : TKvForm(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    v->setSpacing(4);

    auto *filterRow = new QWidget(this);
    filterRow->setObjectName(QStringLiteral("Panel1"));
    m_filters = new QHBoxLayout(filterRow);
    m_filters->setContentsMargins(2, 2, 2, 2);
    m_filters->addWidget(new QLabel(QStringLiteral("日期："), filterRow));
    DateTimePicker1 = dateEdit("DateTimePicker1", filterRow);
    m_filters->addWidget(DateTimePicker1);
    m_filters->addWidget(new QLabel(QStringLiteral("至"), filterRow));
    DateTimePicker2 = dateEdit("DateTimePicker2", filterRow);
    m_filters->addWidget(DateTimePicker2);
    SpeedButton1 = new QToolButton(filterRow);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("更多查询"));
    SpeedButton1->setPopupMode(QToolButton::InstantPopup);
    auto *picks = new QMenu(SpeedButton1);
    picks->setObjectName(QStringLiteral("PopupMenu2"));
    const QStringList names = {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
                               QStringLiteral("本月"), QStringLiteral("本年"), QStringLiteral("所有")};
    for (int i = 0; i < names.size(); ++i) picks->addAction(names[i], this, [this, i] { SetDatePreset(i); });
    SpeedButton1->setMenu(picks);
    m_filters->addWidget(SpeedButton1);
    m_filters->addSpacing(8);
    BitBtn1 = new QPushButton(QStringLiteral("查询"), filterRow);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TKvQueryForm::BitBtn1Click);
    m_filters->addWidget(BitBtn1);
    m_filters->addStretch();
    v->addWidget(filterRow);

    auto *toolRow = new QWidget(this);
    toolRow->setObjectName(QStringLiteral("Panel2"));
    auto *t = new QHBoxLayout(toolRow);
    t->setContentsMargins(2, 0, 2, 0);
    auto tool = [&](const char *name, const char *text, QStyle::StandardPixmap icon, void (TKvQueryForm::*slot)()) {
        auto *b = new QToolButton(toolRow);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(text));
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, slot);
        t->addWidget(b);
        return b;
    };
    SpeedButton10 = tool("SpeedButton10", "导出(F2)", QStyle::SP_DialogSaveButton, &TKvQueryForm::ExportClick);
    SpeedButton12 = tool("SpeedButton12", "打印(F3)", QStyle::SP_FileIcon, &TKvQueryForm::PrintClick);
    SpeedButton3 = tool("SpeedButton3", "查看单据(F4)", QStyle::SP_FileDialogContentsView, &TKvQueryForm::DocumentClick);
    SpeedButton4 = tool("SpeedButton4", "退出(Esc)", QStyle::SP_DialogCloseButton, &TKvQueryForm::closeForm);
    t->addStretch();
    v->addWidget(toolRow);

    DBGridEh1 = new TKvGrid(this);
    v->addWidget(DBGridEh1, 1);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this](int) { DocumentClick(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char *name, const char *text, void (TKvQueryForm::*slot)()) {
        QAction *a = PopupMenu1->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item("N1", "导    出", &TKvQueryForm::ExportClick);
    item("N2", "打    印", &TKvQueryForm::PrintClick);
    item("N3", "查看单据", &TKvQueryForm::DocumentClick);
    PopupMenu1->addSeparator();
    QAction *columns = PopupMenu1->addAction(QStringLiteral("设置显示列"));
    columns->setObjectName(QStringLiteral("N7"));
    connect(columns, &QAction::triggered, this, [this] { GridServices::SeTtitle(DBGridEh1, this); });
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->view()->viewport()->mapToGlobal(p)); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    v->addWidget(StatusBar1);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 F4-查看单据 Esc-退出"));
}

QDate TKvQueryForm::dateFrom() const { return DateTimePicker1->date(); }
QDate TKvQueryForm::dateTo() const { return DateTimePicker2->date(); }
QString TKvQueryForm::dateFromText() const { return dateFrom().toString(QStringLiteral("yyyy-MM-dd")); }
QString TKvQueryForm::dateToText() const { return dateTo().toString(QStringLiteral("yyyy-MM-dd")); }

void TKvQueryForm::addFilter(const QString &caption, QWidget *filter)
{
    // before the stretch, the "查询" button and its spacing
    const int at = m_filters->indexOf(BitBtn1) - 1;
    filter->setParent(m_filters->parentWidget());
    if (!caption.isEmpty()) m_filters->insertWidget(at, new QLabel(caption, m_filters->parentWidget()));
    m_filters->insertWidget(m_filters->indexOf(BitBtn1) - 1, filter);
    if (auto *box = qobject_cast<QComboBox *>(filter))
        connect(box, &QComboBox::currentIndexChanged, this, &TKvQueryForm::BitBtn1Click);
}

void TKvQueryForm::setDocumentCommand(bool on)
{
    m_documents = on;
    SpeedButton3->setVisible(on);
    if (QAction *a = PopupMenu1->findChild<QAction *>(QStringLiteral("N3"))) a->setVisible(on);
}

void TKvQueryForm::setStatusText(const QString &text) { StatusBar1->showMessage(text); }

DateText::Range TKvQueryForm::datePick(int preset, const QDate &today) const { return DateText::quickRange(preset, today); }

void TKvQueryForm::BitBtn1Click()
{
    try {
        WaitCursor wait;
        Query();
    } catch (const DbError &e) {
        Msg::error(e.message(), QStringLiteral("系统信息"));
    }
}

void TKvQueryForm::SetDatePreset(int preset)
{
    const DateText::Range r = datePick(preset, QDate::currentDate());
    DateTimePicker1->setDate(r.from);
    DateTimePicker2->setDate(r.to);
    BitBtn1Click();
}

void TKvQueryForm::ExportClick() { GridIO::Export(*DBGridEh1, this); }

void TKvQueryForm::PrintClick() { GridIO::PrintPreview(*DBGridEh1, printTitle(), this); }

void TKvQueryForm::DocumentClick()
{
    if (!m_documents || DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    OpenDocument();
}

void TKvQueryForm::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: ExportClick(); break;
    case Qt::Key_F3: PrintClick(); break;
    case Qt::Key_F4: DocumentClick(); break;
    case Qt::Key_Escape: closeForm(); break;
    default: return;
    }
    e->accept();
}

void TKvQueryForm::showEvent(QShowEvent *e)
{
    if (!m_layoutRestored) {
        m_layoutRestored = true;
        DBGridEh1->restoreLayout(objectName());
    }
    TKvForm::showEvent(e);
}

void TKvQueryForm::FormClose()
{
    if (m_layoutRestored) DBGridEh1->saveLayout(objectName());
}
