#pragma once
// Printing without a printer that opens, for the prints after a save: while a
// MissingPrinter lives, every print goes to a PDF in a folder that does not exist, so
// it fails as a missing printer does. toldSavedNotPrinted checks the last box shown:
// the document saved under `number` first, then that it was not printed.
#include "core/reportui/reportpreview.h"
#include "tests/support/testsupport.h"
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace TestSupport {
class MissingPrinter {
public:
    MissingPrinter()
    {
        ReportPreview::setPrinterFactory([this] {
            auto p = std::make_unique<QPrinter>();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(m_dir.filePath(QStringLiteral("missing/folder/print.pdf")));
            return p;
        });
    }
    ~MissingPrinter() { ReportPreview::setPrinterFactory({}); }
    MissingPrinter(const MissingPrinter &) = delete;
    MissingPrinter &operator=(const MissingPrinter &) = delete;

private:
    QTemporaryDir m_dir;
};

inline ::testing::AssertionResult toldSavedNotPrinted(const QString &number)
{
    if (shownMessages().isEmpty()) return ::testing::AssertionFailure() << "no box shown";
    const QString told = shownMessages().last().request.text;
    if (told.startsWith(QStringLiteral("单据已保存，单号：") + number) && told.contains(QStringLiteral("无法打开打印机")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << told.toStdString();
}
}
