// What a receipt costs the counter before its bytes reach the printer port: the bit
// image of the largest picture the settings accept (500 x 500 pixels, a logo or QR
// code), and the raw receipt of a 30-line sale with member, logo and QR code, two
// copies. Neither touches the database.
#include "pos/engine/posprintbmp.h"
#include "pos/engine/receipt.h"
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QString picture(const QTemporaryDir &dir)
{
    QImage image(500, 500, QImage::Format_RGB32);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) image.setPixel(x, y, ((x / 7 + y / 5) % 3) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QString path = dir.filePath(QStringLiteral("logo.bmp"));
    image.save(path, "BMP");
    return path;
}

void BitImage500(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = picture(dir);
    qint64 bytes = 0;
    for (auto _ : state) {
        Pos::TPosPrintBmp bmp(path);
        const QByteArray seq = bmp.GetBuffer();
        bytes = seq.size();
        benchmark::DoNotOptimize(seq.constData());
    }
    state.counters["bytes"] = double(bytes);
}

void RawReceipt30Lines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray image = Pos::TPosPrintBmp(picture(dir)).GetBuffer();
    Pos::ReceiptRecord r;
    r.number = QStringLiteral("LS2024051703-0001");
    r.dateTime = QStringLiteral("2024-05-17 10:00:00");
    r.cashier = QStringLiteral("收银三");
    for (int i = 0; i < 30; ++i) {
        Pos::ReceiptLine l;
        l.code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
        l.name = QStringLiteral("商品名称%1").arg(i);
        l.dj = l.zhj = 12;
        l.sl = 2;
        l.dzl = 1;
        l.zje = 24;
        r.lines << l;
    }
    r.member = Pos::ReceiptMember{QStringLiteral("M1"), QStringLiteral("会员一"), QStringLiteral("普通"), {}, {}, 1, 720, 80, 900};
    r.figures.receivable = r.figures.cash = 720;
    Pos::ReceiptSettings s;
    s.style = Pos::Raw58;
    s.title1 = QStringLiteral("欢迎光临");
    s.footer1 = QStringLiteral("谢谢惠顾");
    s.copies = 2;
    s.drawer = s.logo = s.qrCode = true;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray out = Pos::RawReceipt(r, s, image, image);
        bytes = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.counters["bytes"] = double(bytes);
}
}

BENCHMARK(BitImage500)->Unit(benchmark::kMillisecond);
BENCHMARK(RawReceipt30Lines)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
