// Pinyin short codes: the whole call as the editors and imports make it (text to GBK,
// conversion, back to text), and the table walk alone over GBK bytes.
#include "backoffice/masterdata/engine/gbk.h"
#include "backoffice/masterdata/engine/pinyin.h"
#include <benchmark/benchmark.h>

static const QString Name = QStringLiteral("康师傅红烧牛肉面 五连包 105g×5");

static void BM_PinyinCode(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Pinyin::PinyinCode(Name));
}
BENCHMARK(BM_PinyinCode);

static void BM_PinyinCodeStrBytes(benchmark::State &state)
{
    const QByteArray gbk = Gbk::fromUnicode(Name);
    QByteArray out;
    for (auto _ : state) {
        Pinyin::PinyinCodeStr(gbk, 0, 50, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * gbk.size());
}
BENCHMARK(BM_PinyinCodeStrBytes);

BENCHMARK_MAIN();
