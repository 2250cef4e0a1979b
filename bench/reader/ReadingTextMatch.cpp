// The page text a screen reader is given, against another extractor's reading
// of the same pages: for every page of the stand-in's books, the words of the
// reading text (what the page view's text interface answers) and those of
// pdftotext, aligned by a longest common subsequence, and each aligned word's
// rectangle against the centre of pdftotext's box for it (-bbox).
// Goal: 99 % of pdftotext's words matched in order, and of their centres held.
#include "reader/engine/PdfDocument.h"
#include "reader/engine/ReadingText.h"
#include "standin/Catalogue.h"
#include "standin/Media.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sumberlaras {
namespace {

struct Word {
    QString text;
    std::optional<TPdfRect> box; // page points, origin at the bottom left
};

// pdftotext over the document in memory (fd://0: nothing goes to disk).
QByteArray pdftotext(const std::string& pdf, const QStringList& options) {
    QProcess run;
    run.start(QStringLiteral("pdftotext"),
              options + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                    QStringLiteral("fd://0"), QStringLiteral("-")});
    if (!run.waitForStarted())
        return {};
    run.write(pdf.data(), static_cast<qint64>(pdf.size()));
    run.closeWriteChannel();
    run.waitForFinished(-1);
    return run.readAllStandardOutput();
}

