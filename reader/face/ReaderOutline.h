#pragma once

#include <functional>
#include <string>

class QToolButton;

namespace sumberlaras {

class OutlinePanel;
class ReaderPreferences;
class ReaderShelf;

// The outline beside the books: the panel shows the outline of the book in
// front and follows its pages; whether it is shown holds for every tab and
// is kept for the next run. Each tab keeps its book's outline and the
// entries the member opened until the book goes back.
class ReaderOutline {
public:
    ReaderOutline(ReaderShelf& shelf, ReaderPreferences& preferences, OutlinePanel& panel,
                  QToolButton& button, std::function<void(const std::string&)> notice);

    // The book in `tab` is shown before its outline is read: the panel takes
    // its place beside it, empty until bookOpened and tabShown.
    void bookShowing(int tab);
    // The book in `tab` is ready: its outline is read.
    void bookOpened(int tab);
    // `tab` is in front: its outline is shown.
    void tabShown(int tab);
    // A page of `tab` is shown: the panel marks its section if it is in front.
    void pageShown(int tab, int page);
    // The book in `tab` went back: its outline goes with it.
    void bookClosed(int tab);
    // F9 and the toolbar's button: the panel on or off.
    void toggle();
    bool shown() const;

private:
    void place();

    ReaderShelf& shelf_;
    ReaderPreferences& preferences_;
    OutlinePanel& panel_;
    QToolButton& button_;
    std::function<void(const std::string&)> notice_;
};

} // namespace sumberlaras
