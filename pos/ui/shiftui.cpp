#include "pos/ui/shiftui.h"
#include "core/formkit/kvgrid.h"
#include <QComboBox>
#include <QDateTimeEdit>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace Pos::ShiftUi {
namespace {
const QString kAll = QStringLiteral("所有员工");
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Tab leaves the picker for the next field instead of walking its six sections
// (Left and Right move between the sections, Up and Down change the one selected).
class Picker : public QDateTimeEdit {
public:
    using QDateTimeEdit::QDateTimeEdit;
protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};
}

void Fill(TKvGrid *grid, const Shift::Rows &rows)
{
    const QList<KvGridColumn> &cols = grid->model()->columns();
    QList<int> from;
    for (const KvGridColumn &c : cols) from << rows.column(c.field);
    QVector<QVector<QVariant>> out;
    out.reserve(rows.size());
    for (const auto &r : rows.rows) {
        QVector<QVariant> row(cols.size());
        for (int c = 0; c < cols.size(); ++c) row[c] = from[c] >= 0 ? r[from[c]] : QVariant();
        out << row;
    }
    grid->model()->setRows(out);
    if (!out.isEmpty()) grid->setCurrentRow(grid->sourceRow(0));
}

QMenu *PickMenu(QWidget *parent, const std::function<void(Shift::Pick)> &chosen)
{
    auto *menu = new QMenu(parent);
    const QStringList captions = Shift::PickCaptions();
    for (int i = 0; i < captions.size(); ++i)
        menu->addAction(captions[i], parent, [chosen, i] { chosen(Shift::Pick(i)); });
    return menu;
}

void FillHandlers(QComboBox *box, const QStringList &handlers)
{
    box->clear();
    box->addItem(kAll);
    box->addItems(handlers);
    box->setCurrentIndex(0);
}

QString ChosenHandler(const QComboBox *box) { return box->currentIndex() <= 0 ? QString() : box->currentText(); }

QDateTimeEdit *DateTimePicker(QWidget *parent, const QString &objectName)
{
    auto *e = new Picker(parent);
    e->setObjectName(objectName);
    e->setDisplayFormat(kFormat);
    e->setCalendarPopup(true);
    return e;
}

QString PickerText(const QDateTimeEdit *e) { return e->dateTime().toString(kFormat); }

void SetPicker(QDateTimeEdit *e, const QString &text) { e->setDateTime(QDateTime::fromString(text, kFormat)); }

bool PressFocusedButton(QWidget *dialog, QKeyEvent *k)
{
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    auto *b = qobject_cast<QPushButton *>(dialog->focusWidget());
    if (!b || !b->isEnabled()) return false;
    b->click();
    return true;
}

bool PressKeyButton(std::initializer_list<KeyButton> keys, QKeyEvent *k)
{
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    for (const KeyButton &kb : keys) {
        if (kb.key != k->key()) continue;
        if (!k->isAutoRepeat() && kb.button->isEnabled() && kb.button->isVisible()) kb.button->click();
        return true;
    }
    return false;
}

bool MoveRow(TKvGrid *grid, QKeyEvent *k)
{
    if (k->key() != Qt::Key_Up && k->key() != Qt::Key_Down) return false;
    const int n = grid->rowCount();
    if (n == 0) return true;
    int shown = 0;
    for (int r = 0; r < n; ++r)
        if (grid->sourceRow(r) == grid->currentRow()) shown = r;
    shown = std::clamp(shown + (k->key() == Qt::Key_Down ? 1 : -1), 0, n - 1);
    grid->setCurrentRow(grid->sourceRow(shown));
    return true;
}

void TabKeys(QWidget *dialog, QTabWidget *tabs)
{
    for (const int step : {1, -1}) {
        auto *s = new QShortcut(step > 0 ? QKeySequence(Qt::CTRL | Qt::Key_Tab) : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), dialog);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(s, &QShortcut::activated, tabs,
                         [tabs, step] { tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count()); });
    }
}

void OnRowChange(TKvGrid *grid, QObject *context, const std::function<void()> &changed)
{
    QObject::connect(grid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, context, [changed] { changed(); });
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, context, [changed] { changed(); });
}
}
