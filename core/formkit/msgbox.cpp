#include "core/formkit/msgbox.h"
#include "core/base/msg.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace MsgBox {
void install()
{
    Msg::setBackend([](const Msg::Request &r) -> int {
        QMessageBox box(QApplication::activeWindow());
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
            box.exec();
            return Msg::Ok;
        }
        QPushButton *yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
        QPushButton *cancel = r.withCancel ? box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole) : nullptr;
        box.setDefaultButton(r.defaultButton == Msg::Yes ? yes : r.defaultButton == Msg::Cancel && cancel ? cancel : no);
        box.setEscapeButton(cancel ? cancel : no);
        box.exec();
        if (box.clickedButton() == yes) return Msg::Yes;
        if (cancel && box.clickedButton() == cancel) return Msg::Cancel;
        return Msg::No;
    });
}
}
