#include "core/formkit/saveexitrow.h"
#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QShortcut>

SaveExitRow SaveExitRow::add(QDialog *dialog, QBoxLayout *into, std::function<void()> onSave, const QString &saveText,
                             const QString &exitText)
{
    SaveExitRow r;
    r.layout = new QHBoxLayout;
    r.save = new QPushButton(saveText, dialog);
    r.save->setObjectName(QStringLiteral("Button1"));
    r.save->setAutoDefault(false);
    r.exit = new QPushButton(exitText, dialog);
    r.exit->setObjectName(QStringLiteral("Button2"));
    r.exit->setAutoDefault(false);
    r.layout->addStretch();
    r.layout->addWidget(r.save);
    r.layout->addWidget(r.exit);
    into->addLayout(r.layout);
    QObject::connect(r.save, &QPushButton::clicked, dialog, [onSave] { onSave(); });
    QObject::connect(r.exit, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), dialog);
    f5->setContext(Qt::WindowShortcut);
    QObject::connect(f5, &QShortcut::activated, dialog, [save = r.save] {
        if (save->isVisible() && save->isEnabled()) save->click();
    });
    return r;
}

namespace FormFocus {
bool focusFirstField(QWidget *container)
{
    QWidget *w = container;
    // walk the tab chain from the container; the first widget inside it that takes
    // the keyboard and is no button is the first field
    for (int guard = 0; guard < 2000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == container) break;
        if (!container->isAncestorOf(w)) continue;
        if (qobject_cast<QAbstractButton *>(w)) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(container)) continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}
}