// Its words of each page, pages split at form feeds.
std::vector<std::vector<Word>> theirWords(const std::string& pdf) {
    std::vector<std::vector<Word>> pages;
    for (const QString& page : QString::fromUtf8(pdftotext(pdf, {})).split(QLatin1Char('\f'))) {
        std::vector<Word> words;
        for (const QString& w :
             page.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            words.push_back({w, std::nullopt});
        pages.push_back(std::move(words));
    }
    return pages;
}

// Its boxes, page by page, in the order -bbox lists them; y from the top.
std::vector<std::vector<std::pair<QString, TPdfRect>>> theirBoxes(const std::string& pdf) {
    std::vector<std::vector<std::pair<QString, TPdfRect>>> pages;
    const QString html = QString::fromUtf8(pdftotext(pdf, {QStringLiteral("-bbox")}));
    static const QRegularExpression page(QStringLiteral("<page "));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const QStringList parts = html.split(page);
    for (qsizetype p = 1; p < parts.size(); ++p) {
        std::vector<std::pair<QString, TPdfRect>> words;
        for (auto m = word.globalMatch(parts[p]); m.hasNext();) {
            const auto w = m.next();
            TPdfRect r;
            r.Left = w.captured(1).toDouble();
            r.Top = w.captured(2).toDouble();
            r.Right = w.captured(3).toDouble();
            r.Bottom = w.captured(4).toDouble();
            QString text = w.captured(5);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            words.emplace_back(text, r);
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

// Our words of a page, each with the union of its characters' boxes; in the
// page's drawing order alone when `structured` is false.
std::vector<Word> ourWords(TPdfPage& page, bool structured = true) {
    const ReadingText text = readingText(page.ReadText(0, page.GetCharCount()),
                                         structured ? page.Structure() : PageStructure{});
    std::vector<Word> words;
    Word current;
    auto flush = [&] {
        if (!current.text.isEmpty())
            words.push_back(current);
        current = {};
    };
    for (int o = 0; o < text.size(); ++o) {
        const QChar c(text.text[static_cast<std::size_t>(o)]);
        if (c.isSpace()) {
            flush();
            continue;
        }
        current.text += c;
        if (const auto box = page.CharBox(text.pageChar[static_cast<std::size_t>(o)])) {
            if (!current.box)
                current.box = *box;
            else {
                current.box->Left = std::min(current.box->Left, box->Left);
                current.box->Right = std::max(current.box->Right, box->Right);
                current.box->Bottom = std::min(current.box->Bottom, box->Bottom);
                current.box->Top = std::max(current.box->Top, box->Top);
            }
        }
    }
    flush();
    return words;
}

// The pairs (ours, theirs) of a longest common subsequence of the two.
std::vector<std::pair<std::size_t, std::size_t>> aligned(const std::vector<Word>& a,
                                                         const std::vector<Word>& b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            lcs[i][j] = a[i].text == b[j].text ? lcs[i + 1][j + 1] + 1
                                               : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i].text == b[j].text) {
            pairs.emplace_back(i++, j++);
        } else if (lcs[i + 1][j] >= lcs[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

struct Tally {
    long theirs = 0, matched = 0, boxed = 0, held = 0;
    void add(const Tally& t) {
        theirs += t.theirs;
        matched += t.matched;
        boxed += t.boxed;
        held += t.held;
    }
};

Tally measureBook(const standin::Book& book, bool structured = true) {
    const std::string pdf = standin::bookDocument(book);
    TPdfDocument doc;
    doc.LoadFromMemory(std::vector<uint8_t>(pdf.begin(), pdf.end()));
    const auto pagesText = theirWords(pdf);
    const auto pagesBoxes = theirBoxes(pdf);
    Tally tally;
    for (int p = 0; p < doc.PageCount(); ++p) {
        TPdfPage& page = *doc.Pages(p);
        const std::vector<Word> ours = ourWords(page, structured);
        const auto index = static_cast<std::size_t>(p);
        const std::vector<Word> theirs =
            index < pagesText.size() ? pagesText[index] : std::vector<Word>{};
        tally.theirs += static_cast<long>(theirs.size());
        tally.matched += static_cast<long>(aligned(ours, theirs).size());

        // Boxes: each of their boxed words, aligned with ours by its text.
        if (index >= pagesBoxes.size())
            continue;
        std::vector<Word> boxed;
        for (const auto& [text, box] : pagesBoxes[index])
            boxed.push_back({text, box});
        for (const auto& [o, t] : aligned(ours, boxed)) {
            if (!ours[o].box)
                continue;
            ++tally.boxed;
            const TPdfRect& r = *boxed[t].box;
            const double x = (r.Left + r.Right) / 2;
            const double y = page.Height() - (r.Top + r.Bottom) / 2; // from the bottom
            const TPdfRect& mine = *ours[o].box;
            tally.held += x >= mine.Left && x <= mine.Right && y >= mine.Bottom && y <= mine.Top;
        }
    }
    return tally;
}

double percent(long part, long whole) {
    return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 100.0;
}

} // namespace
} // namespace sumberlaras

int main(int argc, char** argv) {
    using namespace sumberlaras;
    QCoreApplication app(argc, argv);
    Tally all;
    for (const standin::Book& book : standin::demoCatalogue().books) {
        const Tally t = measureBook(book);
        if (book.tagged || percent(t.matched, t.theirs) < 99.0)
            std::printf("%-4d %-40s words %5.1f %%  centres %5.1f %%%s\n", book.id,
                        book.judul.c_str(), percent(t.matched, t.theirs), percent(t.held, t.boxed),
                        book.tagged ? "  (tagged)" : "");
        if (book.tagged) {
            const Tally drawn = measureBook(book, false);
            std::printf("     the same in its drawing order alone: words %5.1f %%\n",
                        percent(drawn.matched, drawn.theirs));
        }
        all.add(t);
    }
    if (all.theirs == 0) {
        std::printf("pdftotext gave no words: is poppler-utils installed?\n");
        return 1;
    }
    const double words = percent(all.matched, all.theirs);
    const double centres = percent(all.held, all.boxed);
    std::printf("all %zu books: %ld of %ld words in pdftotext's order (%.2f %%), "
                "%ld of %ld box centres inside our word's rectangle (%.2f %%); goal 99 %%\n",
                standin::demoCatalogue().books.size(), all.matched, all.theirs, words, all.held,
                all.boxed, centres);
    return words >= 99.0 && centres >= 99.0 ? 0 : 1;
}
