// A run of 1,000 labels: opening the preview (the whole run laid out and its first
// page drawn) and printing every page to PDF, on a roll (one label a page) and on
// A4 sheets (three across). Counters give the time per label.
#include "core/report/labels.h"
#include "core/report/reportpaint.h"
#include "core/report/reportxml.h"
#include "core/reportui/reportpreview.h"
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kLabels = 1000;

Report::Template labelTemplate(const char *file)
{
    Report::Template t;
    QString why;
    if (!Report::loadTemplate(QStringLiteral(KORVEX_SOURCE_DIR "/BarCode/") + QLatin1String(file), &t, &why))
        qFatal("%s", qPrintable(why));
    return t;
}

void fillRun()
{
    QList<Labels::Item> items;
    for (int i = 0; i < 100; ++i) {
        DmServices::LabelRecord r{QStringLiteral("%1").arg(i + 1, 5, 10, QChar(u'0')), QStringLiteral("商品名称%1号").arg(i),
                                  QStringLiteral("69012345%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("12.50"),
                                  QStringLiteral("11.80"), QStringLiteral("瓶"), QStringLiteral("500ml")};
        items << Labels::Item{r, kLabels / 100};
    }
    QString why;
    Labels::fill(items, &why);
}

void perLabel(benchmark::State &state)
{
    state.counters["labels"] = kLabels;
    state.counters["per_label"] = benchmark::Counter(kLabels, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

void BM_PreviewFirstPage(benchmark::State &state, const char *file)
{
    const Report::Template t = labelTemplate(file);
    fillRun();
    const Report::ReportData data = Labels::data(kLabels);
    for (auto _ : state) {
        TF_ReportPreview preview(t, data); // lays the run out and draws the first page
        benchmark::DoNotOptimize(preview.document().pageCount());
    }
    perLabel(state);
}

void BM_AllPagesToPdf(benchmark::State &state, const char *file)
{
    const Report::Template t = labelTemplate(file);
    fillRun();
    const Report::ReportData data = Labels::data(kLabels);
    QTemporaryDir dir;
    for (auto _ : state) {
        const Report::Document doc = Report::layout(t, data);
        if (!Report::renderPdf(doc, dir.filePath(QStringLiteral("labels.pdf")))) state.SkipWithError("PDF not written");
        state.counters["pages"] = doc.pageCount();
    }
    perLabel(state);
}
}

BENCHMARK_CAPTURE(BM_PreviewFirstPage, roll_40x30, "roll_40x30_code128.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreviewFirstPage, a4_3x10, "A4_3x10.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllPagesToPdf, roll_40x30, "roll_40x30_code128.xml")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_AllPagesToPdf, a4_3x10, "A4_3x10.xml")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
