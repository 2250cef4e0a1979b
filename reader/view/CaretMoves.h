#pragma once

#include "reader/engine/ReadingText.h"

namespace sumberlaras {

enum class CaretStep { CharBack, CharOn, WordBack, WordOn, LineUp, LineDown, LineStart, LineEnd };

// Where a caret step lands in a page's reading text. The caret sits between
// characters, 0 to the text's size. A step past the page's first or last
// line turns the page: the caret goes to the end of the previous page or the
// start of the next one.
struct CaretMove {
    int offset = 0;
    int pageTurn = 0; // -1 or +1 to turn, the offset then unused
};

CaretMove moveCaret(const ReadingText& text, int offset, CaretStep step);

// The heading a move by headings lands on from the caret at `offset`: the
// first starting after it, or going back the last one ending before it;
// null when the page has none that way.
const ReadingHeading* headingFrom(const ReadingText& text, int offset, bool forward);

} // namespace sumberlaras
