#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "reader/session/BookSearch.h"

namespace sumberlaras::reader {

// The page texts of one open book as its searches read them: each page comes
// from the engine once and stays in memory, case-folded for matching, never
// on disk, until the book goes back. A page the engine cannot read is kept as
// such, with its error. The search worker reads it while the UI thread may
// free it.
class PageTextMemory {
public:
    PageTextMemory(int pageCount, PageTextSource engine);
    PageTextMemory(const PageTextMemory&) = delete;
    PageTextMemory& operator=(const PageTextMemory&) = delete;

    int pageCount() const { return pageCount_; }
    // Whether the page holds the folded keyword, inside words too. Reads the
    // page from the engine only if it was not read before; throws the
    // engine's error for a page that cannot be read, now and on every later ask.
    bool pageContains(int page, std::u16string_view foldedKeyword);

    // Pages kept, and the characters of their texts.
    int pagesHeld() const;
    std::size_t charsHeld() const;
    // The book went back: every text is freed and the engine let go; a read
    // under way is not kept, and later asks for unread pages throw.
    void release();

private:
    struct Page {
        enum class State { Unread, Read, Unreadable } state = State::Unread;
        std::u16string folded; // the text, or the engine's error when unreadable
    };

    const int pageCount_;
    PageTextSource engine_;
    mutable std::mutex mutex_;
    std::vector<Page> pages_;
    bool released_ = false;
};

// The scan of the search worker over a book's memory.
void SearchWorker(Task& task, PageTextMemory& texts);

} // namespace sumberlaras::reader
