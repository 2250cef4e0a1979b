/*
 * Builds the reader panel and sends the toolbar's, the page views' and the tabs' events to the
 * open book. The constructor lays out a horizontally scrolling toolbar with its read-aloud group,
 * then a splitter holding the outline and a tab widget of reader::kTabCount sheets hidden until
 * they hold a book. It then makes the helpers (return desk, in-book search, annotation tools,
 * notes export, outline, book opening), which share `shelf_` and the filled-in `d_`. Most handlers
 * act on the shelf's active view and that tab's TReaderSettings. A page change or tab switch goes
 * first to reading aloud, then to the toolbar, the outline and the journal.
 */
#include "reader/face/ReaderFace.h"

#include <map>
#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/qt/ButtonAccessibility.h"
#include "base/qt/QtTicker.h"
#include "bookinfo/PageName.h"
#include "reader/face/AnnotationTools.h"
#include "reader/face/BookOpening.h"
#include "reader/face/InBookSearch.h"
#include "reader/face/NotesExport.h"
#include "reader/face/OutlinePanel.h"
#include "reader/face/ReadAloud.h"
#include "reader/face/ReadAloudBar.h"
#include "reader/face/ReaderOutline.h"
#include "reader/face/ReturnDesk.h"
#include "reader/session/PageLabels.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

using reader::TReaderSettings;

