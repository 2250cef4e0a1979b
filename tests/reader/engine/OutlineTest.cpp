// The book's own outline as the engine reads it, and the current-section rule.
#include "reader/engine/BookOutline.h"
#include "reader/engine/PdfDocument.h"
#include "standin/Catalogue.h"
#include "standin/Media.h"
#include "standin/PdfWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace sumberlaras {
namespace {

std::string threePages(std::vector<standin::PdfOutlineEntry> outline) {
    standin::PdfDocument doc;
    for (const char* text : {"Satu", "Dua", "Tiga"}) {
        standin::PdfPage page;
        page.lines.push_back({50, 500, 12, false, text});
        doc.pages.push_back(page);
    }
    doc.outline = std::move(outline);
    return standin::writePdf(doc);
}

BookOutline outlineOf(const std::string& pdf) {
    TPdfDocument doc;
    doc.LoadFromMemory(std::vector<uint8_t>(pdf.begin(), pdf.end()));
    return doc.Outline();
}

std::string titles(const BookOutline& outline) {
    std::string out;
    for (const OutlineItem& item : outline.items()) {
        out += std::string(static_cast<std::size_t>(item.depth), '-');
        for (char16_t c : item.title)
            out += static_cast<char>(c);
        out += "@" + std::to_string(item.page) + (item.openAtFirst ? "+" : "") + " ";
    }
    return out;
}

// Nested, open and closed entries, a destination by action, one past the
// last page, one outline that comes back on itself, and none at all.
TEST(Outline, ReadsTheBooksBookmarksAsTheyAre) {
    const std::vector<standin::PdfOutlineEntry> nested = {
        {"Awal", 0, true, false, {{"Awal satu", 0}, {"Awal dua", 1, false, false, {{"Dalam", 1}}}}},
        {"Tutup", 1, false, false, {{"Di bawahnya", 2}}},
        {"Lewat aksi", 2, false, true, {}},
        {"Di luar buku", 7, false, false, {}},
    };
    std::string circular = threePages({{"Induk", 0, true, false, {{"Anak", 1}}}});
    // The parent's first child made the parent itself: the same length, so
    // the file's offsets still hold.
    const std::string first = "/First ";
    const std::size_t parentAt = circular.find("/Title (Induk)");
    const std::size_t firstAt = circular.find(first, parentAt);
    ASSERT_NE(firstAt, std::string::npos);
    const std::size_t numberAt = firstAt + first.size();
    const std::size_t objectStart = circular.rfind(" 0 obj", parentAt);
    const std::size_t lineStart = circular.rfind('\n', objectStart) + 1;
    const std::string self = circular.substr(lineStart, objectStart - lineStart);
    ASSERT_EQ(circular.substr(numberAt, self.size()), std::to_string(std::stoi(self) + 1));
    circular.replace(numberAt, self.size(), self);

    const struct {
        const char* name;
        std::string pdf;
        const char* read;
    } cases[] = {
        {"nested", threePages(nested),
         "Awal@0+ -Awal satu@0 -Awal dua@1 --Dalam@1 Tutup@1 -Di bawahnya@2 Lewat aksi@2 "
         "Di luar buku@-1 "},
        {"circular", circular, "Induk@0+ "},
        {"none", threePages({}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BookOutline outline = outlineOf(c.pdf);
        EXPECT_EQ(titles(outline), c.read);
        for (std::size_t i = 0; i < outline.items().size(); ++i) {
            const int parent = outline.items()[i].parent;
            EXPECT_LT(parent, static_cast<int>(i));
            if (parent >= 0) {
                EXPECT_EQ(outline.items()[i].depth,
                          outline.items()[static_cast<std::size_t>(parent)].depth + 1);
            }
        }
    }
}

// The current section: the entry going to the last page at or before the
// shown one, the last of them in document order; none before the first.
TEST(Outline, TheCurrentSectionIsTheLastEntryAtOrBeforeThePage) {
    const BookOutline outline({{u"Bab 1", 2, 0, -1},
                               {u"1.1", 2, 1, 0},
                               {u"Rusak", -1, 1, 0},
                               {u"Bab 2", 5, 0, -1},
                               {u"Bab 3", 9, 0, -1},
                               {u"Kembali", 4, 0, -1}});
    const struct {
        int page;
        int current;
    } cases[] = {{0, -1}, {1, -1}, {2, 1}, {3, 1}, {4, 5}, {5, 3}, {8, 3}, {9, 4}, {400, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(outline.currentAt(c.page), c.current) << "page " << c.page;
    EXPECT_EQ(outline.children(-1), (std::vector<int>{0, 3, 4, 5}));
    EXPECT_EQ(outline.children(0), (std::vector<int>{1, 2}));
    EXPECT_EQ(outline.row(4), 2);
}

// The stand-in's books: the long one four deep, the dictionary 1,000 entries.
TEST(Outline, TheStandinsBooksCarryTheirs) {
    auto book = [](int id) {
        for (const standin::Book& b : standin::demoCatalogue().books)
            if (b.id == id)
                return standin::bookDocument(b);
        return std::string();
    };
    const BookOutline deep = outlineOf(book(standin::kLongBookId));
    int deepest = 0;
    for (const OutlineItem& item : deep.items()) {
        deepest = std::max(deepest, item.depth);
        EXPECT_GE(item.page, 0);
    }
    EXPECT_EQ(deepest, 3);
    EXPECT_EQ(outlineOf(book(standin::kDictionaryBookId)).items().size(), 1000u);
    const BookOutline tagged = outlineOf(book(standin::kTaggedBookId));
    ASSERT_FALSE(tagged.empty());
    EXPECT_EQ(titles(tagged).substr(0, 39), "Bab 1@1+ -Subbab 1.1@2 -Subbab 1.2@3 Ba");
}

} // namespace
} // namespace sumberlaras
