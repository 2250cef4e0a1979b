#pragma once

#include <string>
#include <vector>

#include "reader/engine/PageStructure.h"

namespace sumberlaras {

// A heading of a page's reading text: [start, end) holds its words.
struct ReadingHeading {
    int level = 1;
    int start = 0;
    int end = 0;
};

// A page's text as a screen reader reads it. PDFium ends every line with
// "\r\n"; here each line end is one character: a space where the sentence
// goes on (a soft line end), a line feed after a sentence's end. Each
// character keeps the page's index of the character it came from. On a
// tagged page the text follows the structure tree's order, block by block,
// with what lies outside the tree (page numbers) at the end.
struct ReadingText {
    std::u16string text;
    std::vector<int> pageChar;            // the page's character index of each offset
    std::vector<int> lineStarts;          // the offset where each line starts; the first is 0
    std::vector<ReadingHeading> headings; // in reading order
    std::vector<int> charOffset;          // the offset of each page character

    int size() const { return static_cast<int>(text.size()); }
    // The offset holding the page's character `index`: a line end's second
    // character is held by the line end's offset.
    int offsetOfChar(int index) const;
    // The first and last page characters of the offsets [start, end), which
    // on a tagged page need not be the range's ends.
    std::pair<int, int> pageCharsOf(int start, int end) const;
};

// The page's text in reading order. A structure that does not describe the
// page (most of its characters outside the tree) is not followed.
ReadingText readingText(const std::u16string& pageText, const PageStructure& structure = {});

} // namespace sumberlaras
