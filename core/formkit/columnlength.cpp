#include "core/formkit/columnlength.h"
#include "core/base/msg.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>

namespace ColumnLength {

void limit(QLineEdit *edit, const QString &table, const QString &column, const QString &conn)
{
    const int n = of(table, column, conn);
    if (edit && n > 0) edit->setMaxLength(n);
}

int smallest(const QList<std::pair<QString, QString>> &columns, const QString &conn)
{
    int n = 0;
    for (const auto &[table, column] : columns) {
        const int c = of(table, column, conn);
        if (c > 0 && (n == 0 || c < n)) n = c;
    }
    return n;
}

void limit(QLineEdit *edit, const QList<std::pair<QString, QString>> &columns, const QString &conn)
{
    const int n = smallest(columns, conn);
    if (edit && n > 0) edit->setMaxLength(n);
}

QString tooLongText(const QString &caption, int length)
{
    return caption + QStringLiteral("最多只能输入%1个字！").arg(length);
}

void limit(QPlainTextEdit *edit, const QString &caption, const QList<std::pair<QString, QString>> &columns,
           const QString &conn)
{
    const int n = smallest(columns, conn);
    if (!edit || n <= 0) return;
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, caption, n] {
        const QString text = edit->toPlainText();
        if (text.size() <= n) return;
        {
            const QSignalBlocker quiet(edit);
            edit->setPlainText(text.left(n));
            edit->moveCursor(QTextCursor::End);
        }
        const QPointer<QPlainTextEdit> alive(edit);
        Msg::information(tooLongText(caption, n));
        if (alive) alive->setFocus();
    });
}

QList<KvGridColumn> limited(QList<KvGridColumn> grid, const QString &field, const QList<std::pair<QString, QString>> &columns,
                            const QString &conn)
{
    const int n = smallest(columns, conn);
    for (KvGridColumn &c : grid)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) c.maxLength = n;
    return grid;
}
}
