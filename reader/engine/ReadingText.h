#pragma once

#include <string>
#include <vector>

namespace sumberlaras {

// A page's text as a screen reader reads it. PDFium ends every line with
// "\r\n"; here each line end is one character: a space where the sentence
// goes on (a soft line end), a line feed after a sentence's end. Each
// character keeps the page's index of the character it came from.
struct ReadingText {
    std::u16string text;
    std::vector<int> pageChar;   // the page's character index of each offset
    std::vector<int> lineStarts; // the offset where each line starts; the first is 0

    int size() const { return static_cast<int>(text.size()); }
    // The offset holding the page's character `index`: a line end's second
    // character is held by the line end's offset.
    int offsetOfChar(int index) const;
};

ReadingText readingText(const std::u16string& pageText);

} // namespace sumberlaras
