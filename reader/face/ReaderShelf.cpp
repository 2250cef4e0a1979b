/*
 * Lookups over the three tabs and the two record maps that the face and its parts share. A tab's
 * book is found by scanning readDict for its TabSheet number, and its settings by the tab's name
 * as the key into readerState. Both lookups return null when nothing matches, so each caller
 * checks. The active index comes from PageControl1's current index.
 */
#include "reader/face/ReaderShelf.h"

#include <QTabWidget>

#include "reader/session/LoanWork.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

int ReaderShelf::activeIndex() const {
    // Gives -1 before the tab widget is set, and QTabWidget itself gives -1 when it has no tabs.
    return pageControl ? pageControl->currentIndex() : -1;
}

TPdfControl* ReaderShelf::activeView() const {
    const int i = activeIndex();
    // The range check keeps -1 out of the array; a tab without a book yields its null view anyway.
    return i >= 0 && i < reader::kTabCount ? tabs[i].view : nullptr;
}

bool ReaderShelf::shown(int index) const {
    return pageControl && pageControl->isTabVisible(index);
}

bool ReaderShelf::hasOpenBooks() const {
    for (const ReaderTab& t : tabs)
        if (t.holdsBook())
            return true;
    return false;
}

reader::TDetailBook* ReaderShelf::bookOfTab(int index) {
    // A linear scan where the first record on that tab wins; a book whose TabSheet matches no tab
    // is never found here.
    for (auto& [id, book] : readDict)
        if (book.TabSheet == index)
            return &book;
    return nullptr;
}

reader::TReaderSettings* ReaderShelf::settingsOfTab(int index) {
    // Checked here because callers pass activeIndex(), which can be -1.
    if (index < 0 || index >= reader::kTabCount)
        return nullptr;
    const auto it = readerState.find(tabs[index].name);
    return it == readerState.end() ? nullptr : &it->second;
}

ReaderTab* ReaderShelf::tabOfView(const TPdfControl* view) {
    for (ReaderTab& t : tabs)
        if (t.view == view && view)
            return &t;
    return nullptr;
}

reader::TReaderSettings* ReaderShelf::settingsOfView(const TPdfControl* view) {
    const ReaderTab* t = tabOfView(view);
    return t ? settingsOfTab(t->index) : nullptr;
}

bool ReaderShelf::holdsLoan(const std::string& idBaca) const {
    for (const auto& [name, settings] : readerState)
        if (settings.IdBaca == idBaca)
            return true;
    return false;
}

std::vector<reader::JournaledBook> ReaderShelf::openBooks() {
    std::vector<reader::JournaledBook> books;
    for (const ReaderTab& t : tabs) {
        const reader::TDetailBook* book = bookOfTab(t.index);
        const reader::TReaderSettings* s = settingsOfTab(t.index);
        // Only tabs with a view, a book record and settings count; for example, a tab whose view
        // is attached but whose settings are not stored yet is skipped.
        if (!t.holdsBook() || !book || !s)
            continue;
        const reader::ReturnDocuments docs = reader::returnDocuments(*s);
        // The page comes from the view as it stands now, not from the stored CurrentPage text.
        books.push_back({s->Member, book->id_baca, book->id, book->judul, t.view->PageIndex(),
                         docs.annotations, docs.copiedText});
    }
    return books;
}

} // namespace sumberlaras
