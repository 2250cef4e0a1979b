/*
 * Keeps the outline panel in step with the book in front. The face calls bookShowing, bookOpened,
 * tabShown, pageShown and bookClosed as a tab goes through its life, and almost every call ends in
 * place(), which sets the button's check and the panel's visibility from the kept preference and
 * from whether a view is in front. Each tab's outline state lives in its ReaderTab, and the panel
 * is handed a pointer to it together with a page-label function built from the book's
 * halaman_romawi. The panel's own callbacks come back through the shelf.
 */
#include "reader/face/ReaderOutline.h"

#include <QToolButton>

#include "bookinfo/PageName.h"
#include "reader/face/OutlinePanel.h"
#include "reader/face/ReaderPreferences.h"
#include "reader/face/ReaderShelf.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

ReaderOutline::ReaderOutline(ReaderShelf& shelf, ReaderPreferences& preferences,
                             OutlinePanel& panel, QToolButton& button,
                             std::function<void(const std::string&)> notice)
    : shelf_(shelf), preferences_(preferences), panel_(panel), button_(button),
      notice_(std::move(notice)) {
    // The jump acts on whichever view is in front when the entry is chosen. With no active view it
    // is dropped.
    panel_.OnGoToPage = [this](int page) {
        if (TPdfControl* v = shelf_.activeView())
            v->setPageIndex(page);
    };
    panel_.OnNotice = [this](const QString& why) {
        if (notice_)
            notice_(why.toStdString());
    };
    // Run at once so the button starts with the kept choice; the panel stays hidden until a view
    // is in front.
    place();
}

bool ReaderOutline::shown() const {
    return preferences_.outlineShown();
}

void ReaderOutline::toggle() {
    preferences_.setOutlineShown(!preferences_.outlineShown());
    place();
    // Focus moves only if the panel really appeared, which also needs a view in front.
    if (shown() && panel_.isVisible())
        panel_.setFocus(Qt::ShortcutFocusReason);
}

void ReaderOutline::place() {
    button_.setChecked(shown());
    // Both conditions are needed: an empty shelf hides the panel while the button still shows the
    // kept choice.
    panel_.setVisible(shown() && shelf_.activeView() != nullptr);
}

void ReaderOutline::bookShowing(int tab) {
    // Only the tab in front empties the panel; a book opening behind leaves the front book's
    // outline in place.
    if (tab == shelf_.activeIndex())
        panel_.showBook(nullptr, nullptr, 0);
    place();
}

void ReaderOutline::bookOpened(int tab) {
    ReaderTab& t = shelf_.tabs[tab];
    if (!t.view)
        return;
    try {
        // Read once per opening; the second member starts empty, so no entries are open yet.
        t.outline = BookOutlineState{t.view->Document().Outline(), {}};
    } catch (const std::exception&) {
        t.outline = {}; // a broken outline reads as none
    }
}

void ReaderOutline::tabShown(int tab) {
    ReaderTab& t = shelf_.tabs[tab];
    const reader::TDetailBook* book = shelf_.bookOfTab(tab);
    if (!t.view || !book) {
        panel_.showBook(nullptr, nullptr, 0);
        place();
        return;
    }
    const int32_t romawi = book->halaman_romawi;
    // The panel keeps a pointer into the tab's own outline state, so the entries the member opens
    // stay with that tab.
    panel_.showBook(
        &t.outline, [romawi](int page) { return bookinfo::shownPageLabel(page, romawi); },
        t.view->PageIndex());
    place();
}

void ReaderOutline::pageShown(int tab, int page) {
    if (tab == shelf_.activeIndex())
        panel_.markPage(page);
}

void ReaderOutline::bookClosed(int tab) {
    ReaderTab& t = shelf_.tabs[tab];
    // The panel lets go of the front tab's outline before that outline is emptied.
    if (tab == shelf_.activeIndex())
        panel_.showBook(nullptr, nullptr, 0);
    t.outline = {};
    place();
}

} // namespace sumberlaras
