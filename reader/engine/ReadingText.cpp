/*
 * Turns a page's raw text into reading text. unitsOf collapses each line break into one unit;
 * inStructureOrder can regroup the units block by block, following a page structure; readingText
 * builds the offset tables and headings from the result. Each unit keeps the page index it came
 * from, so offsets map back to page characters and page characters to offsets. Structure order is
 * used only when at least half of the drawn characters belong to its blocks; otherwise page order
 * is kept.
 */
#include "reader/engine/ReadingText.h"

#include <algorithm>
#include <unordered_map>

namespace sumberlaras {

namespace {

// Characters after which a line end becomes a paragraph break ('\n') rather than a space.
bool endsSentence(char16_t c) {
    switch (c) {
    case u'.':
    case u'!':
    case u'?':
    case u':':
    case u'\u2026': // …
        return true;
    default:
        return false;
    }
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// One character of the reading text.
struct Unit {
    char16_t ch;
    int pageChar;
    bool lineEnd;
};

// The page's characters in page order, each line end made one unit.
std::vector<Unit> unitsOf(const std::u16string& pageText) {
    // lastInk is the last non-blank character seen on any line so far, so a line ending "end.  "
    // still counts as ending a sentence; while it is 0, a line end becomes a space. A "\r\n" pair
    // makes one unit whose pageChar is the '\r'; the '\n' gets no unit of its own.
    std::vector<Unit> units;
    units.reserve(pageText.size());
    char16_t lastInk = 0;
    const std::size_t n = pageText.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = pageText[i];
        const bool crlf = c == u'\r' && i + 1 < n && pageText[i + 1] == u'\n';
        if (crlf || c == u'\r' || c == u'\n') {
            units.push_back(
                {lastInk != 0 && endsSentence(lastInk) ? u'\n' : u' ', static_cast<int>(i), true});
            if (crlf)
                ++i;
            continue;
        }
        if (!isBlank(c))
            lastInk = c;
        units.push_back({c, static_cast<int>(i), false});
    }
    return units;
}

// The page's units in the structure's order: each block's, then those outside
// the tree in page order. Empty when the structure does not describe the page.
std::vector<Unit> inStructureOrder(const std::vector<Unit>& units, const PageStructure& structure,
                                   std::vector<int>& unitBlock) {
    // emplace keeps the first block listing a marked content id, so a later duplicate of that id
    // is ignored.
    std::unordered_map<int, int> blockOf; // marked content -> block
    for (std::size_t b = 0; b < structure.blocks.size(); ++b)
        for (int content : structure.blocks[b].content)
            blockOf.emplace(content, static_cast<int>(b));
    // One past the last block index, so sorting by block puts units outside the tree last.
    const int outside = static_cast<int>(structure.blocks.size());
    std::vector<int> block(units.size(), outside);
    // placed counts drawn characters found in a block, drawn counts every character with marked
    // content, and previous is the block of the last drawn character.
    int placed = 0, drawn = 0, previous = outside;
    for (std::size_t u = 0; u < units.size(); ++u) {
        const auto index = static_cast<std::size_t>(units[u].pageChar);
        const int content = index < structure.charContent.size() ? structure.charContent[index]
                                                                 : PageStructure::kGenerated;
        // A generated character, including any index past charContent, takes the block of the
        // drawn character before it; before any drawn character, that is outside.
        if (content == PageStructure::kGenerated) {
            block[u] = previous; // a line end goes with the line it ends
            continue;
        }
        ++drawn;
        const auto found = blockOf.find(content);
        block[u] = found == blockOf.end() ? outside : found->second;
        placed += found != blockOf.end();
        previous = block[u];
    }
    // Example: with 10 drawn characters and 4 placed, 8 < 10, so the structure is rejected.
    // Exactly half placed passes.
    if (placed * 2 < drawn)
        return {};
    std::vector<std::size_t> order(units.size());
    for (std::size_t u = 0; u < order.size(); ++u)
        order[u] = u;
    // Stable, so units keep page order within each block.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return block[x] < block[y]; });
    std::vector<Unit> out;
    out.reserve(units.size() + structure.blocks.size());
    unitBlock.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Unit& u = units[order[k]];
        out.push_back(u);
        unitBlock.push_back(block[order[k]]);
        // At every block boundary except after the very last unit, the paragraph is closed. A
        // line-end unit becomes '\n'; a non-blank character gets an extra '\n' unit with the same
        // pageChar and block, which keeps unitBlock the same length as out. A trailing blank is
        // left as it is.
        const bool blockEnds = k + 1 == order.size() || block[order[k + 1]] != block[order[k]];
        if (!blockEnds || k + 1 == order.size())
            continue;
        // A block ends its paragraph, whatever its last character.
        if (u.lineEnd)
            out.back().ch = u'\n';
        else if (!isBlank(u.ch)) {
            out.push_back({u'\n', u.pageChar, true});
            unitBlock.push_back(block[order[k]]);
        }
    }
    return out;
}

} // namespace

