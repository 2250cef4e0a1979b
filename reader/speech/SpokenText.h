#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sumberlaras::speech {

// A word of a page's reading text: its offsets [start, end).
struct SpokenWord {
    int start = 0;
    int end = 0;
    bool operator==(const SpokenWord&) const = default;
};

// What is sent to speak a page from an offset: SSML whose mark "w<i>" stands
// before words[i], the first word being the one at or after the offset.
struct SpokenText {
    std::string ssml;
    std::vector<SpokenWord> words;
};

// The words of `text` (runs without white space) from the one holding
// `offset` on; with none, `notice` is spoken instead, without marks.
SpokenText spokenText(const std::u16string& text, int offset, const std::u16string& notice);

// The SSML asking the voice for `percent` of the pace it is set to; as it was
// for 100.
std::string atPace(const std::string& ssml, int percent);

// The word index a mark names; nothing for a name not made here.
std::optional<int> markIndex(const std::string& mark);

// Text made safe inside an SSML element: markup characters escaped, and
// characters XML does not allow dropped.
std::string ssmlEscaped(const std::u16string& text);

} // namespace sumberlaras::speech
