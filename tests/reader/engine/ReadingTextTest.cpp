#include "reader/engine/ReadingText.h"

#include <gtest/gtest.h>

namespace sumberlaras {
namespace {

TEST(ReadingText, ALineEndInsideASentenceReadsAsASpaceAndAfterOneAsALineFeed) {
    const struct {
        const char16_t* page;
        const char16_t* read;
        std::vector<int> lineStarts;
    } cases[] = {
        {u"Anak membaca\r\nbuku di rumah.", u"Anak membaca buku di rumah.", {0, 13}},
        {u"Bab satu.\r\nBab dua", u"Bab satu.\nBab dua", {0, 10}},
        {u"Tanya?  \r\nJawab", u"Tanya?  \nJawab", {0, 9}},
        {u"Akhir\r\n", u"Akhir ", {0}},
        {u"a\nb\rc", u"a b c", {0, 2, 4}},
        {u"", u"", {0}},
    };
    for (const auto& c : cases) {
        const ReadingText r = readingText(c.page);
        EXPECT_EQ(r.text, std::u16string(c.read));
        EXPECT_EQ(r.lineStarts, c.lineStarts);
        ASSERT_EQ(r.pageChar.size(), r.text.size());
    }
}

// Each offset names the page's character it came from, so rectangles and the
// selection are the page's own; a line end's two characters are one offset.
TEST(ReadingText, OffsetsMapToThePagesCharactersAndBack) {
    const ReadingText r = readingText(u"ab\r\ncd");
    EXPECT_EQ(r.pageChar, (std::vector<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(r.offsetOfChar(4), 3);
    EXPECT_EQ(r.offsetOfChar(3), 2) << "the line end's second half is its first";
    EXPECT_EQ(r.offsetOfChar(0), 0);
}

constexpr int G = PageStructure::kGenerated;
constexpr int N = PageStructure::kNoContent;

// Marked content for each character of `page`: a run of `count` characters
// at a time.
std::vector<int> contentRuns(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (const auto& [content, count] : runs)
        out.insert(out.end(), static_cast<std::size_t>(count), content);
    return out;
}

// A tagged page reads block by block in its tree's order; a line end goes
// with the line it ends, a block ends its paragraph, what lies outside the
// tree comes last, and a tree that misses most of the page is not followed.
TEST(ReadingText, ATaggedPageReadsInItsStructuresOrder) {
    const struct {
        const char* name;
        const char16_t* page;
        std::vector<StructureBlock> blocks;
        std::vector<int> content;
        const char16_t* read;
        std::vector<ReadingHeading> headings;
    } cases[] = {
        {"the heading drawn last reads first",
         u"Isi satu\r\nlanjut.\r\nJudul",
         {{2, {1}}, {0, {0, 2}}},
         contentRuns({{0, 8}, {G, 2}, {2, 7}, {G, 2}, {1, 5}}),
         u"Judul\nIsi satu lanjut.\n",
         {{2, 0, 5}}},
        {"a page number outside the tree comes last",
         u"12\r\nJudul\r\nIsi.",
         {{1, {0}}, {0, {1}}},
         contentRuns({{N, 2}, {G, 2}, {0, 5}, {G, 2}, {1, 4}}),
         u"Judul\nIsi.\n12 ",
         {{1, 0, 5}}},
        {"a block without a line end of its own still ends its paragraph",
         u"b a",
         {{0, {1}}, {0, {0}}},
         contentRuns({{0, 1}, {G, 1}, {1, 1}}),
         u"a\nb ",
         {}},
        {"a tree that misses most of the page is not followed",
         u"Isi panjang\r\nJudul",
         {{1, {7}}, {0, {0}}},
         contentRuns({{5, 11}, {G, 2}, {0, 5}}),
         u"Isi panjang Judul",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageStructure structure;
        structure.tagged = true;
        structure.blocks = c.blocks;
        structure.charContent = c.content;
        const ReadingText r = readingText(c.page, structure);
        EXPECT_EQ(r.text, std::u16string(c.read));
        ASSERT_EQ(r.headings.size(), c.headings.size());
        for (std::size_t h = 0; h < c.headings.size(); ++h) {
            EXPECT_EQ(r.headings[h].level, c.headings[h].level);
            EXPECT_EQ(r.headings[h].start, c.headings[h].start);
            EXPECT_EQ(r.headings[h].end, c.headings[h].end);
        }
        // Every page character is held by an offset that names it back.
        const std::u16string page(c.page);
        for (int i = 0; i < static_cast<int>(page.size()); ++i) {
            if (page[static_cast<std::size_t>(i)] == u'\n')
                continue; // the second half of a line end
            EXPECT_EQ(r.pageChar[static_cast<std::size_t>(r.offsetOfChar(i))], i) << i;
        }
    }
}

// Offsets read out of page order select the page's span between their
// furthest characters.
TEST(ReadingText, ARangeOfOffsetsNamesItsFirstAndLastPageCharacters) {
    PageStructure structure;
    structure.blocks = {{2, {1}}, {0, {0}}};
    structure.charContent = contentRuns({{0, 3}, {G, 2}, {1, 2}});
    const ReadingText r = readingText(u"isi\r\nJu", structure);
    ASSERT_EQ(r.text, u"Ju\nisi ");
    EXPECT_EQ(r.pageCharsOf(0, 2), (std::pair<int, int>{5, 6}));
    EXPECT_EQ(r.pageCharsOf(1, 5), (std::pair<int, int>{0, 6}))
        << "\"u\", the line end after it, \"is\"";
    EXPECT_EQ(r.pageCharsOf(3, 3), (std::pair<int, int>{-1, -1}));
}

} // namespace
} // namespace sumberlaras
