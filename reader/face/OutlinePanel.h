#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "reader/engine/BookOutline.h"
#include "reader/face/OutlineModel.h"

class QLabel;
class QTreeView;

namespace sumberlaras {

// What the outline panel keeps of an open book: its outline and the entries
// the member has open, as long as the book is open.
struct BookOutlineState {
    BookOutline outline;
    std::vector<char> open; // per entry; from the PDF at first
};

// The side panel of the book's own outline: a tree of its entries with their
// page labels, or a line saying the book has none. A click or Enter goes to
// an entry's page; the current section is marked as pages turn.
class OutlinePanel : public QWidget {
public:
    explicit OutlinePanel(QWidget* parent = nullptr);

    // Shows a book's outline (its state kept by the caller while shown), or
    // nothing; `page` is the page shown.
    void showBook(BookOutlineState* book, OutlineModel::PageLabel label, int page);
    // Marks the current section at `page`: its entry, or the nearest one shown
    // above it where the member has closed its parents; the tree scrolls to it.
    void markPage(int page);

    // The entry the mark is on; -1 for none.
    int marked() const { return model_.current(); }
    QTreeView* tree() const { return tree_; }
    QLabel* noOutlineLine() const { return noOutline_; }
    const OutlineModel& model() const { return model_; }

    std::function<void(int page)> OnGoToPage;
    // An entry that goes nowhere in the book was chosen.
    std::function<void(const QString& why)> OnNotice;

private:
    void goTo(const QModelIndex& index);
    void openAsKept();

    OutlineModel model_;
    QTreeView* tree_ = nullptr;
    QLabel* noOutline_ = nullptr;
    BookOutlineState* book_ = nullptr;
    bool restoring_ = false;
};

} // namespace sumberlaras
