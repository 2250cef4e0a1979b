#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/JsonSlot.h"
#include "base/Tasks.h"
#include "reader/face/ReaderDeps.h"
#include "reader/session/LoanWork.h"

namespace sumberlaras {

class ReaderShelf;
class ReturnDesk;
class TPdfControl;

// The opening of a downloaded book: the document is read before a loan is
// asked for, the loan asked for on a worker, and the book put in a free tab.
// A loan granted for a book that cannot be opened goes back at once. The
// opening ends once the tab is finished, after its first page was painted.
class BookOpening {
public:
    // Puts the book into tab `tab`; false (with the tab free again) on failure.
    using PrepareTab =
        std::function<bool(std::unique_ptr<TPdfControl> view, const reader::TDetailBook& book,
                           int tab, reader::AnnotationFetch fetch)>;
    // What a prepared tab still needs once its first page is on screen.
    using FinishTab = std::function<void(int tab)>;
    // Renders the page the book will open on, as its tab will show it.
    using PreviewPage = std::function<void(TPdfControl& view)>;
    BookOpening(ReaderDeps& deps, ReaderShelf& shelf, ReturnDesk& desk, PrepareTab prepareTab,
                FinishTab finishTab = nullptr, PreviewPage previewPage = nullptr);
    ~BookOpening();
    BookOpening(const BookOpening&) = delete;
    BookOpening& operator=(const BookOpening&) = delete;

    void openBook(std::shared_ptr<const std::string> document, JsonPtr detail);

    // The document between the download and its page view.
    std::shared_ptr<const std::string> TempStream;

private:
    void startReadPermission(std::unique_ptr<TPdfControl> view, JsonPtr detail);
    void ReadPermissionRequestTerminated(const std::string& id, const reader::PermissionResult& r);
    void openingEnded();

    ReaderDeps& d_;
    ReaderShelf& shelf_;
    ReturnDesk& desk_;
    PrepareTab prepareTab_;
    FinishTab finishTab_;
    PreviewPage previewPage_;
    std::unique_ptr<TPdfControl> pendingView_; // read before the loan is asked for
    JsonPtr pendingDetail_;
    TaskHandle permissionTask_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace sumberlaras
