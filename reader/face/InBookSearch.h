#pragma once

#include <memory>
#include <string>

#include "base/Dialogs.h"
#include "base/Tasks.h"

namespace sumberlaras {

class ReaderShelf;

// In-book search: a worker scans the page texts of the book it started on,
// and a hit turns that book's view to its page. One scan at a time, the
// catalogue's search included (`running` is shared with it).
class InBookSearch {
public:
    InBookSearch(TaskRunner& tasks, Dialogs& dialogs, ReaderShelf& shelf, bool& running);
    InBookSearch(const InBookSearch&) = delete;
    InBookSearch& operator=(const InBookSearch&) = delete;

    // From the active tab's page, forwards (1) or backwards (0).
    void start(const std::string& keyword, int direction);
    // The book of `tab` goes: its scan ends unheard.
    void stopOf(int tab);

private:
    void SearchWorkerMessage(const TaskParams& params, int id, const std::string& text);
    void SearchWorkerTerminated(const TaskParams& params);

    TaskRunner& tasks_;
    Dialogs& dialogs_;
    ReaderShelf& shelf_;
    bool& isSearchRunning;
    TaskHandle task_;
    int tab_ = -1;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace sumberlaras
