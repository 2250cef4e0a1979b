#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "base/JsonSlot.h"
#include "reader/face/ReaderDeps.h"
#include "reader/face/ReaderPreferences.h"
#include "reader/face/ReaderShelf.h"
#include "reader/face/ReaderToolbar.h"
#include "reader/session/LoanWork.h"
#include "reader/view/PdfInput.h"

class QTabWidget;

namespace sumberlaras {

class AnnotationTools;
class BookOpening;
class InBookSearch;
class NotesExport;
class OutlinePanel;
class ReadAloud;
class ReaderOutline;
class ReturnDesk;

// What a screen reader hears for a tab that holds no book.
inline const QString kFreeTabName = QStringLiteral("Tab kosong");

// The reader face, PanelReader: the toolbar over PageControl1 with its three
// tab sheets, one book in each at most, and the outline panel beside them. It
// holds the tabs and wires its parts together: the opening, the return desk,
// the in-book search, the annotation tools, the notes export, the outline and
// reading aloud.
class ReaderFace final : public QWidget {
    Q_OBJECT
public:
    explicit ReaderFace(ReaderDeps deps, QWidget* parent = nullptr);
    ~ReaderFace() override;

    // A downloaded book document and the detail of its book: read it, ask for
    // the loan, and open it in a free tab.
    void openBook(std::shared_ptr<const std::string> document, JsonPtr detail);
    bool hasOpenBooks() const { return shelf_.hasOpenBooks(); }
    // A member signed in: what waits for their session is sent now, and the
    // books they had open when the program last stopped go back.
    void signedIn(const std::string& member);
    // The window closes: the journal is written, the records go, the timers stop.
    void releaseAll();

    // Records of the open books: by content id, and by tab name.
    std::map<std::string, reader::TDetailBook>& readDict = shelf_.readDict;
    std::map<std::string, reader::TReaderSettings>& readerState = shelf_.readerState;

    // The tab sheets and the active one.
    const ReaderTab& tab(int index) const { return shelf_.tabs[index]; }
    int activeIndex() const { return shelf_.activeIndex(); }
    QTabWidget* PageControl1() const { return shelf_.pageControl; }

    ReturnDesk& returnDesk() const { return *desk_; }
    InBookSearch& inBookSearch() const { return *search_; }
    AnnotationTools& annotationTools() const { return *annotations_; }
    NotesExport& notesExport() const { return *notesExport_; }
    ReaderToolbar& toolbar() const { return *toolbar_; }
    ReaderOutline& outline() const { return *outline_; }
    OutlinePanel& outlinePanel() const { return *outlinePanel_; }
    ReadAloud& readAloud() const { return *readAloud_; }

    // Handlers, as the toolbar, its keys and the timers call them.
    void btnNextClick();
    void btnPreviousClick();
    void cmbZoomChange(int item);
    void PageControl1Change(int index);
    void btnReturnClick();
    void TimerTick(const std::string& timerName);
    void focusSearch() { toolbar_->focusSearch(); }
    // The page theme of every book, kept for the next run; the shown pages of
    // all tabs are drawn again in it.
    void chooseTheme(PageTheme theme);
    PageTheme theme() const { return preferences_.theme(); }

private:
    ToolbarActions toolbarActions();
    void ButtonAnnotClick(ToolControl control);
    void edSearchChange();
    void startSearch(int direction);
    void switchBook(int step);
    void zoomTo(int item);
    // A view could not render a page in the theme: said once for each choice.
    void themeFellBack();
    void PDFViewPageChange(TPdfControl* sender);
    // The page view's accessible name speaks the page shown; with the new
    // text the view tells, a new name is what a screen reader announces.
    void namePage(const ReaderTab& t);
    // Ctrl+C in a page view: the passage and its source to the clipboard.
    void PDFViewKeyUp(TPdfControl* sender, int& key, unsigned shift);

    // A book's tab: prepared from its page view, its two one-second timers
    // and the status report, and freed at the return. Its page is painted at
    // once; the toolbar's modes, the page's spoken name, the outline and the
    // focus follow in finishTab.
    bool streamProcess(std::unique_ptr<TPdfControl> view, const reader::TDetailBook& book, int tab,
                       reader::AnnotationFetch fetch);
    void finishTab(int tab);
    // The page a book opens on, rendered before its tab is prepared.
    void previewFirstPage(TPdfControl& view);
    void startTimer(Ticker& timer, const std::string& name);
    void startStatusReport(int tab);
    void UpdateReadStatusTerminated(const TaskParams& params);
    // Frees a tab: timers, view, records, header and the count of open books.
    void closeTab(int index, bool countDown = true);

    ReaderDeps d_;
    ReaderShelf shelf_;
    ReaderPreferences preferences_;
    bool themeFallbackTold_ = false;
    SteadyClock steadyClock_;
    ReaderToolbar* toolbar_ = nullptr;
    std::unique_ptr<ReturnDesk> desk_;
    std::unique_ptr<InBookSearch> search_;
    std::unique_ptr<AnnotationTools> annotations_;
    std::unique_ptr<NotesExport> notesExport_;
    std::unique_ptr<BookOpening> opening_;
    OutlinePanel* outlinePanel_ = nullptr;
    std::unique_ptr<ReaderOutline> outline_;
    std::unique_ptr<ReadAloud> readAloud_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace sumberlaras
