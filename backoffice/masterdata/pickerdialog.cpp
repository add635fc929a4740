#include "backoffice/masterdata/pickerdialog.h"
#include "core/admin/rights.h"
#include "core/base/msg.h"
#include "core/formkit/formguard.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TKvPickerDialog::TKvPickerDialog(const Texts &texts, QWidget *parent) : QDialog(parent), m_texts(texts)
{
    setObjectName(texts.formName);
    setWindowTitle(texts.caption);
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(texts.searchCaption, this));
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(texts.searchHint);
    AdvEdit1->setMinimumWidth(160);
    top->addWidget(AdvEdit1);
    auto button = [this, top](const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        top->addWidget(b);
        return b;
    };
    SpeedButton6 = button("SpeedButton6", QStringLiteral("查询"), QStringLiteral("快捷键是：F3"));
    SpeedButton1 = button("SpeedButton1", QStringLiteral("选中"), QStringLiteral("快捷键是：F4"));
    SpeedButton2 = button("SpeedButton2", QStringLiteral("新增"), QStringLiteral("快捷键是：F5"));
    SpeedButton3 = button("SpeedButton3", QStringLiteral("修改"), QStringLiteral("快捷键是：F6"));
    SpeedButton4 = button("SpeedButton4", QStringLiteral("退出"), QStringLiteral("快捷键是：Esc"));
    top->addStretch();
    v->addLayout(top);
    m_body = new QHBoxLayout;
    m_grid = new TKvGrid(this);
    m_grid->setFilterRowVisible(true);
    m_body->addWidget(m_grid, 1);
    v->addLayout(m_body, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(texts.status);
    v->addWidget(StatusBar1);
    connect(SpeedButton6, &QPushButton::clicked, this, &TKvPickerDialog::SpeedButton6Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TKvPickerDialog::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TKvPickerDialog::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TKvPickerDialog::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &TKvGrid::rowDoubleClicked, this, [this](int) { SpeedButton1Click(); });
    AdvEdit1->installEventFilter(this);
    m_grid->view()->installEventFilter(this);
    resize(760, 460);
}

int TKvPickerDialog::runQuery(std::function<int()> query)
{
    m_lastQuery = std::move(query);
    int rows = 0;
    FormGuard::run(this, [&] {
        WaitCursor wait;
        rows = m_lastQuery();
    });
    return rows;
}

void TKvPickerDialog::SpeedButton6Click()
{
    const QString text = AdvEdit1->text();
    runQuery([this, text] { return search(text); });
    // before the dialog shows (the callers' first search) there is nothing to focus
    if (isVisible()) AdvEdit1->setFocus();
}

void TKvPickerDialog::SpeedButton1Click()
{
    if (m_grid->rowCount() == 0 || m_grid->currentRow() < 0) return;
    accept();
}

void TKvPickerDialog::requery(const QString &code)
{
    if (code.isEmpty()) return;
    if (m_lastQuery) runQuery(m_lastQuery);
    m_grid->locate(m_texts.codeField, code.trimmed());
}

void TKvPickerDialog::SpeedButton2Click()
{
    if (!Rights::Check(Rights::Setup, m_texts.rightPosition, this)) return;
    requery(addRecord());
}

void TKvPickerDialog::SpeedButton3Click()
{
    if (m_grid->rowCount() == 0 || m_grid->currentRow() < 0) return;
    if (!Rights::Check(Rights::Setup, m_texts.rightPosition, this)) return;
    requery(editCurrent());
}

void TKvPickerDialog::moveRow(int delta)
{
    const int n = m_grid->rowCount();
    if (n == 0) return;
    const QModelIndex cur = m_grid->view()->currentIndex();
    const int shown = cur.isValid() ? cur.row() : -1;
    const int next = std::clamp(shown + delta, 0, n - 1);
    m_grid->setCurrentRow(m_grid->sourceRow(next));
}

bool TKvPickerDialog::functionKey(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (e->key()) {
    case Qt::Key_F2: AdvEdit1->setFocus(); AdvEdit1->selectAll(); return true;
    case Qt::Key_F3: SpeedButton6Click(); return true;
    case Qt::Key_F4: SpeedButton1Click(); return true;
    case Qt::Key_F5: SpeedButton2Click(); return true;
    case Qt::Key_F6: SpeedButton3Click(); return true;
    case Qt::Key_Escape: reject(); return true;
    default: return false;
    }
}

bool TKvPickerDialog::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (functionKey(k)) return true;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == AdvEdit1) {
        if (enter) {
            SpeedButton6Click();
            const int n = m_grid->rowCount();
            if (n == 0) {
                AdvEdit1->setFocus();
                AdvEdit1->selectAll();
            } else if (n == 1) {
                m_grid->setCurrentRow(m_grid->sourceRow(0));
                SpeedButton1Click();
            } else {
                m_grid->view()->setFocus();
            }
            return true;
        }
        if (k->key() == Qt::Key_Space) {
            SpeedButton1Click();
            return true;
        }
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            moveRow(k->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    } else if (o == m_grid->view() && enter) {
        SpeedButton1Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TKvPickerDialog::keyPressEvent(QKeyEvent *e)
{
    if (functionKey(e)) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

void TKvPickerDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    AdvEdit1->setFocus();
}
