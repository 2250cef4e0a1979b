#include "reader/face/InBookSearch.h"

#include <stdexcept>

#include "reader/engine/PdfTextReader.h"
#include "reader/face/ReaderShelf.h"
#include "reader/session/BookSearch.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

InBookSearch::InBookSearch(TaskRunner& tasks, Dialogs& dialogs, ReaderShelf& shelf, bool& running)
    : tasks_(tasks), dialogs_(dialogs), shelf_(shelf), isSearchRunning(running) {}

void InBookSearch::start(const std::string& keyword, int direction) {
    const int index = shelf_.activeIndex();
    TPdfControl* v = shelf_.activeView();
    reader::TReaderSettings* s = shelf_.activeSettings();
    if (!v || !s || !shelf_.shown(index) || keyword.empty() || isSearchRunning)
        return;
    try {
        s->CurrentSearchKeyWord = keyword;
        std::shared_ptr<const TPdfTextReader> pages = v->Document().TextReader();
        if (!pages)
            return;
        TaskSpec spec;
        spec.label = "searchWorker";
        spec.params = reader::searchParams(keyword, direction, v->PageIndex(), pages->PageCount(),
                                           shelf_.tabs[index].name, s->IdBaca);
        // The worker holds the document itself, never the view or the records.
        spec.worker = [pages](Task& task) {
            reader::SearchWorker(task, [&pages](int page) { return pages->PageText(page); });
        };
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
    if (tab_ != reader::tabIndex(params.text("key")))
        return;
    task_.reset();
    tab_ = -1;
    isSearchRunning = false;
}

void InBookSearch::stopOf(int tab) {
    if (!task_ || tab_ != tab)
        return;
    // Its messages and completion are dropped: the book is going.
    task_->cancel();
    task_.reset();
    tab_ = -1;
    isSearchRunning = false;
}

} // namespace sumberlaras
