// The outline panel, against the PDFium work it cannot avoid, in alternating rounds:
//   building the panel of the stand-in dictionary's 1,000-entry outline (the walk,
//   the tree model, the tree view laid out) / a bare PDFium walk of the same
//   outline (each entry's title, destination and page);
//   marking the current entry on a page turn (long book, its four-level outline)
//   / a render of that page at the reader's size.
// Goals: 1.3 and 0.05. Usage: outline_bench [rounds]
#include <QApplication>
#include <QTreeView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/Median.h"
#include "reader/engine/PdfDocument.h"
#include "reader/engine/PdfiumHandles.h"
#include "reader/face/OutlinePanel.h"
#include "standin/Catalogue.h"
#include "standin/Media.h"

namespace sumberlaras {
namespace {

using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

std::vector<uint8_t> bookBytes(int id) {
    for (const standin::Book& b : standin::demoCatalogue().books)
        if (b.id == id) {
            const std::string pdf = standin::bookDocument(b);
            return {pdf.begin(), pdf.end()};
        }
    return {};
}

// What any outline needs of PDFium: every entry's title, destination and page.
double bareWalk(pdfium::FPDF_DOCUMENT doc, int* entries) {
    const auto& a = pdfium::api();
    const auto start = Steady::now();
    pdfium::Lock lock(pdfium::mutex());
    std::vector<unsigned short> title(256);
    int n = 0;
    auto walk = [&](auto& self, pdfium::FPDF_BOOKMARK b) -> void {
        for (; b; b = a.FPDFBookmark_GetNextSibling(doc, b)) {
            a.FPDFBookmark_GetTitle(b, title.data(), 512);
            if (pdfium::FPDF_DEST dest = a.FPDFBookmark_GetDest(doc, b))
                a.FPDFDest_GetDestPageIndex(doc, dest);
            ++n;
            self(self, a.FPDFBookmark_GetFirstChild(doc, b));
        }
    };
    walk(walk, a.FPDFBookmark_GetFirstChild(doc, nullptr));
    *entries = n;
    return msSince(start);
}

// The panel built for a book opened while another's outline is shown: the
// outline read, the tree's model and states set; and the view's first layout
// after it, which its next paint would do. `state` is not the one shown.
std::pair<double, double> buildPanel(const TPdfDocument& doc, OutlinePanel& panel,
                                     BookOutlineState& state) {
    // The last use of this state goes before the clock starts: a book opens once.
    state = {};
    const auto start = Steady::now();
    state = BookOutlineState{doc.Outline(), {}};
    panel.showBook(&state, nullptr, 0);
    const double built = msSince(start);
    panel.tree()->doItemsLayout();
    return {built, msSince(start)};
}

double renderPage(TPdfPage& page, std::vector<uint32_t>& pixels, int w, int h) {
    const auto start = Steady::now();
    page.Render(pixels.data(), w, h, w * 4, 0, 0, w, h, TPdfRotation::prNone, 0, 0xFFFFFFFF);
    return msSince(start);
}

} // namespace
} // namespace sumberlaras

int main(int argc, char** argv) {
    using namespace sumberlaras;
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 40;

    TPdfDocument dictionary;
    dictionary.LoadFromMemory(bookBytes(standin::kDictionaryBookId));
    pdfium::DocumentHandle bare(bookBytes(standin::kDictionaryBookId), "");
    OutlinePanel panel;
    panel.resize(300, 700);
    panel.show();
    BookOutlineState states[2];
    std::vector<double> walks, builds, laidOut;
    int entries = 0;
    for (int r = 0; r < rounds; ++r) {
        walks.push_back(bareWalk(bare.get(), &entries));
        const auto [built, withLayout] = buildPanel(dictionary, panel, states[r % 2]);
        builds.push_back(built);
        laidOut.push_back(withLayout);
    }
    const double walk = bench::median(walks), build = bench::median(builds);
    const double layout = bench::median(laidOut);
    std::printf(
        "outline panel of %d entries: build %.3f ms / bare walk %.3f ms = %.2f (goal 1.30); "
        "with the view's first layout %.3f ms = %.2f\n",
        entries, build, walk, build / walk, layout, layout / walk);

    TPdfDocument book;
    book.LoadFromMemory(bookBytes(standin::kLongBookId));
    BookOutlineState deep{book.Outline(), {}};
    panel.showBook(&deep, nullptr, 0);
    constexpr int kWidth = 900, kHeight = 1270; // the page at the reader's size
    std::vector<uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<double> marks, renders;
    for (int r = 0; r < rounds; ++r) {
        const int page = 1 + r % (book.PageCount() - 1);
        const auto start = Steady::now();
        panel.markPage(page);
        marks.push_back(msSince(start));
        renders.push_back(renderPage(*book.Pages(page), pixels, kWidth, kHeight));
    }
    const double mark = bench::median(marks), render = bench::median(renders);
    std::printf("current entry on a page turn: %.4f ms / page render %.3f ms = %.3f (goal 0.05)\n",
                mark, render, mark / render);
    return 0;
}
