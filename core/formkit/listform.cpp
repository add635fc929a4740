#include "core/formkit/listform.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/base/refusal.h"
#include "core/db/dberror.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TKvListForm::TKvListForm(QWidget *parent) : TKvForm(parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    m_toolRow = new QWidget(this);
    m_toolRow->setObjectName(QStringLiteral("Panel1"));
    auto *h = new QHBoxLayout(m_toolRow);
    h->setContentsMargins(2, 2, 2, 2);
    struct B { const char *name, *text; QStyle::StandardPixmap icon; };
    const B defs[CmdCount] = {
        {"btnAdd", "添加(F2)", QStyle::SP_FileDialogNewFolder},
        {"btnEdit", "修改(F3)", QStyle::SP_FileDialogDetailedView},
        {"btnDelete", "删除(F4)", QStyle::SP_TrashIcon},
        {"btnExport", "导出(F5)", QStyle::SP_DialogSaveButton},
        {"btnPrint", "打印(F6)", QStyle::SP_FileIcon},
        {"btnClose", "退出(Esc)", QStyle::SP_DialogCloseButton},
    };
    for (int c = 0; c < CmdCount; ++c) {
        auto *b = new QToolButton(m_toolRow);
        b->setObjectName(QLatin1String(defs[c].name));
        b->setText(QString::fromUtf8(defs[c].text));
        b->setIcon(style()->standardIcon(defs[c].icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, c] { run(Command(c)); });
        m_buttons[c] = b;
        m_visible[c] = true;
        h->addWidget(b);
    }
    h->addSpacing(12);
    auto *label = new QLabel(QStringLiteral("查询："), m_toolRow);
    h->addWidget(label);
    m_search = new QLineEdit(m_toolRow);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setPlaceholderText(QStringLiteral("输入编号或名称后按回车查询"));
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(180);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { Refresh(); });
    h->addWidget(m_search);
    m_showDisabled = new QCheckBox(m_toolRow);
    m_showDisabled->setObjectName(QStringLiteral("CheckBox1"));
    m_showDisabled->hide();
    connect(m_showDisabled, &QCheckBox::toggled, this, [this] { Refresh(); });
    h->addWidget(m_showDisabled);
    h->addStretch();
    v->addWidget(m_toolRow);

    m_grid = new TKvGrid(this);
    v->addWidget(m_grid, 1);
    connect(m_grid, &TKvGrid::rowDoubleClicked, this, [this](int) { run(CmdEdit); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto *n7 = m_popup->addAction(QStringLiteral("设置显示列"));
    n7->setObjectName(QStringLiteral("N7"));
    connect(n7, &QAction::triggered, this, [this] { GridServices::SeTtitle(m_grid, this); });
    auto *filter = m_popup->addAction(QStringLiteral("显示筛选行"));
    filter->setObjectName(QStringLiteral("NFilter"));
    filter->setCheckable(true);
    connect(filter, &QAction::toggled, m_grid, &TKvGrid::setFilterRowVisible);
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_popup->popup(m_grid->view()->viewport()->mapToGlobal(p)); });
}

void TKvListForm::setCommandVisible(Command c, bool on)
{
    m_visible[c] = on;
    m_buttons[c]->setVisible(on);
}

QAction *TKvListForm::addPopupCommand(Command c, const QString &objectName, const QString &text)
{
    QAction *before = m_popup->findChild<QAction *>(QStringLiteral("N7"));
    auto *a = new QAction(text, m_popup);
    a->setObjectName(objectName);
    m_popup->insertAction(before, a);
    connect(a, &QAction::triggered, this, [this, c] { run(c); });
    return a;
}

void TKvListForm::setShowDisabledText(const QString &text)
{
    m_showDisabled->setText(text);
    m_showDisabled->setVisible(!text.isEmpty());
}

QString TKvListForm::searchText() const { return m_search->text().trimmed(); }
bool TKvListForm::showDisabled() const { return m_showDisabled->isVisible() && m_showDisabled->isChecked(); }

void TKvListForm::Export() { GridIO::Export(*m_grid, this); }
void TKvListForm::Print() { GridIO::PrintPreview(*m_grid, listTitle(), this); }

void TKvListForm::run(Command c)
{
    if (!m_visible[c]) return;
    const QVariant key = m_keyField.isEmpty() ? QVariant() : m_grid->currentValue(m_keyField);
    m_savedKey = QVariant();
    switch (c) {
    case CmdAdd:
        Add();
        if (m_savedKey.isValid()) m_grid->locate(m_keyField, m_savedKey);
        break;
    case CmdEdit:
        if (m_grid->rowCount() == 0) break;
        Edit();
        if (!m_keyField.isEmpty()) m_grid->locate(m_keyField, m_savedKey.isValid() ? m_savedKey : key);
        break;
    case CmdDelete:
        if (m_grid->rowCount() > 0) Delete();
        break;
    case CmdExport: Export(); break;
    case CmdPrint: Print(); break;
    case CmdClose: closeForm(); break;
    default: break;
    }
}

bool TKvListForm::deleteCurrent(const QString &question, const std::function<void()> &check,
                                const std::function<void()> &remove)
{
    if (m_grid->currentRow() < 0) return false;
    const int shownRow = m_grid->view()->currentIndex().row();
    bool removed = false;
    FormGuard::run(this, [&] {
        if (check) check();
        if (!Msg::question(question, QStringLiteral("系统提示"), false)) return;
        remove();
        removed = true;
    }, {.errorCaption = QStringLiteral("删除失败")});
    if (!removed) return false;
    Refresh();
    // the row below the deleted one moved up into its place
    const int n = m_grid->rowCount();
    if (n > 0) m_grid->setCurrentRow(m_grid->sourceRow(qMin(shownRow, n - 1)));
    return true;
}

void TKvListForm::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: run(CmdAdd); break;
    case Qt::Key_F3: run(CmdEdit); break;
    case Qt::Key_F4: run(CmdDelete); break;
    case Qt::Key_F5: run(CmdExport); break;
    case Qt::Key_F6: run(CmdPrint); break;
    case Qt::Key_Escape: run(CmdClose); break;
    default: break;
    }
}

void TKvListForm::showEvent(QShowEvent *e)
{
    if (!m_layoutRestored) {
        m_layoutRestored = true;
        for (TKvGrid *g : findChildren<TKvGrid *>()) g->restoreLayout(objectName());
    }
    TKvForm::showEvent(e);
    fitToolRow();
}

void TKvListForm::resizeEvent(QResizeEvent *e)
{
    TKvForm::resizeEvent(e);
    fitToolRow();
}

void TKvListForm::fitToolRow()
{
    // On a narrow screen (1024 pixels) the row of commands, search box, check box and a
    // form's own buttons would overlap: the commands give up their icons first, then
    // the search box some of its width. Their captions, with the keys, stay.
    const QMargins m = layout()->contentsMargins();
    const int room = width() - m.left() - m.right();
    const auto apply = [this, room](bool icons, int search) {
        for (QToolButton *b : m_buttons) b->setToolButtonStyle(icons ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
        m_search->setMinimumWidth(search);
        m_toolRow->layout()->invalidate();
        return m_toolRow->layout()->minimumSize().width() <= room;
    };
    if (!apply(true, 180) && !apply(false, 180)) apply(false, 120);
}

void TKvListForm::FormClose()
{
    if (!m_layoutRestored) return; // never shown: nothing the user could have changed
    for (TKvGrid *g : findChildren<TKvGrid *>()) g->saveLayout(objectName());
}
