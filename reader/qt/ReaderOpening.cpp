// Opening a downloaded book: read it, ask for the loan, prepare its tab.
#include <stdexcept>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include "reader/qt/PdfControl.h"
#include "reader/qt/ReaderFace.h"
#include "reader/session/Documents.h"
#include "reader/session/PageLabels.h"
#include "reader/session/ReadingTime.h"
#include "reader/session/StartPage.h"
#include "reader/session/TabChoice.h"
#include "service/Envelope.h"

namespace sumberlaras {

namespace {
// Catalogue views passed to showBehindReader when the book was opened from the charts or from a
// search.
constexpr int kChromiumCharts = 6;
constexpr int kChromiumSearch = 7;
} // namespace

// The document is loaded into a new view before any loan is asked for. On failure no loan exists
// yet, so the error path only resets the opening globals, shows the error and shows the book's
// detail page again.
void ReaderFace::openBook(std::shared_ptr<const std::string> document, JsonPtr detail) {
    TempStream = std::move(document);
    // A document nobody can read is found before a loan is opened for it.
    std::unique_ptr<TPdfControl> view;
    try {
        if (!TempStream)
            throw std::runtime_error("Dokumen buku kosong");
        view = std::make_unique<TPdfControl>();
        // fromRawData wraps the string's bytes without copying them, so TempStream must stay alive
        // until LoadFromStream has finished; it is reset only after that.
        QByteArray bytes =
            QByteArray::fromRawData(TempStream->data(), static_cast<qsizetype>(TempStream->size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        view->LoadFromStream(buffer);
    } catch (const std::exception& e) {
        TempStream.reset();
        openingEnded();
        d_.dialogs.error(std::string("Error Exception #1287 : ") + e.what());
        d_.links.showDetailAgain();
        return;
    }
    // The view keeps its own copy in memory.
    TempStream.reset();
    startReadPermission(std::move(view), std::move(detail));
}

void ReaderFace::startReadPermission(std::unique_ptr<TPdfControl> view, JsonPtr detail) {
    // The content id is read from detail["data"]["id"]; it stays empty when the detail is missing,
    // is not an object or has no "data".
    std::string id;
    if (detail && detail->is_object() && detail->contains("data"))
        id = readText((*detail)["data"], "id");
    // The view and the detail wait in these members until the permission request completes.
    pendingView_ = std::move(view);
    pendingDetail_ = std::move(detail);
    // The result lives in a shared_ptr because the worker writes it and the completion callback
    // reads it afterwards, and neither may depend on the other's stack.
    auto result = std::make_shared<reader::PermissionResult>();
    TaskSpec spec;
    spec.label = "readPermission";
    spec.params.set("id", id);
    reader::LoanService& service = d_.service;
    spec.worker = [&service, result](Task& t) {
        *result = reader::ReadPermissionRequest(service, t.params().text("id"));
    };
    std::weak_ptr<int> alive = alive_;
    // The completion only runs the handler while alive_ still exists, so a face destroyed during
    // the request is never called back.
    spec.onCompleted = [this, alive, result](Task& t) {
        if (!alive.expired())
            ReadPermissionRequestTerminated(t.params().text("id"), *result);
    };
    permissionTask_ = d_.tasks.start(std::move(spec));
}

// Clears the opening state shared with the catalogue; it runs on every path that ends an opening,
// whether it succeeded or failed.
void ReaderFace::openingEnded() {
    d_.globals.isOpeningBook = false;
    d_.globals.PageToJump = 0;
    d_.globals.ReadFromSearch = false;
    d_.globals.ReadFromChart = false;
}

void ReaderFace::ReadPermissionRequestTerminated(const std::string& id,
                                                 const reader::PermissionResult& r) {
    permissionTask_.reset();
    // The pending view and detail are taken before the cancellation check, so a cancelled opening
    // destroys the view with this unique_ptr and leaves no pending state behind.
    std::unique_ptr<TPdfControl> view = std::move(pendingView_);
    const JsonPtr detail = std::move(pendingDetail_);
    if (d_.globals.RequestCancelled)
        return;
    const Json& answer = r.answer;
    // Without code "200" no loan was granted. Code "500" with message "Auth Failed" leads to the
    // login page; any other refusal shows the service's message and the detail page again.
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
        // A book already open under this id, a missing detail or no free tab each abort the
        // opening. The fetched annotation copy is discarded and the granted loan goes back.
        if (readDict.count(id))
            throw std::runtime_error("Buku ini sudah dibuka di tab lain");
        if (!detail)
            throw std::runtime_error("Detail buku tidak tersedia");
        book = reader::makeDetailBook(answer, *detail);
        // taken[i] is true for each tab that holds a book; chooseTab returns a free tab's index,
        // or a negative value when all are taken.
        std::array<bool, reader::kTabCount> taken{};
        for (const ReaderTab& t : tabs_)
            taken[t.index] = t.holdsBook();
        tab = reader::chooseTab(taken);
        if (tab < 0)
            throw std::runtime_error("Tidak ada tab yang kosong");
    } catch (const std::exception& e) {
        // The fetched annotation copy belongs to no tab.
        reader::takeStoredAnnotation(d_.service.dataFolder(), id, r.fetch);
        // book.judul is still empty if the throw came before makeDetailBook.
        returnUnopenedLoan(readText(answer, "id_baca"), id, book.judul);
        openingEnded();
        d_.dialogs.error(std::string("Error Exception #1098 : ") + e.what());
        d_.links.showDetailAgain();
        return;
    }
    // Known by its tab from the start, so that what the opening journals
    // finds the book.
    book.TabSheet = tab;
    // The record and the open-book count are added before the tab is prepared, and both are undone
    // if streamProcess fails.
    readDict[id] = book;
    ++d_.globals.readCount;
    if (!streamProcess(std::move(view), book, tab, r.fetch)) {
        readDict.erase(id);
        --d_.globals.readCount;
        returnUnopenedLoan(book.id_baca, book.id, book.judul);
    }
    // The opening globals are reset and the detail page shown again whether the tab opened or not.
    openingEnded();
    d_.links.showDetailAgain();
}

void ReaderFace::returnUnopenedLoan(const std::string& idBaca, const std::string& idKonten,
                                    const std::string& title) {
    // An empty id_baca means no loan to return.
    if (idBaca.empty())
        return;
    // The service hands an open loan out again: the book open in another tab
    // keeps it.
    for (const auto& [name, settings] : readerState)
        if (settings.IdBaca == idBaca)
            return;
    // The return is queued at page 0, stamped with the face's clock, journaled so it survives a
    // crash, and pumped at once instead of waiting for the next one-second tick.
    outbox_.addReturnWithoutDocuments(d_.service.memberId(), idBaca, idKonten, title, 0,
                                      d_.clock->now());
    journalChanged();
    pumpOutbox();
}

bool ReaderFace::streamProcess(std::unique_ptr<TPdfControl> view, const reader::TDetailBook& book,
                               int tab, reader::AnnotationFetch fetch) {
    ReaderTab& t = tabs_[tab];
    bool prepared = false;
    try {
        const QString title = QString::fromStdString(book.judul);
        // The view leaves the unique_ptr here and is owned from now on by its tab sheet as a Qt
        // child.
        t.view = view.release();
        t.view->setParent(t.sheet);
        t.view->setObjectName(QStringLiteral("PDFView"));
        t.view->setAccessibleName(title);
        t.sheet->layout()->addWidget(t.view);

        const std::string name = t.name;
        // Both callbacks pass the sending view, which the face uses to find the tab the view
        // belongs to.
        t.view->OnPageChange = [this](TPdfControl* sender) { PDFViewPageChange(sender); };
        t.view->OnKeyUp = [this](TPdfControl* sender, int& key, TShiftState shift) {
            PDFViewKeyUp(sender, key, shift);
        };

        QString caption = title;
        // A single '&' in a tab label marks a keyboard shortcut in Qt, so it is doubled to show
        // literally; the accessible names keep the raw title.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        pageControl_->setTabText(tab, caption);
        pageControl_->setTabToolTip(tab, bookTabToolTip(title));
        pageControl_->tabBar()->setAccessibleTabName(tab, title);
        t.sheet->setAccessibleName(title);
        pageControl_->setTabVisible(tab, true);
        // Making the tab current fires PageControl1Change. Its settings are only stored further
        // down, so that handler returns without touching the toolbar.
        pageControl_->setCurrentIndex(tab);
        t.view->show();

        // Every book opens at 100 % with text selection off; cmbZoom entry 2 and CurrentZoomIndex
        // 2 match this.
        t.view->setScaleMode(TPdfControlScaleMode::smZoom);
        t.view->setZoomPercentage(100);
        t.view->setAllowUserTextSelection(false);
        cmbZoom->setCurrentIndex(2);

        auto& g = d_.globals;
        bool resume = false;
        // The reader is asked only for AskResume. chooseStartPage then combines the stored page,
        // the page to jump to from a search and the answer.
        const reader::StartKind kind = reader::startKind(book.page_index, g.PageToJump);
        if (kind == reader::StartKind::AskResume)
            resume = d_.dialogs.confirm("Lanjut ke halaman terakhir yang anda baca?",
                                        DialogButtons::YesNo);
        const reader::StartPage start =
            reader::chooseStartPage(book.page_index, g.PageToJump, resume);
        t.view->setPageIndex(start.pageIndex);
        edPage->setText(QString::fromStdString(
            reader::pageDisplayText(t.view->PageIndex(), book.halaman_total)));
        std::string searchKeyWord;
        // Opening from a search puts the sentence in the search box, highlights it and clears
        // PageToJump so the next opening does not jump again.
        if (start.searchJump) {
            edSearch->setText(QString::fromStdString(g.KalimatPencarian));
            g.PageToJump = 0;
            t.view->HightlightText(QString::fromStdString(g.KalimatPencarian), false, true);
            // Coming back to this tab shows the sentence again.
            searchKeyWord = g.KalimatPencarian;
        }

        reader::TReaderSettings s;
        s.CurrentPage = edPage->text().toStdString();
        s.CurrentZoomIndex = 2;
        s.CurrentAnnotViewState = AnnotView->isChecked();
        s.CurrentSearchKeyWord = searchKeyWord;
        s.AutoPageChange = true;
        // The settings are stored under the tab's name, which is where settingsOfTab looks them
        // up.
        reader::TReaderSettings& record = readerState[name] = std::move(s);

        t.TimerIdle = d_.makeTicker();
        t.TimerChecking = d_.makeTicker();
        // Each tab gets its own idle and checking tickers, started under names built from the
        // tab's name and the timer kind.
        startTimer(*t.TimerIdle, reader::timerName(name, reader::TimerKind::Idle));
        startTimer(*t.TimerChecking, reader::timerName(name, reader::TimerKind::Checking));

        record.ReadStatus = 1;
        record.TextCopyObject = reader::emptyDocument(book.id);
        CheckAutoPage->setChecked(true);
        t.view->setAutoPageChange(true);
        record.IdBaca = book.id_baca;
        record.Member = d_.service.memberId();

        reader::StoredAnnotation stored =
            reader::takeStoredAnnotation(d_.service.dataFolder(), book.id, fetch);
        record.AnnotationObject = std::move(stored.document);
        record.KeepStoredAnnotation = stored.unreadable;
        attachAnnotationTools(*t.view, name);

        // The flags are cleared here so the catalogue view is put behind the reader only once for
        // this opening.
        if (g.ReadFromSearch) {
            g.ReadFromSearch = false;
            d_.links.showBehindReader(kChromiumSearch);
        }
        if (g.ReadFromChart) {
            g.ReadFromChart = false;
            d_.links.showBehindReader(kChromiumCharts);
        }
        showToolStates(record);
        t.view->setFocus();
        // prepared is set before the warning, so an exception from that point on leaves the tab
        // open; closeTab is called with false because the caller undoes the open-book count
        // itself.
        prepared = true;
        if (stored.unreadable)
            d_.dialogs.warning("Error Exception #1287 : Anotasi tersimpan tidak dapat dibaca");
    } catch (const std::exception& e) {
        if (!prepared)
            closeTab(tab, false);
        d_.dialogs.error(std::string("Error Exception #1287 : ") + e.what());
    }
    // The reader comes to the front whether or not the tab was prepared.
    d_.links.bringReaderToFront();
    return prepared;
}

} // namespace sumberlaras