// Fills in the default ticker factory and clock before anything copies them: the return desk takes
// `d_.makeTicker` and `*d_.clock` further down.
ReaderFace::ReaderFace(ReaderDeps deps, QWidget* parent)
    : QWidget(parent), d_(std::move(deps)), preferences_(d_.preferencesFile) {
    setObjectName(QStringLiteral("PanelReader"));
    // Before any button's interface exists: a screen reader's actions click.
    installButtonAccessibility();
    if (!d_.makeTicker)
        d_.makeTicker = [] { return std::make_unique<QtTicker>(); };
    if (!d_.clock)
        d_.clock = &steadyClock_;
    // A narrow window scrolls the toolbar rather than squeezing its buttons.
    auto* toolbarScroll = new QScrollArea(this);
    toolbarScroll->setFrameShape(QFrame::NoFrame);
    toolbarScroll->setWidgetResizable(true);
    toolbarScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolbarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The toolbar's action lambdas reach `notesExport_`, `outline_`, `search_` and `desk_`, which
    // are made further down, so none of them may fire before the constructor ends.
    toolbar_ = new ReaderToolbar(toolbarScroll, this, toolbarActions());
    toolbarScroll->setWidget(toolbar_);
    toolbar_->cmbTheme->setCurrentIndex(static_cast<int>(preferences_.theme()));
    // The bar is made before `readAloud_` because ReadAloud keeps a reference to it; its lambdas
    // dereference `readAloud_` only when a control is used.
    auto* aloudBar = new ReadAloudBar(
        this, ReadAloudActions{[this] { readAloud_->playPause(); }, [this] { readAloud_->stop(); },
                               [this](int item) { readAloud_->chooseSpeed(item); },
                               [this](const std::string& v) { readAloud_->chooseVoice(v); }});
    toolbar_->addGroup("Bacakan", aloudBar);
    readAloud_ =
        std::make_unique<ReadAloud>(shelf_, preferences_, d_.dialogs, *aloudBar, d_.makeSpeech);
    // The height leaves room for the horizontal scroll bar, so when a narrow window shows that bar
    // it does not cover the buttons.
    toolbarScroll->setFixedHeight(toolbar_->sizeHint().height() +
                                  toolbarScroll->horizontalScrollBar()->sizeHint().height());

    QTabWidget* pages = shelf_.pageControl = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->setDocumentMode(true);
    // One sheet per tab slot, with its index and name fixed for the whole run; a sheet's
    // zero-margin layout lets the view added later fill it.
    for (int i = 0; i < reader::kTabCount; ++i) {
        ReaderTab& t = shelf_.tabs[i];
        t.index = i;
        t.name = reader::tabName(i);
        t.sheet = new QWidget(pages);
        t.sheet->setObjectName(QString::fromStdString(t.name));
        auto* fill = new QVBoxLayout(t.sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        pages->addTab(t.sheet, QString());
        pages->setTabVisible(i, false); // a free tab shows no header
        // Qt still offers hidden tabs to screen readers: a free one says so.
        pages->tabBar()->setAccessibleTabName(i, kFreeTabName);
    }
    connect(pages, &QTabWidget::currentChanged, this,
            [this](int index) { PageControl1Change(index); });

    // The outline beside the books, its width the member's to change.
    auto* beside = new QSplitter(Qt::Horizontal, this);
    beside->setObjectName(QStringLiteral("ReaderSplit"));
    beside->setChildrenCollapsible(false);
    outlinePanel_ = new OutlinePanel(beside);
    beside->addWidget(outlinePanel_);
    beside->addWidget(pages);
    beside->setStretchFactor(1, 1);
    // Starting widths of 260 for the outline and 900 for the books; stretch factor 1 on the tab
    // widget gives it any extra width.
    beside->setSizes({260, 900});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbarScroll);
    column->addWidget(beside, 1);

    // The desk is made before the other helpers because the `changed` lambda and the outline's
    // notice callback call into it.
    desk_ = std::make_unique<ReturnDesk>(ReturnDeskDeps{d_.service, d_.dialogs, d_.tasks,
                                                        d_.makeTicker, *d_.clock, d_.journalFolder},
                                         shelf_, *toolbar_->lblPending, *toolbar_->lblNotice);
    search_ = std::make_unique<InBookSearch>(d_.tasks, d_.dialogs, shelf_,
                                             d_.globals.isSearchRunning, d_.readPageText);
    auto changed = [this] { desk_->journalChanged(); };
    // Any tool missing from kControls, such as TextSelect or Delete, is left alone by the second
    // link.
    annotations_ = std::make_unique<AnnotationTools>(
        d_.dialogs, shelf_, this,
        AnnotationTools::Links{
            changed, [this](annotations::ToolButton tool) {
                // A one-shot tool's button goes off as a click would.
                static const std::map<annotations::ToolButton, ToolControl> kControls = {
                    {annotations::ToolButton::Highlight, ToolControl::Highlight},
                    {annotations::ToolButton::Rect, ToolControl::Rect},
                    {annotations::ToolButton::Pen, ToolControl::Pen},
                    {annotations::ToolButton::Text, ToolControl::Text}};
                if (const auto it = kControls.find(tool); it != kControls.end())
                    ButtonAnnotClick(it->second);
            }});
    notesExport_ = std::make_unique<NotesExport>(d_.tasks, d_.dialogs, shelf_, this,
                                                 NotesExport::Links{changed, d_.links.openFile});
    outline_ =
        std::make_unique<ReaderOutline>(shelf_, preferences_, *outlinePanel_, *toolbar_->btnOutline,
                                        [this](const std::string& why) { desk_->showNotice(why); });
    // BookOpening turns a fetched document into a view through `streamProcess`, then calls
    // `finishTab` and `previewFirstPage` on this face.
    opening_ = std::make_unique<BookOpening>(
        d_, shelf_, *desk_,
        [this](std::unique_ptr<TPdfControl> view, const reader::TDetailBook& book, int tab,
               reader::AnnotationFetch fetch) {
            return streamProcess(std::move(view), book, tab, fetch);
        },
        [this](int tab) { finishTab(tab); }, [this](TPdfControl& view) { previewFirstPage(view); });
}

// Stops reading aloud, writes the journal and stops every tab's timers before the members go.
ReaderFace::~ReaderFace() {
    releaseAll();
}

