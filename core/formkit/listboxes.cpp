#include "core/formkit/listboxes.h"
#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include <QComboBox>
#include <QToolButton>

namespace ListBoxes {
void refill(QComboBox *box, const QStringList &items, bool chooseSingle)
{
    const QString chosen = box->currentIndex() >= 0 ? box->currentText() : QString();
    QStringList now;
    for (int i = 0; i < box->count(); ++i) now << box->itemText(i);
    int index = chosen.isEmpty() ? -1 : int(items.indexOf(chosen));
    if (index < 0 && chooseSingle && items.size() == 1) index = 0;
    if (now == items && index == box->currentIndex()) return;
    {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(index < 0 ? -1 : index);
    }
    // tell the form only when the choice itself changed
    if (box->currentText() != chosen) {
        emit box->currentIndexChanged(box->currentIndex());
        emit box->currentTextChanged(box->currentText());
    }
}

void follow(QComboBox *box, ListChanges::List list, std::function<QStringList()> read)
{
    const bool warehouses = list == ListChanges::List::Warehouses;
    QObject::connect(&ListChanges::instance(), &ListChanges::changed, box, [box, list, warehouses, read](ListChanges::List l) {
        if (l != list) return;
        FormGuard::run(box, [&] {
            refill(box, read(), warehouses);
        });
    });
}

QToolButton *listButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
}