ReadingText readingText(const std::u16string& pageText, const PageStructure& structure) {
    // When the structure is empty or rejected, page order stays and unitBlock stays empty, so no
    // headings are made.
    std::vector<Unit> units = unitsOf(pageText);
    std::vector<int> unitBlock;
    if (!structure.empty()) {
        std::vector<Unit> ordered = inStructureOrder(units, structure, unitBlock);
        if (!ordered.empty())
            units = std::move(ordered);
    }
    ReadingText r;
    r.text.reserve(units.size());
    r.pageChar.reserve(units.size());
    r.lineStarts.push_back(0);
    // Every entry starts at -1, and each page character gets the offset of its first unit. An
    // extra paragraph unit that shares a pageChar leaves that entry unchanged.
    r.charOffset.assign(pageText.size(), -1);
    for (const Unit& u : units) {
        const int offset = r.size();
        auto& at = r.charOffset[static_cast<std::size_t>(u.pageChar)];
        if (at < 0)
            at = offset;
        r.text.push_back(u.ch);
        r.pageChar.push_back(u.pageChar);
        if (u.lineEnd)
            r.lineStarts.push_back(r.size());
    }
    // A final line end would leave a start equal to size(), an empty last line, so it is dropped;
    // the first start, 0, is always kept, even for empty text.
    if (r.lineStarts.size() > 1 && r.lineStarts.back() == r.size())
        r.lineStarts.pop_back();
    // A line end's second character is held by its first.
    for (std::size_t i = 1; i < r.charOffset.size(); ++i)
        if (r.charOffset[i] < 0)
            r.charOffset[i] = r.charOffset[i - 1];
    // A heading block spans the contiguous run of offsets that begins at its first unit. Trailing
    // line feeds and blanks are trimmed off. Example: a block "Intro\n" at offsets 10 to 15 gives
    // start 10, end 15.
    if (!unitBlock.empty()) {
        for (std::size_t b = 0; b < structure.blocks.size(); ++b) {
            if (structure.blocks[b].headingLevel == 0)
                continue;
            const auto first = std::find(unitBlock.begin(), unitBlock.end(), static_cast<int>(b));
            if (first == unitBlock.end())
                continue;
            const int start = static_cast<int>(first - unitBlock.begin());
            int end = start;
            while (end < r.size() &&
                   unitBlock[static_cast<std::size_t>(end)] == static_cast<int>(b))
                ++end;
            while (end > start && (r.text[static_cast<std::size_t>(end - 1)] == u'\n' ||
                                   isBlank(r.text[static_cast<std::size_t>(end - 1)])))
                --end;
            if (end > start)
                r.headings.push_back({structure.blocks[b].headingLevel, start, end});
        }
        // Sorted by start so that headings follow reading order.
        std::sort(
            r.headings.begin(), r.headings.end(),
            [](const ReadingHeading& x, const ReadingHeading& y) { return x.start < y.start; });
    }
    return r;
}

// Out-of-range indices are clamped to the first or last page character; an empty table gives 0,
// and a negative stored offset reads as 0.
int ReadingText::offsetOfChar(int index) const {
    if (charOffset.empty())
        return 0;
    const int last = static_cast<int>(charOffset.size()) - 1;
    return std::max(0, charOffset[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}

// Both ends are clamped so that 0 <= start <= end <= size(), and an empty range gives {-1, -1}.
// The min and max are searched for because structure order can put page characters out of sequence
// within a range.
std::pair<int, int> ReadingText::pageCharsOf(int start, int end) const {
    start = std::clamp(start, 0, size());
    end = std::clamp(end, start, size());
    if (end == start)
        return {-1, -1};
    const auto [low, high] = std::minmax_element(pageChar.begin() + start, pageChar.begin() + end);
    return {*low, *high};
}

} // namespace sumberlaras
