// Rendering a page in the night theme against rendering it as printed, the same
// page at the same size, in alternating rounds of one run:
//   text pages   (a heading and forty lines each)             night / normal
//   photo page   (a large photograph, a caption and a panel)   night / normal
//   scan page    (one full-page picture, its lightness inverted) night / normal
// Usage: theme_bench [rounds]
#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/support/BookLikePdf.h"
#include "bench/support/Median.h"
#include "reader/engine/PdfDocument.h"

namespace sumberlaras {
namespace {

using Steady = std::chrono::steady_clock;
constexpr int kTextPages = 8;
constexpr int kWidth = 1224, kHeight = 1584; // a page at twice its size in points

QByteArray pictureBook() {
    testing::FixturePage photo{{{QStringLiteral("Gambar 1. Sawah di lereng gunung"), {72, 560}, 11},
                                {QStringLiteral("Bab 3 Pertanian"), {72, 90}, 20}}};
    photo.images = {{bench::grainyPhotograph(1200, 900), QRectF(72, 120, 468, 351)}};
    photo.boxes = {testing::FixtureBox{QRectF(72, 600, 468, 120), QColor(0xEE, 0xEE, 0xEE),
                                       QColor(0x99, 0x99, 0x99)}};
    for (int line = 0; line < 6; ++line)
        photo.lines.append({QStringLiteral("Petani menanam padi di musim hujan, lalu memanen."),
                            {84, 625.0 + line * 16},
                            10.5});
    testing::FixturePage scan;
    QImage paper = bench::grainyPhotograph(1275, 1650); // a page scanned at 150 dpi
    paper.fill(QColor(246, 242, 232));
    for (int y = 150; y < 1500; y += 30)
        for (int x = 150; x < 1125; ++x)
            for (int t = 0; t < 8; ++t)
                paper.setPixel(x, y + t, qRgb(40, 38, 44));
    scan.images = {{paper, QRectF(0, 0, 612, 792)}};
    return testing::makePdf({photo, scan});
}

double renderMs(TPdfDocument& doc, int first, int count, PageTheme theme) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const auto start = Steady::now();
    for (int p = first; p < first + count; ++p)
        doc.Pages(p)->Render(image.bits(), kWidth, kHeight, static_cast<int>(image.bytesPerLine()),
                             0, 0, kWidth, kHeight, TPdfRotation::prNone, 0, 0xFFFFFFFF, theme);
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count() / count;
}

void compare(const char* name, TPdfDocument& doc, int first, int count, int rounds,
             const char* goal) {
    for (const PageTheme t : {PageTheme::Normal, PageTheme::Night})
        renderMs(doc, first, count, t); // pages opened and fonts loaded, untimed
    std::vector<double> normal, night;
    for (int r = 0; r < rounds; ++r) {
        normal.push_back(renderMs(doc, first, count, PageTheme::Normal));
        night.push_back(renderMs(doc, first, count, PageTheme::Night));
    }
    const double n = bench::median(normal), d = bench::median(night);
    std::printf("%s: night %.2f ms, normal %.2f ms a page; ratio %.3f%s\n", name, d, n, d / n,
                goal);
}

} // namespace
} // namespace sumberlaras

int main(int argc, char** argv) {
    using namespace sumberlaras;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    TPdfDocument text, pictures;
    const QByteArray textBytes = bench::bookLikePdf(kTextPages);
    text.LoadFromMemory(std::vector<uint8_t>(textBytes.begin(), textBytes.end()));
    const QByteArray pictureBytes = pictureBook();
    pictures.LoadFromMemory(std::vector<uint8_t>(pictureBytes.begin(), pictureBytes.end()));
    std::printf("pages rendered at %d x %d pixels, %d rounds, medians\n", kWidth, kHeight, rounds);
    compare("text pages", text, 0, kTextPages, rounds, " (goal <= 1.15)");
    compare("photo page", pictures, 0, 1, rounds, " (goal <= 1.15)");
    compare("scan page, inverted", pictures, 1, 1, rounds, "");
    return 0;
}
