#pragma once

#include <array>
#include <memory>
#include <string>

#include "base/Dialogs.h"
#include "base/Tasks.h"
#include "reader/face/ReaderDeps.h"
#include "reader/session/PageTextMemory.h"
#include "reader/session/TabChoice.h"

namespace sumberlaras {

class ReaderShelf;

// In-book search: a worker scans the page texts of the book it started on,
// and a hit turns that book's view to its page. One scan at a time, the
// catalogue's search included (`running` is shared with it). The page texts
// a scan reads stay in memory for the book's later searches until it goes.
class InBookSearch {
public:
    InBookSearch(TaskRunner& tasks, Dialogs& dialogs, ReaderShelf& shelf, bool& running,
                 PageTextRead readPage = {});
    InBookSearch(const InBookSearch&) = delete;
    InBookSearch& operator=(const InBookSearch&) = delete;

    // From the active tab's page, forwards (1) or backwards (0).
    void start(const std::string& keyword, int direction);
    // The book of `tab` goes: its scan ends unheard and its texts are freed.
    void bookClosed(int tab);
    // The texts kept for the book of `tab`; null before its first search.
    std::shared_ptr<const reader::PageTextMemory> textsOf(int tab) const;

private:
    struct BookTexts {
        std::string idBaca;
        std::shared_ptr<reader::PageTextMemory> texts;
    };
    // The memory of the book open in `tab`, made at its first search.
    std::shared_ptr<reader::PageTextMemory> textsFor(int tab, const std::string& idBaca);
    void SearchWorkerMessage(const TaskParams& params, int id, const std::string& text);
    void SearchWorkerTerminated(const TaskParams& params);

    TaskRunner& tasks_;
    Dialogs& dialogs_;
    ReaderShelf& shelf_;
    bool& isSearchRunning;
    TaskHandle task_;
    int tab_ = -1;
    PageTextRead readPage_;
    std::array<BookTexts, reader::kTabCount> texts_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace sumberlaras