ToolbarActions ReaderFace::toolbarActions() {
    ToolbarActions a;
    a.next = [this] { btnNextClick(); };
    a.previous = [this] { btnPreviousClick(); };
    a.zoomChosen = [this](int item) { cmbZoomChange(item); };
    // Zoom in and out step the combo index by one; zoomTo drops any step that would leave the
    // list.
    a.zoomIn = [this] { zoomTo(toolbar_->cmbZoom->currentIndex() + 1); };
    a.zoomOut = [this] { zoomTo(toolbar_->cmbZoom->currentIndex() - 1); };
    // Item 2 is the one ZoomTo maps to a fixed 100 percent zoom.
    a.zoomReset = [this] { zoomTo(2); }; // "100%"
    a.tool = [this](ToolControl c) { ButtonAnnotClick(c); };
    a.searchEdited = [this] { edSearchChange(); };
    a.searchNext = [this] { startSearch(1); };
    // Direction 1 searches forward and 0 backward.
    a.searchPrevious = [this] { startSearch(0); };
    a.exportNotes = [this] { notesExport_->showFor(shelf_.activeIndex()); };
    a.returnBook = [this] { btnReturnClick(); };
    a.nextBook = [this] { switchBook(1); };
    a.previousBook = [this] { switchBook(-1); };
    // Items outside 0 through PageTheme::Night are ignored, so no out-of-range value is cast to
    // the enum.
    a.themeChosen = [this](int item) {
        if (item >= 0 && item <= static_cast<int>(PageTheme::Night))
            chooseTheme(static_cast<PageTheme>(item));
    };
    // Steps to the next theme by its number; after Night the count wraps to the theme whose value
    // is 0.
    a.nextTheme = [this] {
        chooseTheme(static_cast<PageTheme>((static_cast<int>(theme()) + 1) %
                                           (static_cast<int>(PageTheme::Night) + 1)));
    };
    a.outline = [this] { outline_->toggle(); };
    // Focus moves to the view so the arrow keys move the caret there at once.
    a.caretBrowsing = [this] {
        if (TPdfControl* v = shelf_.activeView()) {
            v->setCaretBrowsing(!v->CaretBrowsing());
            v->setFocus(Qt::ShortcutFocusReason);
        }
    };
    return a;
}

void ReaderFace::openBook(std::shared_ptr<const std::string> document, JsonPtr detail) {
    opening_->openBook(std::move(document), std::move(detail));
}

void ReaderFace::signedIn(const std::string& member) {
    desk_->signedIn(member);
}

// Reading aloud and the notes export are let go first, then the desk writes the journal. Only
// after that are searches ended and timers stopped, and the per-book state dropped.
void ReaderFace::releaseAll() {
    readAloud_->release();
    notesExport_->release();
    // Written while the records still stand; books still open stay in it.
    desk_->release();
    for (ReaderTab& t : shelf_.tabs) {
        search_->bookClosed(t.index);
        if (t.TimerIdle)
            t.TimerIdle->stop();
        if (t.TimerChecking)
            t.TimerChecking->stop();
    }
    readerState.clear();
    readDict.clear();
}

// Paging and zoom ------------------------------------------------------------

void ReaderFace::btnNextClick() {
    // No upper bound is checked here; a page index past the end surfaces only as an exception from
    // the view.
    TPdfControl* v = shelf_.activeView();
    if (!v || !shelf_.shown(shelf_.activeIndex()))
        return;
    try {
        v->setPageIndex(v->PageIndex() + 1);
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Failed Going Next Page : ") + e.what());
    }
}

void ReaderFace::btnPreviousClick() {
    TPdfControl* v = shelf_.activeView();
    if (!v || !shelf_.shown(shelf_.activeIndex()))
        return;
    try {
        // The first page has no previous page, so index 0 stays put.
        if (v->PageIndex() > 0)
            v->setPageIndex(v->PageIndex() - 1);
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Failed Going Previous Page : ") + e.what());
    }
}

// Read aloud is told first so it can stop unless it turned the page itself. Then the page text is
// stored, the page box is updated only for the tab in front, and the view's spoken name, the
// outline and the journal follow.
void ReaderFace::PDFViewPageChange(TPdfControl* sender) {
    readAloud_->pageShown(sender);
    const ReaderTab* t = shelf_.tabOfView(sender);
    const reader::TDetailBook* book = t ? shelf_.bookOfTab(t->index) : nullptr;
    TReaderSettings* s = t ? shelf_.settingsOfTab(t->index) : nullptr;
    if (!book || !s)
        return;
    s->CurrentPage = reader::pageDisplayText(sender->PageIndex(), book->halaman_total);
    if (t->index == shelf_.activeIndex())
        toolbar_->edPage->setText(QString::fromStdString(s->CurrentPage));
    namePage(*t);
    outline_->pageShown(t->index, sender->PageIndex());
    desk_->journalChanged();
}

