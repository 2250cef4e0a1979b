/*
 * Caches, for each page, the case-folded text or the engine's error the first time a search asks
 * for that page. A mutex lets the search worker's reads and the UI thread's release run at the
 * same time. pageContains checks the cache under the lock, calls the engine outside it, and stores
 * the result only if no release happened in the meantime. release swaps out the pages and the
 * engine under the lock and lets them be destroyed after the lock is dropped. The SearchWorker
 * overload plugs pageContains into the shared scan.
 */
#include "reader/session/PageTextMemory.h"

#include <exception>
#include <stdexcept>

#include "reader/session/UnicodeText.h"

namespace sumberlaras::reader {

PageTextMemory::PageTextMemory(int pageCount, PageTextSource engine)
    : pageCount_(pageCount < 0 ? 0 : pageCount), engine_(std::move(engine)),
      pages_(static_cast<std::size_t>(pageCount_)) {}

bool PageTextMemory::pageContains(int page, std::u16string_view foldedKeyword) {
    // The message shows the page number counting from 1. Example: page 10 of 10 gives "Halaman 11
    // tidak ada".
    if (page < 0 || page >= pageCount_)
        throw std::out_of_range("Halaman " + std::to_string(page + 1) + " tidak ada");
    PageTextSource engine;
    {
        std::lock_guard lock(mutex_);
        const Page& p = pages_[static_cast<std::size_t>(page)];
        if (p.state == Page::State::Read)
            return !foldedKeyword.empty() && p.folded.find(foldedKeyword) != std::u16string::npos;
        if (p.state == Page::State::Unreadable)
            throw std::runtime_error(utf8(p.folded));
        if (released_)
            throw std::runtime_error("Buku sudah dikembalikan");
        // The engine is copied under the lock, so release's swap cannot empty it during the read
        // below.
        engine = engine_;
    }
    // The engine is read without the lock, so a return meanwhile is not kept waiting.
    Page read;
    try {
        read.folded = foldCase(engine(page));
        read.state = Page::State::Read;
    } catch (const std::exception& e) {
        read.folded = utf16(e.what());
        read.state = Page::State::Unreadable;
    }
    // found and the error text are computed before read is moved into pages_.
    const bool found = read.state == Page::State::Read && !foldedKeyword.empty() &&
                       read.folded.find(foldedKeyword) != std::u16string::npos;
    const bool unreadable = read.state == Page::State::Unreadable;
    const std::string error = unreadable ? utf8(read.folded) : std::string();
    {
        std::lock_guard lock(mutex_);
        // After a release, the result is dropped, so the freshly emptied pages stay unread.
        if (!released_)
            pages_[static_cast<std::size_t>(page)] = std::move(read);
    }
    // The error is thrown only after it is stored, so later asks for this page repeat it without
    // calling the engine.
    if (unreadable)
        throw std::runtime_error(error);
    return found;
}

int PageTextMemory::pagesHeld() const {
    std::lock_guard lock(mutex_);
    int held = 0;
    for (const Page& p : pages_)
        held += p.state != Page::State::Unread;
    return held;
}

std::size_t PageTextMemory::charsHeld() const {
    std::lock_guard lock(mutex_);
    std::size_t chars = 0;
    // An unreadable page counts the length of its error text.
    for (const Page& p : pages_)
        chars += p.folded.size();
    return chars;
}

void PageTextMemory::release() {
    std::vector<Page> freed;
    PageTextSource engine;
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        // The fresh Unread pages keep every index valid; later asks then throw "Buku sudah
        // dikembalikan".
        freed.swap(pages_);
        pages_.resize(static_cast<std::size_t>(pageCount_));
        // The engine holds the book's document: it goes too.
        engine.swap(engine_);
    }
    // The texts and the document go here, outside the lock.
}

void SearchWorker(Task& task, PageTextMemory& texts) {
    SearchWorker(task, [&texts](int page, std::u16string_view folded) {
        return texts.pageContains(page, folded);
    });
}

} // namespace sumberlaras::reader
