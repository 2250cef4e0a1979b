/*
 * Checks moveCaret on text built by readingText. Each step gives the caret's new offset on the
 * page, or a pageTurn of +1 or -1 when the step would leave the page. The offset is checked only
 * when the page does not turn.
 */
#include "reader/view/CaretMoves.h"

#include <gtest/gtest.h>

namespace sumberlaras {
namespace {

// "Satu dua " / "tiga. " / "Empat": three lines, offsets 0..20.
TEST(CaretMoves, EachStepLandsWhereAReaderExpects) {
    const ReadingText text = readingText(u"Satu dua\r\ntiga.\r\nEmpat");
    // The first line break became a space and the second a '\n', so the lines start at offsets 0,
    // 9 and 15, and the text is 20 long.
    ASSERT_EQ(text.text, u"Satu dua tiga.\nEmpat");
    // For example, LineDown from 7 keeps column 7, which is longer than the 5 characters of
    // "tiga.", so the caret stops at that line's end, 14.
    const struct {
        int from;
        CaretStep step;
        int to;
        int pageTurn;
    } cases[] = {
        {3, CaretStep::CharOn, 4, 0},    {3, CaretStep::CharBack, 2, 0},
        {0, CaretStep::CharBack, 0, -1}, {20, CaretStep::CharOn, 0, +1},
        {0, CaretStep::WordOn, 5, 0},    {6, CaretStep::WordBack, 5, 0},
        {5, CaretStep::WordBack, 0, 0},  {15, CaretStep::WordOn, 0, +1},
        {2, CaretStep::LineDown, 11, 0}, {11, CaretStep::LineUp, 2, 0},
        {7, CaretStep::LineDown, 14, 0}, {16, CaretStep::LineDown, 0, +1},
        {3, CaretStep::LineUp, 0, -1},   {11, CaretStep::LineStart, 9, 0},
        {11, CaretStep::LineEnd, 14, 0}, {16, CaretStep::LineEnd, 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " step " + std::to_string(int(c.step)));
        const CaretMove m = moveCaret(text, c.from, c.step);
        EXPECT_EQ(m.pageTurn, c.pageTurn);
        if (c.pageTurn == 0) {
            EXPECT_EQ(m.offset, c.to);
        }
    }
}

// On empty text forward steps turn to the next page, backward ones to the previous page, and
// LineEnd stays at 0.
TEST(CaretMoves, AnEmptyPageTurnsAtOnce) {
    const ReadingText text = readingText(u"");
    EXPECT_EQ(moveCaret(text, 0, CaretStep::CharOn).pageTurn, +1);
    EXPECT_EQ(moveCaret(text, 0, CaretStep::LineUp).pageTurn, -1);
    EXPECT_EQ(moveCaret(text, 0, CaretStep::LineEnd).offset, 0);
}

} // namespace
} // namespace sumberlaras
