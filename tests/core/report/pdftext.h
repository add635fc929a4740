#pragma once
// Reading back what a rendered PDF says (pdftotext from poppler-utils).
#include <QProcess>
#include <QString>
#include <QStringList>

namespace PdfText {
// The text of the whole file, or of one page (1-based) when `page` > 0.
inline QString read(const QString &pdf, int page = 0, bool layout = false)
{
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(60000);
    // exactly the characters the text layer gives: what a shop's search finds
    return QString::fromUtf8(p.readAllStandardOutput());
}
// Page count from the form feeds pdftotext puts after every page.
inline int pages(const QString &pdf) { return int(read(pdf).count(QChar(u'\f'))); }
// Text with all white space removed, so values split by the layout still match.
inline QString squeezed(const QString &s)
{
    QString out;
    for (QChar c : s)
        if (!c.isSpace()) out += c;
    return out;
}
}
