/*
 * Searches a tab's book for a keyword on a worker task and brings the results back to the tab that
 * started the search. Per tab, a PageTextMemory built over the view's text reader is cached
 * together with the idBaca it was made for, and reused while that idBaca stays the same. start
 * refuses a second search through the shared isSearchRunning flag; SearchWorkerMessage turns
 * found, not found and failed messages into a page jump with highlighting or a dialog;
 * SearchWorkerTerminated and bookClosed lower the flag. alive_ lets callbacks arriving after this
 * object is gone do nothing.
 */
#include "reader/face/InBookSearch.h"

#include <stdexcept>

#include "reader/engine/PdfTextReader.h"
#include "reader/face/ReaderShelf.h"
#include "reader/session/BookSearch.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

// isSearchRunning refers to a flag owned by the caller, so others see the running state this
// object raises and lowers.
InBookSearch::InBookSearch(TaskRunner& tasks, Dialogs& dialogs, ReaderShelf& shelf, bool& running,
                           PageTextRead readPage)
    : tasks_(tasks), dialogs_(dialogs), shelf_(shelf), isSearchRunning(running),
      readPage_(std::move(readPage)) {}

std::shared_ptr<reader::PageTextMemory> InBookSearch::textsFor(int tab, const std::string& idBaca) {
    // tab is used unchecked here, so callers pass 0 to kTabCount-1; a cached memory is reused only
    // for the same idBaca, so another book in the tab gets fresh texts.
    BookTexts& book = texts_[static_cast<size_t>(tab)];
    if (book.texts && book.idBaca == idBaca)
        return book.texts;
    TPdfControl* v = shelf_.tabs[tab].view;
    std::shared_ptr<const TPdfTextReader> pages = v ? v->Document().TextReader() : nullptr;
    // A tab with no view, or a document without a text reader, gives nullptr, which start takes as
    // nothing to search.
    if (!pages)
        return nullptr;
    // The source holds the document itself, never the view or the records.
    reader::PageTextSource engine = [pages, read = readPage_](int page) {
        // readPage_, when set, replaces the reader's own PageText for every page read.
        return read ? read(*pages, page) : pages->PageText(page);
    };
    // The old memory is released before it is replaced, so its texts go even while a worker still
    // holds a pointer to it.
    if (book.texts)
        book.texts->release();
    book = {idBaca,
            std::make_shared<reader::PageTextMemory>(pages->PageCount(), std::move(engine))};
    return book.texts;
}

std::shared_ptr<const reader::PageTextMemory> InBookSearch::textsOf(int tab) const {
    // Out-of-range tabs give nullptr instead of indexing the array.
    if (tab < 0 || tab >= reader::kTabCount)
        return nullptr;
    return texts_[static_cast<size_t>(tab)].texts;
}

void InBookSearch::start(const std::string& keyword, int direction) {
    const int index = shelf_.activeIndex();
    TPdfControl* v = shelf_.activeView();
    reader::TReaderSettings* s = shelf_.activeSettings();
    // Nothing starts without a shown active book and a keyword, or while a search runs; the
    // keyword is stored on the settings even if no texts are found.
    if (!v || !s || !shelf_.shown(index) || keyword.empty() || isSearchRunning)
        return;
    try {
        s->CurrentSearchKeyWord = keyword;
        std::shared_ptr<reader::PageTextMemory> texts = textsFor(index, s->IdBaca);
        if (!texts)
            return;
        TaskSpec spec;
        spec.label = "searchWorker";
        // The tab's name and idBaca travel with the task so its messages can find the starting
        // book later; the current page is where the scan begins.
        spec.params = reader::searchParams(keyword, direction, v->PageIndex(), texts->pageCount(),
                                           shelf_.tabs[index].name, s->IdBaca);
        // The worker holds texts by shared pointer, keeping the memory alive for its whole run.
        spec.worker = [texts](Task& task) { reader::SearchWorker(task, *texts); };
        std::weak_ptr<int> alive = alive_;
        spec.onMessage = [this, alive](Task& task, int id, const std::string& text) {
            if (!alive.expired())
                SearchWorkerMessage(task.params(), id, text);
        };
        spec.onCompleted = [this, alive](Task& task) {
            if (!alive.expired())
                SearchWorkerTerminated(task.params());
        };
        // Raised before the start, so no second search slips in before the worker runs.
        isSearchRunning = true;
        tab_ = index;
        task_ = tasks_.start(std::move(spec));
    } catch (const std::exception& e) {
        // Every throw rolls the state back, so a failed start never blocks the next one.
        isSearchRunning = false;
        task_.reset();
        tab_ = -1;
        dialogs_.show(DialogKind::Error, std::string("Error Exception #1338 : ") + e.what(),
                      DialogButtons::Yes);
    }
}

void InBookSearch::SearchWorkerMessage(const TaskParams& params, int id, const std::string& text) {
    // The result belongs to the book the scan started on, active or not.
    const int index = reader::tabIndex(params.text("key"));
    const reader::TReaderSettings* s = shelf_.settingsOfTab(index);
    if (!s || s->IdBaca != params.text("id_baca") || !shelf_.tabs[index].view)
        return;
    TPdfControl* v = shelf_.tabs[index].view;
    try {
        switch (id) {
        case reader::kSearchFound:
            // A found message carries the page index as text; a non-number makes stoi throw into
            // the catch below.
            v->setPageIndex(std::stoi(text));
            v->HightlightText(QString::fromStdString(params.text("keyword")), false, true);
            break;
        case reader::kSearchNotFound:
            dialogs_.show(DialogKind::Information, text, DialogButtons::Yes);
            break;
        case reader::kSearchFailed:
            dialogs_.show(DialogKind::Error, text, DialogButtons::Yes);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        dialogs_.show(DialogKind::Error, std::string("Error Exception #1338 : ") + e.what(),
                      DialogButtons::Yes);
    }
}

void InBookSearch::SearchWorkerTerminated(const TaskParams& params) {
    // A completion from a tab other than the one recorded is ignored, so it cannot lower the flag
    // of the search now running.
    if (tab_ != reader::tabIndex(params.text("key")))
        return;
    task_.reset();
    tab_ = -1;
    isSearchRunning = false;
}

void InBookSearch::bookClosed(int tab) {
    if (tab < 0 || tab >= reader::kTabCount)
        return;
    // Freed now, even while a cancelled worker still holds the memory.
    BookTexts& book = texts_[static_cast<size_t>(tab)];
    if (book.texts)
        book.texts->release();
    book = {};
    // Only a search running on this tab is cancelled; a search on another tab carries on.
    if (!task_ || tab_ != tab)
        return;
    // Its messages and completion are dropped: the book is going.
    task_->cancel();
    task_.reset();
    tab_ = -1;
    isSearchRunning = false;
}

} // namespace sumberlaras
