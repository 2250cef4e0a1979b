/*
 * Checks a memory of page texts that stands between a keyword scan and the engine that reads
 * pages. CountingEngine records, under a mutex, every page it is asked for, and it can throw for
 * one chosen page. scan() runs scanPages over the memory, so each page test goes through
 * pageContains. The tests check four things: repeated searches read each page from the engine at
 * most once; an unreadable page is reported again without being read again; release() empties the
 * memory and stops further reads; and a read still running during release() keeps nothing.
 */
#include "reader/session/PageTextMemory.h"

#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "reader/session/UnicodeText.h"

namespace sumberlaras::reader {
namespace {

// Pages run from 0 to 11. The steps below read both page 0 and page 11.
constexpr int kPageCount = 12;
// Every page not listed here reads as "Halaman kosong". That text contains none of the keywords
// searched.
const std::map<int, std::u16string> kPages = {
    {3, u"Pengantar ekonomi desa"}, {4, u"Bab satu"},       {5, u"Anak membaca buku"},
    {7, u"Baja Çelik dari Turki"},  {9, u"Ekonomi rakyat"}, {10, u"Penutup"},
};

// The engine's side of the memory: the pages it was asked for, in order.
class CountingEngine {
public:
    // The page is recorded before the throw, so an unreadable page still counts as an engine read.
    std::u16string read(int page) {
        std::lock_guard lock(mutex_);
        reads_.push_back(page);
        if (page == unreadable)
            throw std::runtime_error("Page does not exist or data error");
        const auto it = kPages.find(page);
        return it == kPages.end() ? u"Halaman kosong" : it->second;
    }
    std::vector<int> takeReads() {
        std::lock_guard lock(mutex_);
        // Each call hands back only the reads made since the last call, so each step checks its
        // own reads.
        return std::exchange(reads_, {});
    }
    PageTextSource source() {
        // The source captures this, so the engine must outlive the memory built from it.
        return [this](int page) { return read(page); };
    }
    // With pages 0 to 11, the default of -1 makes every page readable.
    int unreadable = -1;

private:
    std::mutex mutex_;
    std::vector<int> reads_;
};

// The predicate receives the keyword already folded by scanPages, and it asks the memory, never
// the engine directly.
ScanResult scan(PageTextMemory& texts, const char* keyword, bool forwards, int shown) {
    return scanPages(
        utf16(keyword), forwards, shown, texts.pageCount(),
        [&texts](int page, std::u16string_view folded) { return texts.pageContains(page, folded); },
        {});
}

// One book, searched again and again: each page comes from the engine once.
TEST(PageTextMemory, LaterSearchesReadOnlyPagesNotYetRead) {
    struct Step {
        const char* name;
        const char* keyword;
        bool forwards;
        int shown;
        ScanEnd end;
        int page;
        std::vector<int> engineReads;
    };
    // A trace through the steps. Step 1 starts after shown page 3, so the "ekonomi" on page 3 is
    // passed, and pages 4 to 9 are read. Step 2 reads 1 to 3, takes 4 to 9 from memory and reads
    // only 10. Step 3 finds "TURKI" in "Turki" on page 7 from memory. Step 4 reads only 11, never
    // the shown page 0, which step 5 then reads. Steps 6 and 7 match inside a word and across
    // case, without the engine.
    const Step steps[] = {
        {"first search reads up to its hit",
         "ekonomi",
         true,
         3,
         ScanEnd::Found,
         9,
         {4, 5, 6, 7, 8, 9}},
        {"another word: only the pages before",
         "Penutup",
         true,
         0,
         ScanEnd::Found,
         10,
         {1, 2, 3, 10}},
        {"backwards over pages read", "TURKI", false, 11, ScanEnd::Found, 7, {}},
        {"a word on no page reads the rest", "perpustakaan", true, 0, ScanEnd::NotFound, -1, {11}},
        {"a page no scan reached before", "sampul", false, 1, ScanEnd::NotFound, -1, {0}},
        {"everything from memory", "baca", true, 0, ScanEnd::Found, 5, {}},
        {"a match inside a word, other case", "ÇELIK", false, 11, ScanEnd::Found, 7, {}},
    };
    CountingEngine engine;
    PageTextMemory texts(kPageCount, engine.source());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const ScanResult r = scan(texts, s.keyword, s.forwards, s.shown);
        EXPECT_EQ(r.end, s.end);
        EXPECT_EQ(r.page, s.page);
        EXPECT_EQ(engine.takeReads(), s.engineReads);
    }
    // By the end, every one of the 12 pages has been read once and is held.
    EXPECT_EQ(texts.pagesHeld(), kPageCount);
}

TEST(PageTextMemory, AnUnreadablePageIsToldAgainWithoutReadingIt) {
    CountingEngine engine;
    // Page 2 throws. A forward scan from page 0 therefore reads page 1 and then fails on page 2.
    engine.unreadable = 2;
    PageTextMemory texts(kPageCount, engine.source());
    for (const char* keyword : {"ekonomi", "buku"}) {
        SCOPED_TRACE(keyword);
        try {
            scan(texts, keyword, true, 0);
            ADD_FAILURE() << "the unreadable page was passed over in silence";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Page does not exist or data error");
        }
    }
    // Two scans yet one read each of pages 1 and 2: the failure is remembered and told again, and
    // page 1 comes from memory.
    EXPECT_EQ(engine.takeReads(), (std::vector<int>{1, 2}));
    // Beyond it, a search from a later page goes on as usual.
    EXPECT_EQ(scan(texts, "ekonomi", true, 2).page, 3);
}

TEST(PageTextMemory, TheReturnFreesEveryTextAndReadsNoMore) {
    CountingEngine engine;
    PageTextMemory texts(kPageCount, engine.source());
    scan(texts, "perpustakaan", true, 0);
    // Page 0 is the shown page, which this scan never reads, so 11 of the 12 pages are held.
    EXPECT_EQ(texts.pagesHeld(), kPageCount - 1);
    EXPECT_GT(texts.charsHeld(), 0u);
    texts.release();
    EXPECT_EQ(texts.pagesHeld(), 0);
    EXPECT_EQ(texts.charsHeld(), 0u);
    // A worker still running reads nothing more of the book.
    engine.takeReads();
    // After release(), a scan fails with runtime_error instead of going back to the engine.
    EXPECT_THROW(scan(texts, "ekonomi", true, 0), std::runtime_error);
    EXPECT_TRUE(engine.takeReads().empty());
    EXPECT_EQ(texts.pagesHeld(), 0);
}

TEST(PageTextMemory, AReturnDuringAnEngineReadKeepsNothingOfIt) {
    // These are a two-way handshake. "reading" tells the test that the engine has begun page 5.
    // "returned" holds that read until release() has run.
    std::promise<void> reading, returned;
    std::shared_future<void> returnedFuture = returned.get_future().share();
    PageTextMemory texts(kPageCount, [&](int page) {
        if (page == 5) {
            reading.set_value();
            returnedFuture.wait();
        }
        return std::u16string(u"Anak membaca buku");
    });
    // Page 4 is read first, so the memory holds something before release().
    texts.pageContains(4, u"buku");
    std::thread worker([&texts] { texts.pageContains(5, u"buku"); });
    reading.get_future().wait();
    texts.release();
    returned.set_value();
    worker.join();
    // The text of page 5, returned after release(), must not be kept.
    EXPECT_EQ(texts.pagesHeld(), 0);
    EXPECT_EQ(texts.charsHeld(), 0u);
}

} // namespace
} // namespace sumberlaras::reader
