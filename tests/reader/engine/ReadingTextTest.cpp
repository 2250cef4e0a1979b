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

} // namespace
} // namespace sumberlaras
