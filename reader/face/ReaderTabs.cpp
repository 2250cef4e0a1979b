// A book's tab: prepared from its page view at the opening, its reading time
// and status reports, and the two kinds of return that free it.
#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include "reader/face/AnnotationTools.h"
#include "reader/face/InBookSearch.h"
#include "reader/face/NotesExport.h"
#include "reader/face/ReadAloud.h"
#include "reader/face/ReaderFace.h"
#include "reader/face/ReaderOutline.h"
#include "reader/face/ReturnDesk.h"
#include "reader/session/Documents.h"
#include "reader/session/PageLabels.h"
#include "reader/session/ReadingTime.h"
#include "reader/session/StartPage.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

using namespace std::chrono_literals;

namespace {
// Passed to d_.links.showBehindReader when the book was opened from the charts or from a search.
constexpr int kChromiumCharts = 6;
constexpr int kChromiumSearch = 7;
} // namespace

void ReaderFace::previewFirstPage(TPdfControl& view) {
    // As streamProcess will show it: the theme, 100 %, the page of a search jump,
    // and the size of a tab's page area (every tab has the same).
    view.setTheme(preferences_.theme());
    view.setScaleMode(TPdfControlScaleMode::smZoom);
    view.setZoomPercentage(100);
    // Zero means no jump. It is not cleared here; streamProcess clears it after use.
    if (d_.globals.PageToJump > 0)
        view.setPageIndex(d_.globals.PageToJump);
    // Only the first tab's layout is measured. With no layout or an empty area the view keeps its
    // own size.
    if (const QLayout* area = shelf_.tabs[0].sheet->layout();
        area && !area->contentsRect().isEmpty())
        view.resize(area->contentsRect().size());
    view.PrepareFirstFrame();
}

bool ReaderFace::streamProcess(std::unique_ptr<TPdfControl> view, const reader::TDetailBook& book,
                               int tab, reader::AnnotationFetch fetch) {
    ReaderTab& t = shelf_.tabs[tab];
    bool prepared = false;
    try {
        const QString title = QString::fromStdString(book.judul);
        // Released before anything can throw: from here the tab owns the view, and closeTab's
        // delete frees it if a later step fails.
        t.view = view.release();
        t.view->setParent(t.sheet);
        t.view->setObjectName(QStringLiteral("PDFView"));
        t.view->setAccessibleName(title);
        t.sheet->layout()->addWidget(t.view);

        const std::string name = t.name;
        // The handlers capture only this; they go with the view when closeTab deletes it.
        t.view->OnPageChange = [this](TPdfControl* sender) { PDFViewPageChange(sender); };
        t.view->OnKeyUp = [this](TPdfControl* sender, int& key, TShiftState shift) {
            PDFViewKeyUp(sender, key, shift);
        };
        t.view->setTheme(preferences_.theme());
        t.view->OnThemeFallback = [this](TPdfControl*) { themeFellBack(); };

        QString caption = title;
        // A single & in a tab text marks a shortcut letter, so it is doubled; for example, "A & B"
        // then shows as typed.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        shelf_.pageControl->setTabText(tab, caption);
        shelf_.pageControl->setTabToolTip(tab, ReaderToolbar::bookTabToolTip(title));
        shelf_.pageControl->tabBar()->setAccessibleTabName(tab, title);
        t.sheet->setAccessibleName(title);
        // Shown and made current before the page is set, so activeIndex() and activeView() point
        // at this tab for the rest of the steps.
        shelf_.pageControl->setTabVisible(tab, true);
        shelf_.pageControl->setCurrentIndex(tab);
        t.view->show();

        t.view->setScaleMode(TPdfControlScaleMode::smZoom);
        t.view->setZoomPercentage(100);
        t.view->setAllowUserTextSelection(false);
        // Kept in step with CurrentZoomIndex = 2 below, both matching the view's 100 %.
        toolbar_->cmbZoom->setCurrentIndex(2);

        auto& g = d_.globals;
        bool resume = false;
        // startKind decides from the stored page and any search jump whether to ask at all.
        // chooseStartPage then picks the page from that choice and the answer.
        const reader::StartKind kind = reader::startKind(book.page_index, g.PageToJump);
        if (kind == reader::StartKind::AskResume)
            resume = d_.dialogs.confirm("Lanjut ke halaman terakhir yang anda baca?",
                                        DialogButtons::YesNo);
        const reader::StartPage start =
            reader::chooseStartPage(book.page_index, g.PageToJump, resume);
        t.view->setPageIndex(start.pageIndex);
        // Built from the index the view actually took, not the one asked for.
        const std::string shownPage =
            reader::pageDisplayText(t.view->PageIndex(), book.halaman_total);
        toolbar_->edPage->setText(QString::fromStdString(shownPage));
        std::string searchKeyWord;
        if (start.searchJump) {
            toolbar_->edSearch->setText(QString::fromStdString(g.KalimatPencarian));
            // Cleared so the next opening has no jump; KalimatPencarian itself stays.
            g.PageToJump = 0;
            t.view->HightlightText(QString::fromStdString(g.KalimatPencarian), false, true);
            // Coming back to this tab shows the sentence again.
            searchKeyWord = g.KalimatPencarian;
        }

        reader::TReaderSettings s;
        s.CurrentPage = shownPage;
        s.CurrentZoomIndex = 2;
        s.CurrentAnnotViewState = toolbar_->AnnotView->isChecked();
        s.CurrentSearchKeyWord = searchKeyWord;
        s.AutoPageChange = true;
        // Stored under the tab's name, replacing any record left there. The reference is used for
        // the rest of the setup.
        reader::TReaderSettings& record = shelf_.readerState[name] = std::move(s);

        t.TimerIdle = d_.makeTicker();
        t.TimerChecking = d_.makeTicker();
        // The names carry the tab name and the kind, so TimerTick can find the tab again through
        // splitTimerName.
        startTimer(*t.TimerIdle, reader::timerName(name, reader::TimerKind::Idle));
        startTimer(*t.TimerChecking, reader::timerName(name, reader::TimerKind::Checking));

        record.ReadStatus = 1;
        record.TextCopyObject = reader::emptyDocument(book.id);
        toolbar_->CheckAutoPage->setChecked(true);
        t.view->setAutoPageChange(true);
        record.IdBaca = book.id_baca;
        record.Member = d_.service.memberId();

        // The stored marks are drawn with the first frame.
        reader::StoredAnnotation stored =
            reader::takeStoredAnnotation(d_.service.dataFolder(), book.id, fetch);
        record.AnnotationObject = std::move(stored.document);
        record.KeepStoredAnnotation = stored.unreadable;
        annotations_->attach(*t.view, name);
        outline_->bookShowing(tab);
        // Set last, so any throw above ends in closeTab with countDown false, which leaves
        // readCount as it was.
        prepared = true;
    } catch (const std::exception& e) {
        if (!prepared)
            closeTab(tab, false);
        d_.dialogs.error(std::string("Error Exception #1287 : ") + e.what());
    }
    // Runs whether the preparation succeeded or failed.
    d_.links.bringReaderToFront();
    // The page is on screen before the rest of the face is set up (finishTab).
    if (prepared)
        t.view->repaint();
    return prepared;
}

