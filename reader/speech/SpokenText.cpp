/*
 * Turns a page's UTF-16 reading text into SSML and back. spokenText splits the text into runs
 * without white space from an offset on, puts a mark "w<i>" before each and escapes each run
 * through ssmlEscaped. ssmlEscaped joins surrogate pairs and writes UTF-8. atPace wraps the body
 * in a prosody element, and markIndex turns a mark name back into the word index.
 */
#include "reader/speech/SpokenText.h"

#include <algorithm>
#include <charconv>

namespace sumberlaras::speech {

namespace {

bool isSpace(char16_t c) {
    switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\f':
    case u'\v':
    case u'\u00A0':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

// Where the voice pauses as at a sentence's end: the reading text's sentence
// ends, and ";" too.
bool pausesSpeech(char16_t c) {
    switch (c) {
    case u'.':
    case u'!':
    case u'?':
    case u':':
    case u';':
    case u'\u2026': // …
        return true;
    default:
        return false;
    }
}

// One to four bytes by range: U+00D7 is below 0x800, so it becomes 0xC3 0x97.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// What XML 1.0 allows in text.
bool allowedInXml(char32_t c) {
    // Below 0x20 only tab, line feed and carriage return pass.
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    return c != 0xFFFE && c != 0xFFFF;
}

} // namespace

std::string ssmlEscaped(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the low half is consumed
            // with it.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            continue; // half a pair says nothing
        }
        if (!allowedInXml(c))
            continue;
        // The five markup characters become entities, so a word can end neither the element nor an
        // attribute.
        switch (c) {
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'"':
            out += "&quot;";
            break;
        case U'\'':
            out += "&apos;";
            break;
        default:
            appendUtf8(out, c);
        }
    }
    return out;
}

SpokenText spokenText(const std::u16string& text, int offset, const std::u16string& notice) {
    SpokenText spoken;
    const int size = static_cast<int>(text.size());
    // The offset is clamped into the text: -5 gives 0, and anything past the end gives the size.
    int at = std::max(0, std::min(offset, size));
    // From the start of the word the offset is in.
    while (at > 0 && at < size && !isSpace(text[at]) && !isSpace(text[at - 1]))
        --at;
    // In "ab  cd", offset 5 is moved back to 4, giving the single word {4, 6}; offset 1 moves back
    // to 0, giving {0, 2} and {4, 6}.
    for (int i = at; i < size;) {
        if (isSpace(text[i])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < size && !isSpace(text[end]))
            ++end;
        spoken.words.push_back({i, end});
        i = end;
    }
    spoken.ssml = "<speak>";
    // With no words there are no marks, so the cursor's mark finds nothing for such a request.
    if (spoken.words.empty()) {
        spoken.ssml += ssmlEscaped(notice);
    } else {
        for (std::size_t w = 0; w < spoken.words.size(); ++w) {
            const SpokenWord& word = spoken.words[w];
            if (w > 0) {
                // A paragraph's end stays one, for the pause it brings.
                bool paragraph = false;
                // The gap between the two words is scanned for a line feed.
                for (int i = spoken.words[w - 1].end; i < word.start && !paragraph; ++i)
                    paragraph = text[static_cast<std::size_t>(i)] == u'\n';
                // After a sentence's end speech-dispatcher puts a mark of its
                // own, and espeak-ng then drops the next one: a no-break
                // space there keeps it from doing so.
                if (pausesSpeech(text[static_cast<std::size_t>(spoken.words[w - 1].end - 1)]))
                    spoken.ssml += "&#160;";
                // Any other run of white space becomes a single space.
                spoken.ssml += paragraph ? "\n" : " ";
            }
            // The mark is named by the word's index, the form markIndex reads back.
            spoken.ssml += "<mark name=\"w" + std::to_string(w) + "\"/>";
            spoken.ssml +=
                ssmlEscaped(text.substr(static_cast<std::size_t>(word.start),
                                        static_cast<std::size_t>(word.end - word.start)));
        }
    }
    spoken.ssml += "</speak>";
    return spoken;
}

std::string atPace(const std::string& ssml, int percent) {
    const std::string open = "<speak>", close = "</speak>";
    // Returned unchanged at 100, or when the text does not begin with "<speak>" or is too short to
    // hold both tags.
    if (percent == 100 || ssml.rfind(open, 0) != 0 || ssml.size() < open.size() + close.size())
        return ssml;
    // "<speak>x</speak>" at 114 becomes "<speak><prosody rate=\"114%\">x</prosody></speak>".
    return open + "<prosody rate=\"" + std::to_string(percent) + "%\">" +
           ssml.substr(open.size(), ssml.size() - open.size() - close.size()) + "</prosody>" +
           close;
}

std::optional<int> markIndex(const std::string& mark) {
    // A name needs the 'w' and at least one more character.
    if (mark.size() < 2 || mark[0] != 'w')
        return std::nullopt;
    int index = 0;
    const char* first = mark.data() + 1;
    const char* last = mark.data() + mark.size();
    const auto [end, error] = std::from_chars(first, last, index);
    // "w12" gives 12. "w12a" stops before the end and "w-1" is negative, so both give nothing.
    if (error != std::errc() || end != last || index < 0)
        return std::nullopt;
    return index;
}

} // namespace sumberlaras::speech
