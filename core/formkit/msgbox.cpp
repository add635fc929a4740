#include "core/formkit/msgbox.h"
#include "core/base/msg.h"
#include "core/formkit/titleroom.h"
#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace MsgBox {
namespace {
// A short text makes a narrow box whose title bar cuts the title to "系…": the box is
// kept wide enough for its title beside the window manager's buttons (the box sets its
// own size, so the room is a spacer of its layout). Called last, since the box lays
// itself out anew when its icon or buttons change.
void keepTitleRoom(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(TitleRoom::width(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
}

QWidget *boxParent()
{
    if (QWidget *w = QApplication::activeModalWidget()) return w;
    if (QWidget *w = QApplication::activeWindow()) return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMainWindow *>(w)) return w;
    return nullptr;
}

void install()
{
    Msg::setBackend([](const Msg::Request &r) -> int {
        QMessageBox box(boxParent());
        box.setWindowTitle(r.caption);
        box.setText(r.text);
        switch (r.icon) {
        case Msg::Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Msg::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Msg::Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Msg::Icon::Question: box.setIcon(QMessageBox::Question); break;
        }
        if (!r.question) {
            QPushButton *ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
            box.setDefaultButton(ok);
            keepTitleRoom(box);
            box.exec();
            return Msg::Ok;
        }
        QPushButton *yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        QPushButton *cancel = r.withCancel ? box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole) : nullptr;
        box.setDefaultButton(r.defaultButton == Msg::Yes ? yes : r.defaultButton == Msg::Cancel && cancel ? cancel : no);
        box.setEscapeButton(cancel ? cancel : no);
        keepTitleRoom(box);
        box.exec();
        if (box.clickedButton() == yes) return Msg::Yes;
        if (cancel && box.clickedButton() == cancel) return Msg::Cancel;
        return Msg::No;
    });
}
}
