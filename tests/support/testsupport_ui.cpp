#include "tests/support/testsupport_ui.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include "core/formkit/kvgrid.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>

namespace TestSupport {
namespace {
std::deque<std::function<int(QDialog *)>> g_dialogs;

void resetDialogs()
{
    if (!g_dialogs.empty()) ADD_FAILURE() << g_dialogs.size() << " scripted dialog answer(s) left unused";
    g_dialogs.clear();
    Modal::setHandler([](QDialog *d) -> int {
        if (g_dialogs.empty()) {
            ADD_FAILURE() << "unanswered modal dialog: " << d->metaObject()->className() << " \"" << d->windowTitle().toStdString() << "\"";
            return QDialog::Rejected;
        }
        auto h = g_dialogs.front();
        g_dialogs.pop_front();
        return h(d);
    });
}
}

void installDialogScripts() { addResetHook(resetDialogs); }

void showBoxesAsWindows(QWidget *screen, QStringList *shown)
{
    const QPointer<QWidget> back = screen;
    Msg::setBackend([back, shown](const Msg::Request &r) {
        QWidget box;
        box.setWindowFlag(Qt::Dialog);
        box.show();
        QApplication::setActiveWindow(&box);
        QApplication::processEvents();
        *shown << r.text;
        box.hide();
        QTimer::singleShot(0, qApp, [back] {
            if (back) QApplication::setActiveWindow(back);
        });
        return int(Msg::Ok);
    });
}

void answerNextDialog(std::function<int(QDialog *)> handler) { g_dialogs.push_back(std::move(handler)); }

QSize tabWidgetSize(int screenWidth) { return {screenWidth, 585}; }

QStringList layoutFaults(QWidget *form, int rows)
{
    QStringList faults;
    auto name = [](const QWidget *w) {
        QString n = w->objectName();
        if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
        if (auto *l = qobject_cast<const QLabel *>(w)) n += QLatin1Char('"') + l->text() + QLatin1Char('"');
        if (auto *b = qobject_cast<const QAbstractButton *>(w)) n += QLatin1Char('"') + b->text() + QLatin1Char('"');
        return n;
    };
    auto insideGrid = [form](const QWidget *w) {
        for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
            if (qobject_cast<const TKvGrid *>(p)) return true;
        return false;
    };
    // the area a control must lie in: the form, or the content of the scroll area it is in
    auto area = [form](const QWidget *w) -> const QWidget * {
        for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
            if (auto *s = qobject_cast<const QScrollArea *>(p); s && s->widget() && s->widget()->isAncestorOf(w)) return s->widget();
        return form;
    };
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(form) || insideGrid(w) || w->window() != form->window()) continue;
        const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w);
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget())) continue; // a list's own edit
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QAbstractSpinBox *>(w->parentWidget())) continue;
        if (field && (w->width() < 60 || w->width() < w->minimumSizeHint().width()))
            faults << QStringLiteral("%1 is %2 pixels wide").arg(name(w)).arg(w->width());
        const auto *label = qobject_cast<QLabel *>(w);
        const bool caption = (label && !label->text().isEmpty() && !label->wordWrap()) || qobject_cast<QAbstractButton *>(w);
        if (caption && w->width() + 1 < w->sizeHint().width())
            faults << QStringLiteral("%1 is cut: %2 of %3 pixels").arg(name(w)).arg(w->width()).arg(w->sizeHint().width());
        const QWidget *in = area(w);
        const QRect r(w->mapTo(in, QPoint(0, 0)), w->size());
        if ((field || caption) && !in->rect().contains(r))
            faults << QStringLiteral("%1 lies past the edge").arg(name(w));
    }
    for (TKvGrid *g : form->findChildren<TKvGrid *>()) {
        if (!g->isVisibleTo(form)) continue;
        const int shown = g->view()->viewport()->height() / qMax(1, g->view()->verticalHeader()->defaultSectionSize());
        if (shown < rows) faults << QStringLiteral("%1 shows %2 rows").arg(g->objectName()).arg(shown);
        // below its minimum the grid's footer is cut off
        if (g->height() < g->minimumHeight())
            faults << QStringLiteral("%1 is squeezed: %2 of %3 pixels high").arg(g->objectName()).arg(g->height()).arg(g->minimumHeight());
    }
    return faults;
}

void typeCell(TKvGrid *g, int row, const QString &field, const QString &text)
{
    QApplication::setActiveWindow(g->window());
    g->view()->setFocus();
    g->view()->setCurrentIndex(g->proxy()->mapFromSource(g->model()->index(row, g->model()->columnOf(field))));
    typeAtCursor(g, text);
}

void typeAtCursor(TKvGrid *g, const QString &text)
{
    ASSERT_EQ(QApplication::focusWidget(), g->view()) << "the keys are not in the grid";
    QTest::keyClicks(g->view(), text.left(1));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    const QModelIndex at = g->view()->currentIndex();
    ASSERT_NE(editor, g->view()) << "the current cell (column " << at.column() << ") took no typing";
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}
}