// Sets the view's accessible name from the page index, the Roman-numeral setting, the page count,
// the title and whether the page has text.
void ReaderFace::namePage(const ReaderTab& t) {
    const reader::TDetailBook* book = shelf_.bookOfTab(t.index);
    if (!t.view || !book)
        return;
    bool hasText = false;
    try {
        TPdfPage* page = t.view->CurrentPage();
        hasText = page && page->GetCharCount() > 0;
    } catch (const std::exception&) {
        // A page whose text cannot be read is spoken as one without.
    }
    // The book's own page total wins when positive; otherwise the view's count is used.
    const int32_t count = book->halaman_total > 0 ? book->halaman_total : t.view->PageCount();
    t.view->setAccessibleName(QString::fromStdString(bookinfo::spokenPageName(
        t.view->PageIndex(), book->halaman_romawi, count, book->judul, hasText)));
}

namespace {
// Maps combo items 0 to 3 to fit auto, fit width, 100 percent and 200 percent; any other item
// leaves the view unchanged.
void ZoomTo(TPdfControl& view, int item) {
    switch (item) {
    case 0:
        view.setScaleMode(TPdfControlScaleMode::smFitAuto);
        break;
    case 1:
        view.setScaleMode(TPdfControlScaleMode::smFitWidth);
        break;
    case 2:
        view.setScaleMode(TPdfControlScaleMode::smZoom);
        view.setZoomPercentage(100);
        break;
    case 3:
        view.setScaleMode(TPdfControlScaleMode::smZoom);
        view.setZoomPercentage(200);
        break;
    default:
        break;
    }
}
} // namespace

// The index is kept in the tab's settings so PageControl1Change can put the combo back when the
// tab returns to the front.
void ReaderFace::cmbZoomChange(int item) {
    TPdfControl* v = shelf_.activeView();
    TReaderSettings* s = shelf_.activeSettings();
    if (!v || !s)
        return;
    ZoomTo(*v, item);
    s->CurrentZoomIndex = item;
}

// Nothing happens without a book, for an index outside the combo, or for the index already shown;
// otherwise the combo moves and the zoom is applied.
void ReaderFace::zoomTo(int item) {
    QComboBox* zoom = toolbar_->cmbZoom;
    if (!shelf_.activeView() || item < 0 || item >= zoom->count() || item == zoom->currentIndex())
        return;
    zoom->setCurrentIndex(item);
    cmbZoomChange(item);
}

// Saves the theme, shows it in the combo and applies it to every tab that has a view. Clearing the
// flag lets a later fallback be reported once more.
void ReaderFace::chooseTheme(PageTheme theme) {
    preferences_.setTheme(theme);
    toolbar_->cmbTheme->setCurrentIndex(static_cast<int>(theme));
    themeFallbackTold_ = false;
    for (ReaderTab& t : shelf_.tabs)
        if (t.view)
            t.view->setTheme(theme);
}

// Reports a theme fallback once until the next chooseTheme. The dialog is posted so it opens after
// the paint; `alive` keeps the task from using a destroyed face.
void ReaderFace::themeFellBack() {
    if (themeFallbackTold_)
        return;
    themeFallbackTold_ = true;
    // After the paint that found it, not inside it.
    std::weak_ptr<int> alive = alive_;
    d_.tasks.post([this, alive] {
        if (!alive.expired())
            d_.dialogs.inform("Tema halaman tidak dapat diterapkan pada halaman ini; halaman "
                              "ditampilkan dengan warna aslinya.");
    });
}

