// Searching a 1,000-page book again, from the page texts its first scan kept:
//   second scan, for another word on no page / the first scan of the same book,
//   which reads every page from PDFium; both through the search worker's memory,
//   measured in alternating rounds on a fresh memory each round.
// Usage: search_memory_bench [rounds]
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/BookLikePdf.h"
#include "bench/support/Median.h"
#include "reader/engine/PdfTextReader.h"
#include "reader/engine/PdfiumHandles.h"
#include "reader/session/PageTextMemory.h"

namespace sumberlaras {
namespace {

constexpr int kPages = 1000;
using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// A scan from the first page for a word on no page: every later page is asked.
double scan(reader::PageTextMemory& texts, const char16_t* word) {
    const auto start = Steady::now();
    const reader::ScanResult r = reader::scanPages(
        word, true, 0, texts.pageCount(),
        [&texts](int page, std::u16string_view folded) { return texts.pageContains(page, folded); },
        {});
    const double ms = msSince(start);
    if (r.end != reader::ScanEnd::NotFound)
        std::fprintf(stderr, "unexpected scan result\n");
    return ms;
}

} // namespace
} // namespace sumberlaras

int main(int argc, char** argv) {
    using namespace sumberlaras;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const QByteArray bytes = bench::announcedBookLikePdf(kPages);
    auto doc = std::make_shared<pdfium::DocumentHandle>(
        std::vector<uint8_t>(bytes.begin(), bytes.end()), "");
    const auto pages = std::make_shared<const TPdfTextReader>(doc);

    std::vector<double> first, second;
    std::size_t held = 0;
    for (int r = 0; r < rounds; ++r) {
        reader::PageTextMemory texts(pages->PageCount(),
                                     [pages](int page) { return pages->PageText(page); });
        first.push_back(scan(texts, u"perpustakaan"));
        second.push_back(scan(texts, u"universitas"));
        held = texts.charsHeld();
        texts.release();
    }
    const double firstMs = bench::median(first), secondMs = bench::median(second);
    std::printf("first scan: %.1f ms; second scan, another word: %.2f ms; ratio %.4f "
                "(goal <= 0.05)\n",
                firstMs, secondMs, secondMs / firstMs);
    std::printf("  texts kept for the book: %.1f MB in memory\n",
                static_cast<double>(held * sizeof(char16_t)) / 1e6);
    return 0;
}
