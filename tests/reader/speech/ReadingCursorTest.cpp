/*
 * Checks ReadingCursor, which follows the speaking of one page. start() returns a request with an
 * id, a page and spoken text whose words can be named by marks "w0", "w1" and so on. Marks and
 * ends are honoured only for the request being spoken. Pausing, stopping or starting another page
 * drops the old request's late events. resume() speaks again from the last marked word, and
 * ended() answers whether to turn the page or finish.
 */
#include <gtest/gtest.h>

#include "reader/speech/ReadingCursor.h"

namespace sumberlaras::speech {
namespace {

using State = ReadingCursor::State;
using Next = ReadingCursor::Next;

// The words are "Anak" (0-4), "membaca" (5-12), "buku" (13-17), "di" (18-20) and "rumah." (21-27).
// A newline is a word break, and punctuation stays on its word.
const std::u16string kPage = u"Anak membaca buku\ndi rumah.";

// A word's start and end are UTF-16 offsets into the page text, with end exclusive.
std::u16string wordAt(const std::u16string& text, const SpokenWord& w) {
    return text.substr(w.start, w.end - w.start);
}

TEST(ReadingCursor, MarksNameTheWordsOfTheRequestSpoken) {
    ReadingCursor c;
    const auto u = c.start(3, kPage, 0);
    EXPECT_EQ(c.state(), State::Reading);
    EXPECT_EQ(c.speaking(), u.id);
    const struct {
        std::string mark;
        std::optional<std::u16string> word;
    } cases[] = {{"w0", u"Anak"},      {"w3", u"di"},       {"w4", u"rumah."},
                 {"w5", std::nullopt}, {"x", std::nullopt}, {"w2", u"buku"}};
    for (const auto& m : cases) {
        SCOPED_TRACE(m.mark);
        const std::optional<SpokenWord> w = c.mark(u.id, m.mark);
        ASSERT_EQ(w.has_value(), m.word.has_value());
        if (w) {
            EXPECT_EQ(wordAt(kPage, *w), *m.word);
        }
    }
    EXPECT_EQ(wordAt(kPage, *c.markedWord()), u"buku"); // unknown marks leave it
}

// Each way out of reading, and the events of its request that come late.
TEST(ReadingCursor, EventsOfARequestNoLongerSpokenAreDropped) {
    const struct {
        const char* name;
        void (*leave)(ReadingCursor&);
        State state;
    } cases[] = {
        {"pause", [](ReadingCursor& c) { c.pause(); }, State::Paused},
        {"stop", [](ReadingCursor& c) { c.stop(); }, State::Idle},
        {"another page", [](ReadingCursor& c) { c.start(4, u"Lain", 0); }, State::Reading},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ReadingCursor c;
        const auto u = c.start(3, kPage, 0);
        c.mark(u.id, "w1");
        k.leave(c);
        EXPECT_EQ(c.state(), k.state);
        // After leaving, a late mark of the old request is dropped, and so is its end, even with a
        // page count.
        EXPECT_FALSE(c.mark(u.id, "w2"));
        EXPECT_EQ(c.ended(u.id, 10), Next::Nothing);
    }
}

TEST(ReadingCursor, ResumeSpeaksFromTheWordMarkedAtThePause) {
    ReadingCursor c;
    const auto u = c.start(3, kPage, 0);
    c.mark(u.id, "w0");
    c.mark(u.id, "w2"); // "buku"
    c.pause();
    EXPECT_EQ(wordAt(kPage, *c.markedWord()), u"buku");
    const auto again = c.resume(kPage);
    EXPECT_NE(again.id, u.id);
    EXPECT_EQ(again.page, 3);
    ASSERT_FALSE(again.text.words.empty());
    EXPECT_EQ(wordAt(kPage, again.text.words.front()), u"buku");
    // The marks of a resumed request count from its own first word, so "w0" now names "buku".
    EXPECT_EQ(wordAt(kPage, *c.mark(again.id, "w0")), u"buku");
}

TEST(ReadingCursor, ResumeBeforeAnyMarkStartsWhereReadingStarted) {
    ReadingCursor c;
    // Offset 6 falls inside "membaca" (5-12). With no mark yet, resuming begins at the word
    // holding the start offset.
    c.start(3, kPage, 6); // in "membaca"
    c.pause();
    const auto again = c.resume(kPage);
    EXPECT_EQ(wordAt(kPage, again.text.words.front()), u"membaca");
}

TEST(ReadingCursor, TheEndOfAPageTurnsToTheNextUntilTheLast) {
    // Pages count from 0 out of count. Only the end of page 2 of 3 finishes and leaves the cursor
    // idle.
    const struct {
        int page, count;
        Next next;
        State after;
    } cases[] = {{0, 3, Next::TurnPage, State::Reading},
                 {1, 3, Next::TurnPage, State::Reading},
                 {2, 3, Next::Finished, State::Idle}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.page);
        ReadingCursor c;
        const auto u = c.start(k.page, kPage, 0);
        EXPECT_EQ(c.ended(u.id, k.count), k.next);
        EXPECT_EQ(c.state(), k.after);
    }
}

TEST(ReadingCursor, APageWithoutTextIsTheNoticeAndNoMarks) {
    ReadingCursor c;
    // A page of only blank text is spoken as a notice. It carries no word marks, yet its end still
    // turns the page.
    const auto u = c.start(5, u"  \n", 0);
    EXPECT_TRUE(u.notice());
    EXPECT_NE(u.text.ssml.find("Halaman ini tidak memiliki teks"), std::string::npos);
    EXPECT_FALSE(c.mark(u.id, "w0"));
    EXPECT_EQ(c.ended(u.id, 9), Next::TurnPage);
}

} // namespace
} // namespace sumberlaras::speech
