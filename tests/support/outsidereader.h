#pragma once
// Programs nobody here wrote, run on what ours wrote: Python's standard library and
// openpyxl, poppler's tools, zbarimg. scripts/install-deps installs each of them, so a
// missing one is a failure of the machine's set-up, reported as such, never a skip.
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace OutsideReader {
struct Result {
    bool ran = false;  // the program was found and finished
    int exitCode = -1;
    QString out, err;
};

// Runs `program` (an absolute path) with `args`, `input` on its standard input.
inline Result run(const QString &program, const QStringList &args, const QByteArray &input = {}, int timeoutMs = 120000)
{
    Result r;
    if (!QFileInfo(program).isExecutable()) {
        r.err = program + QStringLiteral(" is missing: run scripts/install-deps");
        return r;
    }
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) { r.err = program + QStringLiteral(" did not start"); return r; }
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) { p.kill(); p.waitForFinished(); r.err = program + QStringLiteral(" did not finish"); return r; }
    r.ran = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Debian's own Python (not whatever python3 comes first on the search path), with the
// packages install-deps put beside it. The script runs as "-c"; `args` reach it as
// sys.argv[1:], `input` as its standard input.
inline Result python(const QString &script, const QStringList &args = {}, const QByteArray &input = {})
{
    return run(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args, input);
}
}

namespace OutsideReader {
// A workbook's first sheet as openpyxl reads it: one entry per filled cell, keyed
// "A1", giving the Python type of its value ("str", "int", "float", "datetime"),
// the value as Python prints it and the cell's number format.
struct Cell {
    QString type, value, format;
};
inline QHash<QString, Cell> workbookCells(const QString &xlsx, QString *error = nullptr)
{
    const Result r = python(QStringLiteral(
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "        if c.value is not None:\n"
        "            print('\\t'.join([c.coordinate, type(c.value).__name__, str(c.value), c.number_format]))\n"),
        {xlsx});
    QHash<QString, Cell> out;
    if (!r.ran || r.exitCode != 0) {
        if (error) *error = r.err;
        return out;
    }
    for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() == 4) out.insert(f[0], Cell{f[1], f[2], f[3]});
    }
    return out;
}
}

namespace OutsideReader {
// The barcodes on the pages of a PDF as zbarimg reads them from poppler's 300 dpi
// pictures of the pages: "EAN-13:6901234567892", "CODE-128:...", sorted.
inline QStringList pdfBarcodes(const QString &pdf, QString *error = nullptr)
{
    const QString prefix = pdf + QStringLiteral(".page");
    const Result png = run(QStringLiteral("/usr/bin/pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefix});
    if (!png.ran || png.exitCode != 0) {
        if (error) *error = png.err;
        return {};
    }
    QStringList pages;
    const QFileInfo base(prefix);
    for (const QFileInfo &f : base.dir().entryInfoList({base.fileName() + QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        pages << f.absoluteFilePath();
    const Result r = run(QStringLiteral("/usr/bin/zbarimg"), QStringList{QStringLiteral("-q")} + pages);
    // zbarimg ends with 4 when it found no barcode at all
    if (!r.ran || (r.exitCode != 0 && r.exitCode != 4)) {
        if (error) *error = r.err;
        return {};
    }
    QStringList out = r.out.split(u'\n', Qt::SkipEmptyParts);
    out.sort();
    return out;
}
}
