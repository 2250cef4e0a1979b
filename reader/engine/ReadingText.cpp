#include "reader/engine/ReadingText.h"

#include <algorithm>

namespace sumberlaras {

namespace {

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

// The last character of `text` that is not a blank, or 0.
char16_t lastInk(const std::u16string& text) {
    for (auto it = text.rbegin(); it != text.rend(); ++it)
        if (*it != u' ' && *it != u'\t')
            return *it;
    return 0;
}

} // namespace

ReadingText readingText(const std::u16string& pageText) {
    ReadingText r;
    r.text.reserve(pageText.size());
    r.pageChar.reserve(pageText.size());
    r.lineStarts.push_back(0);
    const std::size_t n = pageText.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = pageText[i];
        const bool crlf = c == u'\r' && i + 1 < n && pageText[i + 1] == u'\n';
        if (crlf || c == u'\r' || c == u'\n') {
            const char16_t before = lastInk(r.text);
            r.text.push_back(before != 0 && endsSentence(before) ? u'\n' : u' ');
            r.pageChar.push_back(static_cast<int>(i));
            if (crlf)
                ++i;
            r.lineStarts.push_back(static_cast<int>(r.text.size()));
            continue;
        }
        r.text.push_back(c);
        r.pageChar.push_back(static_cast<int>(i));
    }
    if (r.lineStarts.size() > 1 && r.lineStarts.back() == r.size())
        r.lineStarts.pop_back();
    return r;
}

int ReadingText::offsetOfChar(int index) const {
    const auto it = std::upper_bound(pageChar.begin(), pageChar.end(), index);
    return std::max(0, static_cast<int>(it - pageChar.begin()) - 1);
}

} // namespace sumberlaras
