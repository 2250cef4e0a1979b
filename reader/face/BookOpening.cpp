// Opening a downloaded book: read it, ask for the loan, prepare its tab.
#include "reader/face/BookOpening.h"

#include <array>
#include <stdexcept>

#include "reader/face/ReaderShelf.h"
#include "reader/face/ReturnDesk.h"
#include "reader/session/Documents.h"
#include "reader/view/PdfControl.h"
#include "service/Envelope.h"

namespace sumberlaras {

BookOpening::BookOpening(ReaderDeps& deps, ReaderShelf& shelf, ReturnDesk& desk,
                         PrepareTab prepareTab, FinishTab finishTab, PreviewPage previewPage)
    : d_(deps), shelf_(shelf), desk_(desk), prepareTab_(std::move(prepareTab)),
      finishTab_(std::move(finishTab)), previewPage_(std::move(previewPage)) {}

BookOpening::~BookOpening() = default;

void BookOpening::openBook(std::shared_ptr<const std::string> document, JsonPtr detail) {
    TempStream = std::move(document);
    // A document nobody can read is found before a loan is opened for it.
    std::unique_ptr<TPdfControl> view;
    try {
        if (!TempStream)
            throw std::runtime_error("Dokumen buku kosong");
        view = std::make_unique<TPdfControl>();
        view->LoadFromMemory(TempStream);
    } catch (const std::exception& e) {
        TempStream.reset();
        openingEnded();
        d_.dialogs.error(std::string("Error Exception #1287 : ") + e.what());
        d_.links.showDetailAgain();
        return;
    }
    // The view holds the downloaded bytes from here, the only copy in memory.
    TempStream.reset();
    startReadPermission(std::move(view), std::move(detail));
    // The loan and the annotation copy are asked for on a worker; meanwhile this thread
    // renders the page the book opens on, so that the tab only has to draw it.
    if (previewPage_ && pendingView_) {
        try {
            previewPage_(*pendingView_);
        } catch (const std::exception&) {
            // Rendered, and reported, when the page is shown.
        }
    }
}

void BookOpening::startReadPermission(std::unique_ptr<TPdfControl> view, JsonPtr detail) {
    std::string id;
    if (detail && detail->is_object() && detail->contains("data"))
        id = readText((*detail)["data"], "id");
    pendingView_ = std::move(view);
    pendingDetail_ = std::move(detail);
    auto result = std::make_shared<reader::PermissionResult>();
    TaskSpec spec;
    spec.label = "readPermission";
    spec.params.set("id", id);
    reader::LoanService& service = d_.service;
    spec.worker = [&service, result](Task& t) {
        *result = reader::ReadPermissionRequest(service, t.params().text("id"));
    };
    std::weak_ptr<int> alive = alive_;
    spec.onCompleted = [this, alive, result](Task& t) {
        if (!alive.expired())
            ReadPermissionRequestTerminated(t.params().text("id"), *result);
    };
    permissionTask_ = d_.tasks.start(std::move(spec));
}

void BookOpening::openingEnded() {
    d_.globals.isOpeningBook = false;
    d_.globals.PageToJump = 0;
    d_.globals.ReadFromSearch = false;
    d_.globals.ReadFromChart = false;
}

void BookOpening::ReadPermissionRequestTerminated(const std::string& id,
                                                  const reader::PermissionResult& r) {
    permissionTask_.reset();
    std::unique_ptr<TPdfControl> view = std::move(pendingView_);
    const JsonPtr detail = std::move(pendingDetail_);
    if (d_.globals.RequestCancelled)
        return;
    const Json& answer = r.answer;
    if (answerCode(answer) != "200") {
        openingEnded();
        if (answerCode(answer) == "500" && readText(answer, "msg") == "Auth Failed") {
            d_.dialogs.error("Authentication Error : Akun Anda Digunakan Di Perangkat Lain");
            d_.links.showLoginAfterAuthFailure();
        } else {
            d_.dialogs.warning(readText(answer, "msg"));
            d_.links.showDetailAgain();
        }
        return;
    }

    reader::TDetailBook book;
    int tab = -1;
    try {
        if (shelf_.readDict.count(id))
            throw std::runtime_error("Buku ini sudah dibuka di tab lain");
        if (!detail)
            throw std::runtime_error("Detail buku tidak tersedia");
        book = reader::makeDetailBook(answer, *detail);
        std::array<bool, reader::kTabCount> taken{};
        for (const ReaderTab& t : shelf_.tabs)
            taken[t.index] = t.holdsBook();
        tab = reader::chooseTab(taken);
        if (tab < 0)
            throw std::runtime_error("Tidak ada tab yang kosong");
    } catch (const std::exception& e) {
        // The fetched annotation copy belongs to no tab.
        reader::takeStoredAnnotation(d_.service.dataFolder(), id, r.fetch);
        desk_.returnUnopenedLoan(readText(answer, "id_baca"), id, book.judul);
        openingEnded();
        d_.dialogs.error(std::string("Error Exception #1098 : ") + e.what());
        d_.links.showDetailAgain();
        return;
    }
    // Known by its tab from the start, so that what the opening journals
    // finds the book.
    book.TabSheet = tab;
    shelf_.readDict[id] = book;
    ++d_.globals.readCount;
    if (!prepareTab_(std::move(view), book, tab, r.fetch)) {
        shelf_.readDict.erase(id);
        --d_.globals.readCount;
        desk_.returnUnopenedLoan(book.id_baca, book.id, book.judul);
        openingEnded();
        d_.links.showDetailAgain();
        return;
    }
    // The page is on screen; the rest waits for the next turn of the event loop.
    std::weak_ptr<int> alive = alive_;
    d_.tasks.post([this, alive, tab] {
        if (alive.expired() || d_.globals.RequestCancelled)
            return;
        if (finishTab_)
            finishTab_(tab);
        openingEnded();
        d_.links.showDetailAgain();
    });
}

} // namespace sumberlaras
