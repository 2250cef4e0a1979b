#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "reader/face/ReaderTab.h"
#include "reader/session/Book.h"
#include "reader/session/Journal.h"
#include "reader/session/ReaderSettings.h"
#include "reader/session/TabChoice.h"

class QTabWidget;

namespace sumberlaras {

// The three tabs and the records of the books open in them: what every part
// of the face looks up. The face fills it; the parts read it and change the
// records of the book they act on.
class ReaderShelf {
public:
    // Records of the open books: by content id, and by tab name.
    std::map<std::string, reader::TDetailBook> readDict;
    std::map<std::string, reader::TReaderSettings> readerState;
    std::array<ReaderTab, reader::kTabCount> tabs;
    QTabWidget* pageControl = nullptr; // PageControl1, owned by the face

    int activeIndex() const;
    // The active tab's view, while it holds a book and its header shows.
    TPdfControl* activeView() const;
    bool shown(int index) const;
    bool hasOpenBooks() const;

    reader::TDetailBook* bookOfTab(int index);
    reader::TReaderSettings* settingsOfTab(int index);
    reader::TReaderSettings* activeSettings() { return settingsOfTab(activeIndex()); }
    // The tab a page view belongs to, and its records; null for none.
    ReaderTab* tabOfView(const TPdfControl* view);
    reader::TReaderSettings* settingsOfView(const TPdfControl* view);
    // A loan of `idBaca` is open in a tab.
    bool holdsLoan(const std::string& idBaca) const;

    // The open books as the journal keeps them, on the pages they show.
    std::vector<reader::JournaledBook> openBooks();
};

} // namespace sumberlaras
