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
    // The CJK fonts map some ideographs and the look-alike Kangxi radicals to one
    // glyph, so the text read back may hold radicals (⽂ for 文): NFKC folds them.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
// Page count from the form feeds pdftotext puts after every page.
inline int pages(const QString &pdf) { return int(read(pdf).count(QChar(u'\f'))); }
// Text with all white space removed, so values split by the layout still match.
inline QString squeezed(const QString &s)
{
    QString out;
    // Radical and regional look-alikes that share a glyph with the character printed.
    static const QList<QPair<QChar, QChar>> alike = {{QChar(0x2EC6), QChar(0x89D2)}, {QChar(0x2EDA), QChar(0x9875)},
                                                     {QChar(0x6236), QChar(0x6237)}, {QChar(0x2F3E), QChar(0x6237)}};
    for (QChar c : s.normalized(QString::NormalizationForm_KC)) {
        if (c.isSpace()) continue;
        for (const auto &a : alike) if (c == a.first) c = a.second;
        out += c;
    }
    return out;
}
}
