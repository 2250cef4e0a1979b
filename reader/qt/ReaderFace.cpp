/*
 * Builds the reader panel: a scrollable toolbar above a tab widget with one sheet per reader tab,
 * each sheet holding at most one book's page view. Each open book has two records: its details in
 * readDict, keyed by content id and tied to a tab through TabSheet, and its view settings in
 * readerState, keyed by the tab's name. The toolbar handlers act on the view of the current tab
 * and write what they change back into that tab's settings, so PageControl1Change can restore the
 * toolbar when the user switches tabs. The constructor opens the journal and starts a one-second
 * outbox tick, and releaseAll, which the destructor also calls, stops the ticks, writes the
 * journal and clears both records.
 */
#include "reader/qt/ReaderFace.h"

#include <stdexcept>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "annotations/qt/NoteAnnotationImage.h"
#include "annotations/qt/TFormAnnotSettings.h"
#include "annotations/qt/TFormNotes.h"
#include "annotations/qt/TFormSticky.h"
#include "bookinfo/qt/TFormStudyNotes.h"
#include "reader/qt/PdfControl.h"
#include "reader/qt/QtTicker.h"
#include "reader/session/PageLabels.h"
#include "reader/session/TabChoice.h"

namespace sumberlaras {

using reader::TReaderSettings;

ReaderFace::ReaderFace(ReaderDeps deps, QWidget* parent)
    : QWidget(parent), NoteAnnotationImage(annotations::loadNoteAnnotationImage()),
      d_(std::move(deps)) {
    setObjectName(QStringLiteral("PanelReader"));
    // The note and study-notes windows get callbacks into this face instead of a pointer to it:
    // the sticky window saves through saveNote, the notes list deletes through deleteNote, and the
    // study notes window exports through exportNotes.
    sticky_ = new TFormSticky(
        d_.dialogs,
        [this](const std::string& key, TPdfControl& control, const annotations::NoteText& note) {
            saveNote(key, control, note);
        },
        this);
    notes_ = new TFormNotes(
        d_.dialogs,
        [this](const std::string& key, std::size_t position, const Json& item) {
            return deleteNote(key, position, item);
        },
        this);
    annotSettings_ = new TFormAnnotSettings(colours_, d_.dialogs, this);
    studyNotes_ = new TFormStudyNotes(
        [this](int tab, const bookinfo::NotesChoice& choice) { exportNotes(tab, choice); }, this);
    // Defaults are filled in before anything uses them: a QtTicker factory and the face's own
    // steady clock. The two tickers made just below, and the outbox entries stamped later, depend
    // on them.
    if (!d_.makeTicker)
        d_.makeTicker = [] { return std::make_unique<QtTicker>(); };
    if (!d_.clock)
        d_.clock = &steadyClock_;
    outboxTicker_ = d_.makeTicker();
    journalTicker_ = d_.makeTicker();
    // A narrow window scrolls the toolbar rather than squeezing its buttons.
    auto* toolbarScroll = new QScrollArea(this);
    toolbarScroll->setFrameShape(QFrame::NoFrame);
    toolbarScroll->setWidgetResizable(true);
    toolbarScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolbarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PanelToolbar = new QWidget(toolbarScroll);
    PanelToolbar->setObjectName(QStringLiteral("PanelToolbar"));
    buildToolbar(PanelToolbar);
    installKeys();
    toolbarScroll->setWidget(PanelToolbar);
    // The fixed height adds the horizontal scroll bar's height to the toolbar's, so when the bar
    // appears on a narrow window it does not cover the buttons. Vertical scrolling is switched off
    // and is never needed.
    toolbarScroll->setFixedHeight(PanelToolbar->sizeHint().height() +
                                  toolbarScroll->horizontalScrollBar()->sizeHint().height());

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl1"));
    pageControl_->setDocumentMode(true);
    // Every tab sheet is created up front, hidden, with an empty zero-margin layout that
    // streamProcess later fills with a page view. The name from reader::tabName is the key of
    // readerState and of the sheet's object name.
    for (int i = 0; i < reader::kTabCount; ++i) {
        ReaderTab& t = tabs_[i];
        t.index = i;
        t.name = reader::tabName(i);
        t.sheet = new QWidget(pageControl_);
        t.sheet->setObjectName(QString::fromStdString(t.name));
        auto* fill = new QVBoxLayout(t.sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        pageControl_->addTab(t.sheet, QString());
        pageControl_->setTabVisible(i, false); // a free tab shows no header
        // Qt still offers hidden tabs to screen readers: a free one says so.
        pageControl_->tabBar()->setAccessibleTabName(i, kFreeTabName);
    }
    // Switching tabs restores the toolbar from the new tab's settings.
    connect(pageControl_, &QTabWidget::currentChanged, this,
            [this](int index) { PageControl1Change(index); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbarScroll);
    column->addWidget(pageControl_, 1);

    openJournal();
    // The tick holds only a weak_ptr to alive_, which dies with the face, so a tick that arrives
    // after destruction finds it expired and does not call pumpOutbox on a dead object.
    std::weak_ptr<int> alive = alive_;
    outboxTicker_->start(std::chrono::seconds(1), [this, alive] {
        if (!alive.expired())
            pumpOutbox();
    });
}

ReaderFace::~ReaderFace() {
    releaseAll();
}

// True as soon as any tab holds a book; false when none does, including before any book is opened.
bool ReaderFace::hasOpenBooks() const {
    for (const ReaderTab& t : tabs_)
        if (t.holdsBook())
            return true;
    return false;
}

// The order matters. The outbox tick stops first so no send reaches the service afterwards. The
// journal is written while readDict and readerState are still filled, so the books still open are
// kept in it. Only after that are searches and tab timers stopped and the records cleared.
void ReaderFace::releaseAll() {
    // The service goes after this: no tick may reach it any more.
    outboxTicker_->stop();
    notesExport_.reset();
    // Written while the records still stand; books still open stay in it.
    if (journal_) {
        journalTicker_->stop();
        writeJournal();
        journal_.reset(); // waits for the write
    }
    for (ReaderTab& t : tabs_) {
        stopSearchOf(t.index);
        if (t.TimerIdle)
            t.TimerIdle->stop();
        if (t.TimerChecking)
            t.TimerChecking->stop();
    }
    readerState.clear();
    readDict.clear();
}

int ReaderFace::cmbZoomIndex() const {
    return cmbZoom->currentIndex();
}

int ReaderFace::activeIndex() const {
    return pageControl_->currentIndex();
}

// Null when the tab widget has no current tab (index -1) or the index falls outside the tab array;
// a tab without a book gives its own view pointer, which callers test before use.
TPdfControl* ReaderFace::activeView() const {
    const int i = activeIndex();
    return i >= 0 && i < reader::kTabCount ? tabs_[i].view : nullptr;
}

// Null for an index out of range, or for a tab whose name has no readerState entry because no
// book's settings are stored under it.
TReaderSettings* ReaderFace::settingsOfTab(int index) {
    if (index < 0 || index >= reader::kTabCount)
        return nullptr;
    // readerState is keyed by the tab's name, not its index.
    const auto it = readerState.find(tabs_[index].name);
    return it == readerState.end() ? nullptr : &it->second;
}

TReaderSettings* ReaderFace::activeSettings() {
    return settingsOfTab(activeIndex());
}

reader::TDetailBook* ReaderFace::bookOfTab(int index) {
    // A linear scan of readDict for the book whose TabSheet is this tab; the first match is
    // returned, and null when there is none.
    for (auto& [id, book] : readDict)
        if (book.TabSheet == index)
            return &book;
    return nullptr;
}

// Paging and zoom ------------------------------------------------------------

void ReaderFace::btnNextClick() {
    const int i = activeIndex();
    TPdfControl* v = activeView();
    // A hidden tab is a free one, so paging does nothing there; any exception from the view
    // becomes an error dialog instead of leaving the handler.
    if (!v || !pageControl_->isTabVisible(i))
        return;
    try {
        v->setPageIndex(v->PageIndex() + 1);
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Failed Going Next Page : ") + e.what());
    }
}

void ReaderFace::btnPreviousClick() {
    const int i = activeIndex();
    TPdfControl* v = activeView();
    if (!v || !pageControl_->isTabVisible(i))
        return;
    try {
        // Previous stops at page index 0, so the index never goes below zero.
        if (v->PageIndex() > 0)
            v->setPageIndex(v->PageIndex() - 1);
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Failed Going Previous Page : ") + e.what());
    }
}

// Finds the tab that owns the sending view. Its settings take the page text so a later tab switch
// can put it back in edPage. The visible edPage changes only when that tab is the current one, and
// the journal is told so the page survives a crash.
void ReaderFace::PDFViewPageChange(TPdfControl* sender) {
    for (ReaderTab& t : tabs_) {
        if (t.view != sender)
            continue;
        const reader::TDetailBook* book = bookOfTab(t.index);
        TReaderSettings* s = settingsOfTab(t.index);
        // A view whose book or settings are gone is ignored.
        if (!book || !s)
            return;
        s->CurrentPage = reader::pageDisplayText(sender->PageIndex(), book->halaman_total);
        if (t.index == activeIndex())
            edPage->setText(QString::fromStdString(s->CurrentPage));
        journalChanged();
        return;
    }
}

namespace {
// Maps a zoom-list entry to the view: 0 fits automatically, 1 fits the width, 2 is 100 % and 3 is
// 200 %. Any other entry leaves the view as it was.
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

void ReaderFace::cmbZoomChange(int item) {
    TPdfControl* v = activeView();
    TReaderSettings* s = activeSettings();
    if (!v || !s)
        return;
    // The entry is stored even when ZoomTo ignored it, so PageControl1Change gives cmbZoom back
    // the same index.
    ZoomTo(*v, item);
    s->CurrentZoomIndex = item;
}

// Tool buttons and check boxes -------------------------------------------------

void ReaderFace::showToolStates(const TReaderSettings& s) {
    // Each of the six drawing-mode flags of the settings sets the checked state of its button.
    setModeButton(btnTextSelect, s.CurrentTextSelectState);
    setModeButton(btnAnnotHighlight, s.CurrentHighlightAnnotState);
    setModeButton(btnAnnotRect, s.CurrentRectAnnotState);
    setModeButton(btnAnnotPen, s.CurrentPenAnnotState);
    setModeButton(btnAnnotText, s.CurrentTextAnnotState);
    setModeButton(btnAnnotDelete, s.CurrentAnnotDeleteState);
}

void ReaderFace::ButtonAnnotClick(ToolControl control) {
    // Settings opens its window with or without a book; every other control needs an active view
    // and its settings.
    if (control == ToolControl::Settings) {
        annotSettings_->showCentred();
        return;
    }
    TPdfControl* v = activeView();
    TReaderSettings* s = activeSettings();
    if (!v || !s) {
        // Without a book a button keeps showing off.
        showToolStates(TReaderSettings{});
        return;
    }
    try {
        switch (control) {
        // AutoPage, AnnotView and Info are handled here and return. Every remaining control is one
        // of the six drawing modes, and each of them has an entry in kButtons.
        case ToolControl::AutoPage:
            s->AutoPageChange = CheckAutoPage->isChecked();
            v->setAutoPageChange(s->AutoPageChange);
            return;
        case ToolControl::AnnotView:
            s->CurrentAnnotViewState = AnnotView->isChecked();
            v->Repaint();
            return;
        case ToolControl::Info:
            if (const reader::TDetailBook* book = bookOfTab(activeIndex());
                book && d_.links.showBookInfo)
                d_.links.showBookInfo(activeIndex(), *book);
            return;
        default:
            break;
        }
        using annotations::ToolButton;
        static const std::map<ToolControl, ToolButton> kButtons = {
            {ToolControl::TextSelect, ToolButton::TextSelect},
            {ToolControl::Highlight, ToolButton::Highlight},
            {ToolControl::Rect, ToolButton::Rect},
            {ToolControl::Pen, ToolButton::Pen},
            {ToolControl::Text, ToolButton::Text},
            {ToolControl::Delete, ToolButton::Delete}};
        // switchMode updates the mode flags in the settings and reports what the view must change.
        // The buttons are then redrawn from those flags, text selection changes only when the
        // effect names a value, and showOverlay turns the annotation view on in both the settings
        // and the check box.
        const annotations::ModeEffect effect = annotations::switchMode(*s, kButtons.at(control));
        showToolStates(*s);
        if (effect.allowTextSelection)
            v->setAllowUserTextSelection(*effect.allowTextSelection);
        if (effect.showOverlay) {
            s->CurrentAnnotViewState = true;
            AnnotView->setChecked(true);
            v->Repaint();
        }
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Error Exception #1355 : ") + e.what());
    }
}

void ReaderFace::edSearchChange() {
    // Only clearing the box acts here, by removing the highlights in the active view; typing alone
    // starts no search.
    if (!edSearch->text().isEmpty())
        return;
    if (TPdfControl* v = activeView())
        v->ClearHighlightText();
}

// Tab switch -------------------------------------------------------------------

void ReaderFace::PageControl1Change(int index) {
    // An index of -1, which the tab widget reports when it has no current tab, or any other index
    // out of range is ignored, as is a tab whose view or settings are missing.
    if (index < 0 || index >= reader::kTabCount)
        return;
    TPdfControl* v = tabs_[index].view;
    TReaderSettings* s = settingsOfTab(index);
    if (!v || !s)
        return;
    try {
        // The whole toolbar state comes from the tab's settings: page text, zoom entry, search
        // text, annotation view, drawing modes, text selection and automatic page change.
        edPage->setText(QString::fromStdString(s->CurrentPage));
        cmbZoom->setCurrentIndex(s->CurrentZoomIndex);
        edSearch->setText(QString::fromStdString(s->CurrentSearchKeyWord));
        AnnotView->setChecked(s->CurrentAnnotViewState);
        showToolStates(*s);
        v->setAllowUserTextSelection(annotations::textSelectionAllowed(*s));
        v->setAutoPageChange(s->AutoPageChange);
        CheckAutoPage->setChecked(s->AutoPageChange);
        // Showing the tab paints the view anyway: one paint, not two.
        v->Invalidate();
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Error Exception #1336 : ") + e.what());
    }
}

} // namespace sumberlaras
