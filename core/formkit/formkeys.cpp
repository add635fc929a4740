#include "core/formkit/formkeys.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVariant>
#include <tuple>

namespace FormKeys {
namespace {
const char *kEscCloses = "kvEscCloses";
const char *kFocusBack = "kvEscFocusBack";

void hook(QObject *filter, QWidget *w)
{
    w->removeEventFilter(filter);
    w->installEventFilter(filter);
}
} // namespace

void watch(QObject *filter, QWidget *root)
{
    hook(filter, root);
    for (QWidget *w : root->findChildren<QWidget *>()) hook(filter, w);
}

bool watchAdded(QObject *filter, QEvent *e)
{
    if (e->type() != QEvent::ChildAdded) return false;
    if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(e)->child())) watch(filter, w);
    return true;
}

bool isEnter(const QKeyEvent *k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
}

QWidget *fieldOf(QWidget *w)
{
    if (!w) return nullptr;
    if (qobject_cast<QLineEdit *>(w) && w->parentWidget() &&
        (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
        return w->parentWidget();
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
        qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        return w;
    return nullptr;
}

bool popupOpen(const QWidget *field)
{
    auto *cb = qobject_cast<const QComboBox *>(field);
    return cb && cb->view() && cb->view()->isVisible();
}

bool inGrid(const QWidget *w, const QWidget *form)
{
    for (const QWidget *p = w; p && p != form; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p) || p->inherits("TKvGrid")) return true;
    return false;
}

namespace {
bool takesTab(const QWidget *w) { return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); }
} // namespace

QWidget *firstField(QWidget *form)
{
    QWidget *list = nullptr;
    // the focus chain runs through the whole window and comes back to the form
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (!form->isAncestorOf(w) || !takesTab(w)) continue;
        if (inGrid(w, form)) {
            if (!list && qobject_cast<QAbstractItemView *>(w)) list = w;
            continue;
        }
        if (QWidget *field = fieldOf(w)) return field;
    }
    return list;
}

void focusInto(QWidget *form)
{
    QWidget *focus = form->window()->focusWidget();
    if (focus && (focus == form || form->isAncestorOf(focus)) && focus->isVisible()) return;
    QWidget *target = form->focusWidget(); // the last one inside the form that had it
    if (!target || target == form || !form->isAncestorOf(target) || !target->isVisible() || !target->isEnabled() ||
        target->focusPolicy() == Qt::NoFocus)
        target = firstField(form);
    if (target) target->setFocus(Qt::OtherFocusReason);
}

void escCloses(QWidget *panel, QWidget *focusBack)
{
    panel->setProperty(kEscCloses, true);
    if (focusBack) panel->setProperty(kFocusBack, QVariant::fromValue<QObject *>(focusBack));
}

bool closeInnermostPanel(QWidget *form)
{
    QWidget *focus = form->window()->focusWidget();
    // the panel holding the focus, the deepest of them; else the one on top
    QWidget *panel = nullptr;
    auto rank = [focus](QWidget *p) {
        int depth = 0;
        for (QWidget *a = p; a; a = a->parentWidget()) ++depth;
        const int order = p->parentWidget() ? int(p->parentWidget()->children().indexOf(p)) : 0;
        return std::tuple(focus && p->isAncestorOf(focus), depth, order);
    };
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->property(kEscCloses).toBool() && w->isVisible() && (!panel || rank(w) > rank(panel))) panel = w;
    if (!panel) return false;
    closePanel(panel);
    return true;
}

void closePanel(QWidget *panel)
{
    QWidget *focus = panel->window()->focusWidget();
    const bool hadFocus = focus && panel->isAncestorOf(focus);
    panel->hide();
    auto *back = qobject_cast<QWidget *>(panel->property(kFocusBack).value<QObject *>());
    if (hadFocus && back && back->isVisible()) back->setFocus(Qt::OtherFocusReason);
}

void turnPagesByCtrlTab(QTabWidget *pages, QWidget *scope)
{
    const auto turn = [pages](int step) {
        const int n = pages->count();
        for (int i = 1; i < n; ++i) {
            const int p = (pages->currentIndex() + step * i + n) % n;
            if (pages->isTabVisible(p) && pages->isTabEnabled(p)) {
                pages->setCurrentIndex(p);
                return;
            }
        }
    };
    const struct {
        QKeySequence keys;
        int step;
    } keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1}, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto &k : keys) {
        auto *s = new QShortcut(k.keys, scope ? scope : pages);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(s, &QShortcut::activated, pages, [turn, step = k.step] { turn(step); });
    }
}
} // namespace FormKeys
