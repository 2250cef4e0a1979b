#pragma once

#include <string>
#include <vector>

namespace sumberlaras {

// One entry of a book's own outline (its bookmarks), in document order.
struct OutlineItem {
    std::u16string title;
    int page = -1;            // the page it goes to; -1 when it goes nowhere in the book
    int depth = 0;            // 0 for a top entry
    int parent = -1;          // the index of its parent entry, -1 for a top entry
    bool openAtFirst = false; // its children shown, as the PDF says
};

// A book's outline, entries in document order, with what a panel asks of it.
class BookOutline {
public:
    BookOutline() = default;
    explicit BookOutline(std::vector<OutlineItem> items);

    const std::vector<OutlineItem>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    // The entries under `parent` (-1: the top entries), in order.
    const std::vector<int>& children(int parent) const;
    // The entry's place among its parent's children.
    int row(int item) const { return rows_[static_cast<std::size_t>(item)]; }
    // The current section at `page`: the entry going to the last page at or
    // before it, the last such entry in document order; -1 before them all.
    int currentAt(int page) const;

private:
    std::vector<OutlineItem> items_;
    std::vector<std::vector<int>> children_; // [0] the top entries, [i + 1] entry i's
    std::vector<int> rows_;
    std::vector<std::pair<int, int>> byPage_; // (page, entry), sorted
};

} // namespace sumberlaras
