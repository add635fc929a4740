#include "core/reportui/documentprinter.h"
#include "core/base/msg.h"
#include "core/reportui/reportpreview.h"

namespace {
DocumentPrinter::Sink &defaultSink()
{
    static DocumentPrinter::Sink s;
    return s;
}
}

DocumentPrinter::DocumentPrinter(QWidget *parent) : m_parent(parent)
{
    if (defaultSink())
        m_sink = defaultSink();
    else
        m_sink = [this](const Report::Template &t, const Report::ReportData &d) {
            if (m_dialog)
                ReportPreview::printWithDialog(t, d, m_parent, m_failure);
            else if (m_direct)
                ReportPreview::printDirect(t, d, m_parent, m_failure);
            else
                ReportPreview::show(t, d, m_parent);
        };
}

void DocumentPrinter::setDefaultSink(Sink sink) { defaultSink() = std::move(sink); }

void DocumentPrinter::setSaved(const QString &number)
{
    m_failure = QStringLiteral("单据已保存，单号：") + number + QStringLiteral("\r无法打开打印机，该单据没有打印。");
}

void DocumentPrinter::Print(Kind kind, const QString &no) { Print(kind, no, {}); }

void DocumentPrinter::Print(Kind kind, const QString &no, const QMap<QString, QString> &extra)
{
    Report::Template t;
    Report::ReportData d;
    QString error;
    if (!Prepare(kind, no, &t, &d, &error)) {
        Msg::error(error);
        return;
    }
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) d.setVariable(it.key(), it.value());
    if (m_sink) m_sink(t, d);
}