// Tries the other kTabCount - 1 slots in the step's direction and fronts the first one that holds
// a book and is shown.
void ReaderFace::switchBook(int step) {
    const int current = shelf_.activeIndex();
    for (int i = 1; i < reader::kTabCount; ++i) {
        // The second modulo keeps negatives in range. With current 0, step -1 and i 1: -1 % N is
        // -1, plus N gives N - 1, the last tab.
        const int index =
            ((current + step * i) % reader::kTabCount + reader::kTabCount) % reader::kTabCount;
        if (shelf_.tabs[index].holdsBook() && shelf_.shown(index)) {
            shelf_.pageControl->setCurrentIndex(index);
            if (shelf_.tabs[index].view)
                shelf_.tabs[index].view->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

// Tool buttons, check boxes and the search box ----------------------------------

void ReaderFace::ButtonAnnotClick(ToolControl control) {
    // Settings needs no open book, so it is handled before the view check.
    if (control == ToolControl::Settings) {
        annotations_->showSettings();
        return;
    }
    TPdfControl* v = shelf_.activeView();
    TReaderSettings* s = shelf_.activeSettings();
    ReaderToolbar& bar = *toolbar_;
    // Redrawing from default settings turns the pressed button back off.
    if (!v || !s) {
        // Without a book a button keeps showing off.
        bar.showToolStates(TReaderSettings{});
        return;
    }
    try {
        switch (control) {
        case ToolControl::AutoPage:
            s->AutoPageChange = bar.CheckAutoPage->isChecked();
            v->setAutoPageChange(s->AutoPageChange);
            return;
        case ToolControl::AnnotView:
            s->CurrentAnnotViewState = bar.AnnotView->isChecked();
            v->Repaint();
            return;
        case ToolControl::Info:
            if (const reader::TDetailBook* book = shelf_.bookOfTab(activeIndex());
                book && d_.links.showBookInfo)
                d_.links.showBookInfo(activeIndex(), *book);
            return;
        default:
            break;
        }
        using annotations::ToolButton;
        // `at` throws std::out_of_range for a control missing from this map, and the catch below
        // reports it as #1355.
        static const std::map<ToolControl, ToolButton> kButtons = {
            {ToolControl::TextSelect, ToolButton::TextSelect},
            {ToolControl::Highlight, ToolButton::Highlight},
            {ToolControl::Rect, ToolButton::Rect},
            {ToolControl::Pen, ToolButton::Pen},
            {ToolControl::Text, ToolButton::Text},
            {ToolControl::Delete, ToolButton::Delete}};
        // switchMode updates the settings' tool state, and the toolbar is redrawn from it. Text
        // selection changes only when the effect sets it.
        const annotations::ModeEffect effect = annotations::switchMode(*s, kButtons.at(control));
        bar.showToolStates(*s);
        if (effect.allowTextSelection)
            v->setAllowUserTextSelection(*effect.allowTextSelection);
        // A drawing tool needs the annotations visible, so the overlay is turned on and the check
        // box follows.
        if (effect.showOverlay) {
            s->CurrentAnnotViewState = true;
            bar.AnnotView->setChecked(true);
            v->Repaint();
        }
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Error Exception #1355 : ") + e.what());
    }
}

void ReaderFace::edSearchChange() {
    // Highlights are cleared only when the box becomes empty; typing starts no search.
    if (!toolbar_->edSearch->text().isEmpty())
        return;
    if (TPdfControl* v = shelf_.activeView())
        v->ClearHighlightText();
}

void ReaderFace::startSearch(int direction) {
    search_->start(toolbar_->edSearch->text().toStdString(), direction);
}

// Tab switch -------------------------------------------------------------------

void ReaderFace::PageControl1Change(int index) {
    // Read aloud hears of every switch, even an index of -1, before the range check.
    readAloud_->tabShown(index);
    if (index < 0 || index >= reader::kTabCount)
        return;
    TPdfControl* v = shelf_.tabs[index].view;
    TReaderSettings* s = shelf_.settingsOfTab(index);
    if (!v || !s)
        return;
    ReaderToolbar& bar = *toolbar_;
    try {
        bar.edPage->setText(QString::fromStdString(s->CurrentPage));
        bar.cmbZoom->setCurrentIndex(s->CurrentZoomIndex);
        bar.edSearch->setText(QString::fromStdString(s->CurrentSearchKeyWord));
        bar.AnnotView->setChecked(s->CurrentAnnotViewState);
        bar.showToolStates(*s);
        // Whether text can be selected follows from the tab's stored tool mode.
        v->setAllowUserTextSelection(annotations::textSelectionAllowed(*s));
        v->setAutoPageChange(s->AutoPageChange);
        bar.CheckAutoPage->setChecked(s->AutoPageChange);
        // Showing the tab paints the view anyway: one paint, not two.
        v->Invalidate();
        outline_->tabShown(index);
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Error Exception #1336 : ") + e.what());
    }
}

} // namespace sumberlaras
