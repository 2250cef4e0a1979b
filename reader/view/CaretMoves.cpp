/*
 * Works out where the caret goes in a page's reading text. moveCaret turns a step into a new
 * offset, or into offset 0 with -1 or +1 when the step would run past the text's start or end.
 * Lines come from the text's lineStarts and words from Qt's word boundaries. headingFrom finds the
 * heading after or before an offset.
 */
#include "reader/view/CaretMoves.h"

#include <algorithm>

#include <QString>
#include <QTextBoundaryFinder>

namespace sumberlaras {

namespace {

// A line of the reading text: where it starts, and where its own characters
// end (before the line end that joins it to the next).
struct Line {
    std::size_t index = 0;
    int start = 0;
    int end = 0;
};

Line lineAt(const ReadingText& text, std::size_t i) {
    const auto& starts = text.lineStarts;
    // The last line runs to the end of the text; any other ends one before the next line's start.
    Line line{i, starts[i], text.size()};
    if (i + 1 < starts.size())
        line.end = starts[i + 1] - 1;
    return line;
}

Line lineOf(const ReadingText& text, int offset) {
    const auto& starts = text.lineStarts;
    const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    const auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - starts.begin()) - 1);
    return lineAt(text, i);
}

// The next (or previous) start of a word after (or before) `offset`; -1 for none.
int wordStart(const ReadingText& text, int offset, bool forward) {
    const QString s = QString::fromStdU16String(text.text);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, s);
    words.setPosition(offset);
    for (;;) {
        const qsizetype p = forward ? words.toNextBoundary() : words.toPreviousBoundary();
        if (p < 0)
            return -1;
        // Boundaries not starting a word, such as word ends, are passed over until one does or
        // none is left.
        if (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            return static_cast<int>(p);
        if (!forward && p == 0)
            return -1;
    }
}

} // namespace

CaretMove moveCaret(const ReadingText& text, int offset, CaretStep step) {
    const int size = text.size();
    // Out-of-range offsets are clamped first, so every step works from inside the text.
    const int at = std::clamp(offset, 0, size);
    const Line line = lineOf(text, at);
    const std::size_t lines = text.lineStarts.size();
    switch (step) {
    case CaretStep::CharBack:
        return at > 0 ? CaretMove{at - 1} : CaretMove{0, -1};
    case CaretStep::CharOn:
        return at < size ? CaretMove{at + 1} : CaretMove{0, +1};
    case CaretStep::WordBack: {
        const int to = wordStart(text, at, false);
        // The previous start must lie strictly before the caret, or the step runs off the start.
        return to >= 0 && to < at ? CaretMove{to} : CaretMove{0, -1};
    }
    case CaretStep::WordOn: {
        const int to = wordStart(text, at, true);
        return to > at ? CaretMove{to} : CaretMove{0, +1};
    }
    case CaretStep::LineUp:
    case CaretStep::LineDown: {
        const bool up = step == CaretStep::LineUp;
        if (up ? line.index == 0 : line.index + 1 >= lines)
            return {0, up ? -1 : +1};
        const Line to = lineAt(text, up ? line.index - 1 : line.index + 1);
        // The column is kept and held to the target line's end: at 15 on a line starting at 10, up
        // to a line {0, 9} gives 5.
        return {std::min(to.start + (at - line.start), to.end)};
    }
    case CaretStep::LineStart:
        return {line.start};
    case CaretStep::LineEnd:
        return {line.end};
    }
    return {at};
}

const ReadingHeading* headingFrom(const ReadingText& text, int offset, bool forward) {
    // Headings are searched in stored order: forward the first starting after the offset, back the
    // last ending before it, so a heading holding the offset is never returned.
    if (forward) {
        for (const ReadingHeading& h : text.headings)
            if (h.start > offset)
                return &h;
        return nullptr;
    }
    for (auto h = text.headings.rbegin(); h != text.headings.rend(); ++h)
        if (h->end < offset)
            return &*h;
    return nullptr;
}

} // namespace sumberlaras