void ReaderFace::finishTab(int tab) {
    ReaderTab& t = shelf_.tabs[tab];
    const reader::TReaderSettings* s = shelf_.settingsOfTab(tab);
    if (!t.view || !s)
        return; // gone back meanwhile
    try {
        auto& g = d_.globals;
        if (g.ReadFromSearch) {
            // Each flag is cleared once used, so a later opening does not bring that window back.
            g.ReadFromSearch = false;
            d_.links.showBehindReader(kChromiumSearch);
        }
        if (g.ReadFromChart) {
            g.ReadFromChart = false;
            d_.links.showBehindReader(kChromiumCharts);
        }
        // Its spoken name reads the page's text, as long as a render on a
        // dense page: after the first frame, before the focus arrives.
        namePage(t);
        outline_->bookOpened(tab);
        // The toolbar states, the outline and the focus go to this tab only while it is still in
        // front.
        if (tab == shelf_.activeIndex()) {
            toolbar_->showToolStates(*s);
            outline_->tabShown(tab);
            t.view->setFocus();
        }
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Error Exception #1287 : ") + e.what());
    }
    // Outside the try, so the warning shows even if a step above failed; s was checked before.
    if (s->KeepStoredAnnotation)
        d_.dialogs.warning("Error Exception #1287 : Anotasi tersimpan tidak dapat dibaca");
}

void ReaderFace::startTimer(Ticker& timer, const std::string& name) {
    // The weak reference to alive_ makes a tick after the face is gone do nothing.
    std::weak_ptr<int> alive = alive_;
    timer.start(1000ms, [this, alive, name] {
        if (!alive.expired())
            TimerTick(name);
    });
}

void ReaderFace::TimerTick(const std::string& timerName) {
    // The name is split back into a tab and a kind. An unknown kind, or a tab with no records (as
    // after closeTab), is ignored.
    const reader::TimerOwner owner = reader::splitTimerName(timerName);
    const int index = reader::tabIndex(owner.tab);
    reader::TReaderSettings* s = shelf_.settingsOfTab(index);
    if (!s || !owner.kind)
        return;
    ReaderTab& t = shelf_.tabs[index];
    // reader::TimerTick decides from the record: the idle timer may stop itself, and the checking
    // timer stops and hands over to a status report.
    switch (reader::TimerTick(*s, *owner.kind)) {
    case reader::TickAction::None:
        break;
    case reader::TickAction::StopIdleTimer:
        t.TimerIdle->stop();
        break;
    case reader::TickAction::StartReport:
        t.TimerChecking->stop();
        startStatusReport(index);
        break;
    }
}

