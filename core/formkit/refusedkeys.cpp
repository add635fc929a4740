#include "core/formkit/refusedkeys.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace {
QString g_last;

class Filter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto *edit = qobject_cast<QLineEdit *>(o);
        if (!edit || !edit->validator() || edit->isReadOnly()) return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString typed = k->text();
        if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
        const QString n = RefusedKeys::notice(edit, typed);
        if (n.isEmpty()) return false;
        g_last = n;
        QApplication::beep();
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), n, edit);
        return false; // the validator drops the key itself
    }
};
}

namespace RefusedKeys {
void install()
{
    static Filter *f = nullptr;
    if (f || !qApp) return;
    f = new Filter(qApp);
    qApp->installEventFilter(f);
}

QString notice(QLineEdit *edit, const QString &typed)
{
    const QValidator *v = edit->validator();
    if (!v) return {};
    QString text = edit->text();
    int from = edit->cursorPosition(), len = 0;
    if (edit->hasSelectedText()) {
        from = edit->selectionStart();
        len = edit->selectedText().size();
    }
    text.replace(from, len, typed);
    int pos = from + typed.size();
    if (v->validate(text, pos) != QValidator::Invalid) return {};
    bool number = true;
    for (QChar c : typed)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+')) number = false;
    return number ? QStringLiteral("输入无效：超出这里允许的位数或范围。")
                  : QStringLiteral("输入无效：这里只能输入数字，“%1”不能输入。").arg(typed);
}

QString lastNotice() { return g_last; }
}
