/*
 * Checks the speech text builder: spokenText turns page text and a start offset into word ranges
 * and SSML with a mark before each word, or the notice alone when there are no words. Marks are
 * named "w" plus the word's index, and markIndex reads that index back, so a mark reported during
 * speech leads to a word's range. ssmlEscaped gives the escaped UTF-8, and atPace asks for a pace
 * as a prosody rate.
 */
#include <gtest/gtest.h>

#include "reader/speech/SpokenText.h"

namespace sumberlaras::speech {
namespace {

struct WordsCase {
    const char* name;
    std::u16string text;
    int offset;
    std::vector<std::u16string> words;
};

// The words spoken from an offset: the whole word the offset is in, and the
// words of every line after it, a line end being one character.
TEST(SpokenText, WordsFromAnOffset) {
    // In "mid word" offset 9 lies inside "pertama" (6 to 13), so speech starts at that word's
    // start. In "on a space" offset 5 is the space after "Baris", so the next word begins. A
    // double space and a no-break space split words as one space does. An offset past the end
    // gives no words, and a negative one reads from the start.
    const WordsCase cases[] = {
        {"page top", u"Baris pertama baris kedua", 0, {u"Baris", u"pertama", u"baris", u"kedua"}},
        {"mid word", u"Baris pertama baris kedua", 9, {u"pertama", u"baris", u"kedua"}},
        {"on a space", u"Baris pertama baris kedua", 5, {u"pertama", u"baris", u"kedua"}},
        {"over line ends",
         u"Akhir kalimat.\nBaris  baru\u00A0lagi",
         0,
         {u"Akhir", u"kalimat.", u"Baris", u"baru", u"lagi"}},
        {"past the end", u"Satu dua", 40, {}},
        {"before the start", u"Satu dua", -3, {u"Satu", u"dua"}},
        {"blank page", u" \n ", 0, {}},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SpokenText spoken = spokenText(c.text, c.offset, u"kosong");
        std::vector<std::u16string> words;
        for (const SpokenWord& w : spoken.words)
            words.push_back(c.text.substr(w.start, w.end - w.start));
        EXPECT_EQ(words, c.words);
    }
}

TEST(SpokenText, AMarkStandsBeforeEveryWordAndMarkupIsEscaped) {
    // Marks count from w0 in word order, and the lone "&" is a word of its own. &, <, > and double
    // quotes are escaped, and the line end is kept as it is.
    const SpokenText spoken = spokenText(u"Ali & <Budi> \"kata\"\nBab 2", 0, u"kosong");
    EXPECT_EQ(spoken.ssml, "<speak><mark name=\"w0\"/>Ali <mark name=\"w1\"/>&amp; "
                           "<mark name=\"w2\"/>&lt;Budi&gt; <mark name=\"w3\"/>&quot;kata&quot;\n"
                           "<mark name=\"w4\"/>Bab <mark name=\"w5\"/>2</speak>");
}

// After a sentence's end a no-break space: speech-dispatcher's own mark
// there would make espeak-ng drop the next word's.
TEST(SpokenText, ASentencesEndKeepsTheNextMark) {
    // Only the period and the question mark get the no-break space before their following space;
    // the comma and the line end get none.
    const SpokenText spoken = spokenText(u"Satu. Dua? Tiga,\nEmpat", 0, u"kosong");
    EXPECT_EQ(spoken.ssml, "<speak><mark name=\"w0\"/>Satu.&#160; <mark name=\"w1\"/>Dua?&#160; "
                           "<mark name=\"w2\"/>Tiga,\n<mark name=\"w3\"/>Empat</speak>");
}

TEST(SpokenText, APageWithoutWordsSpeaksTheNoticeWithoutMarks) {
    // With no words there is nothing for a mark to point to, so the notice stands alone in the
    // speak element.
    const SpokenText spoken = spokenText(u"   ", 0, u"Halaman ini tidak memiliki teks");
    EXPECT_TRUE(spoken.words.empty());
    EXPECT_EQ(spoken.ssml, "<speak>Halaman ini tidak memiliki teks</speak>");
}

// Text XML cannot carry is dropped, the rest kept in UTF-8.
TEST(SpokenText, EscapingKeepsUnicodeAndDropsWhatXmlForbids) {
    // The lone surrogate half and the control characters U+0001 and U+000B vanish with no
    // replacement, while the apostrophe becomes &apos;.
    const struct {
        const char* name;
        std::u16string text;
        std::string escaped;
    } cases[] = {
        {"accents", u"caf\u00E9 \u00C7elik",
         "caf\xC3\xA9 \xC3\x87"
         "elik"},
        {"dash", u"a\u2014b",
         "a\xE2\x80\x94"
         "b"},
        {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone half",
         u"a\xD800"
         "b",
         "ab"},
        {"control",
         u"a\x0001\x000B"
         "b",
         "ab"},
        {"apostrophe", u"Jum'at", "Jum&apos;at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ssmlEscaped(c.text), c.escaped);
    }
}

TEST(SpokenText, APaceBeyondTheRateIsAskedInTheSsml) {
    // A pace of 100 adds nothing; 114 wraps the content inside speak in a prosody element at 114%.
    EXPECT_EQ(atPace("<speak>a</speak>", 100), "<speak>a</speak>");
    EXPECT_EQ(atPace("<speak>a</speak>", 114), "<speak><prosody rate=\"114%\">a</prosody></speak>");
}

TEST(SpokenText, MarkNames) {
    // Only "w" followed by digits is a name: no digits, another letter, trailing characters or a
    // minus sign all give nullopt.
    const struct {
        std::string mark;
        std::optional<int> index;
    } cases[] = {{"w0", 0},
                 {"w12", 12},
                 {"w", std::nullopt},
                 {"x3", std::nullopt},
                 {"w3a", std::nullopt},
                 {"w-1", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        EXPECT_EQ(markIndex(c.mark), c.index);
    }
}

} // namespace
} // namespace sumberlaras::speech