void ReaderFace::startStatusReport(int index) {
    reader::TReaderSettings* s = shelf_.settingsOfTab(index);
    TaskSpec spec;
    spec.label = "Update";
    // UpdateReadStatusTerminated later reads "key" and "id_baca" back from these parameters to
    // find the tab and check the loan.
    spec.params = reader::statusReportParams(*s, shelf_.tabs[index].name);
    reader::LoanService& service = d_.service;
    spec.worker = [&service](Task& t) { reader::UpdateReadStatus(service, t.params()); };
    std::weak_ptr<int> alive = alive_;
    spec.onCompleted = [this, alive](Task& t) {
        if (!alive.expired())
            UpdateReadStatusTerminated(t.params());
    };
    // Kept so the completion can tell that a report still belongs to this record.
    s->TimerTask = d_.tasks.start(std::move(spec));
}

void ReaderFace::UpdateReadStatusTerminated(const TaskParams& params) {
    // A cancelled request leaves the tab as it is.
    if (d_.globals.RequestCancelled)
        return;
    const int index = reader::tabIndex(params.text("key"));
    reader::TReaderSettings* s = shelf_.settingsOfTab(index);
    // The book was returned meanwhile, perhaps another opened in its tab.
    if (!s || !s->TimerTask || s->IdBaca != params.text("id_baca"))
        return;
    try {
        // RestartTimer starts checking again under the same name. Otherwise the idle time is over
        // and the book goes back on its own.
        if (reader::reportCompleted(*s) == reader::ReportEnd::RestartTimer) {
            startTimer(*shelf_.tabs[index].TimerChecking,
                       reader::timerName(shelf_.tabs[index].name, reader::TimerKind::Checking));
            return;
        }
        // The reader's work of the session still reaches the service.
        if (const reader::TDetailBook* book = shelf_.bookOfTab(index))
            desk_->addDocuments(*book, *s);
        closeTab(index);
        desk_->pumpOutbox();
        d_.dialogs.information("Buku otomatis kembali ke rak , karena telah mencapai waktu idle "
                               "selama 30-menit");
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Error Exception #1578 ") + e.what());
    }
}

void ReaderFace::btnReturnClick() {
    const int index = shelf_.activeIndex();
    // Checked because activeIndex() may be -1 or the tab may be empty.
    if (index < 0 || index >= reader::kTabCount || !shelf_.tabs[index].holdsBook())
        return;
    if (!d_.dialogs.confirm("Selesai dan kembalikan Buku Ini?", DialogButtons::YesNo))
        return;
    ReaderTab& t = shelf_.tabs[index];
    // Both timers stop once the return is confirmed, so no report starts for a book that is going
    // back.
    t.TimerIdle->stop();
    t.TimerChecking->stop();
    // Read before closeTab deletes the view.
    const int pageIndex = t.view->PageIndex();
    const reader::TDetailBook* book = shelf_.bookOfTab(index);
    const reader::TReaderSettings* s = shelf_.settingsOfTab(index);
    if (book && s)
        desk_->addReturn(*book, *s, pageIndex);
    // countDown is left true here, so readCount drops by one.
    closeTab(index);
    desk_->pumpOutbox();
}

void ReaderFace::closeTab(int index, bool countDown) {
    ReaderTab& t = shelf_.tabs[index];
    // The parts are told first, while the view and the records still exist.
    readAloud_->bookClosed(index);
    search_->bookClosed(index);
    // The note windows of this book go with it, unsaved.
    annotations_->bookClosed(t.name);
    notesExport_->bookClosed(index);
    if (d_.links.bookClosed)
        d_.links.bookClosed(index);
    if (t.TimerIdle)
        t.TimerIdle->stop();
    if (t.TimerChecking)
        t.TimerChecking->stop();
    // Once the tickers are gone and the records erased, a late TimerTick for this tab finds
    // nothing and returns.
    t.TimerIdle.reset();
    t.TimerChecking.reset();
    delete t.view;
    t.view = nullptr;
    t.marks.clear();
    shelf_.readerState.erase(t.name);
    bool counted = false;
    // Erases only the first record on this tab. The break also keeps the erased iterator from
    // being advanced.
    for (auto it = shelf_.readDict.begin(); it != shelf_.readDict.end(); ++it) {
        if (it->second.TabSheet == index) {
            shelf_.readDict.erase(it);
            counted = true;
            break;
        }
    }
    // Lowered only when a record was found, for example not for a tab whose book record never
    // arrived.
    if (countDown && counted)
        --d_.globals.readCount;
    t.sheet->setAccessibleName(QString());
    shelf_.pageControl->setTabText(index, QString());
    shelf_.pageControl->setTabToolTip(index, QString());
    // The hidden tab is announced under the free-tab name until a book fills it.
    shelf_.pageControl->tabBar()->setAccessibleTabName(index, kFreeTabName);
    shelf_.pageControl->setTabVisible(index, false);
    // Cleared only when no book is in front after the hide, as after the last book goes back.
    if (!shelf_.activeView())
        toolbar_->edPage->clear();
    outline_->bookClosed(index);
    // The journal is told last, after the records are gone.
    desk_->journalChanged();
}

} // namespace sumberlaras
