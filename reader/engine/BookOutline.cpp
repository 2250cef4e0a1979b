/*
 * Indexes a book's outline entries for a panel. It records each entry's children and its row among
 * them, and sorts the entries by page so the current section can be found.
 */
#include "reader/engine/BookOutline.h"

#include <algorithm>

namespace sumberlaras {

BookOutline::BookOutline(std::vector<OutlineItem> items)
    : items_(std::move(items)), children_(items_.size() + 1), rows_(items_.size(), 0) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int parent = items_[i].parent;
        // A parent must come before its child; anything else is put at the top.
        const bool valid = parent >= 0 && static_cast<std::size_t>(parent) < i;
        // A self or forward parent is invalid too: with parents -1, 0 and 5, entry 2 moves to the
        // top, giving children_[0] = {0, 2} and rows {0, 0, 1}.
        if (!valid)
            items_[i].parent = -1;
        auto& siblings = children_[static_cast<std::size_t>(items_[i].parent + 1)];
        rows_[i] = static_cast<int>(siblings.size());
        siblings.push_back(static_cast<int>(i));
        if (items_[i].page >= 0)
            byPage_.emplace_back(items_[i].page, static_cast<int>(i));
    }
    std::sort(byPage_.begin(), byPage_.end());
}

const std::vector<int>& BookOutline::children(int parent) const {
    static const std::vector<int> none;
    const auto at = static_cast<std::size_t>(parent + 1);
    return parent >= -1 && at < children_.size() ? children_[at] : none;
}

int BookOutline::currentAt(int page) const {
    // The last (page, entry) pair at or before the page.
    const auto after = std::upper_bound(byPage_.begin(), byPage_.end(),
                                        std::pair<int, int>(page, static_cast<int>(items_.size())));
    // Pairing the page with items_.size(), above any index, puts the bound past every entry on
    // that page. With (0,0), (3,1), (3,2), page 3 gives 2, page 2 gives 0 and page -1 gives -1.
    return after == byPage_.begin() ? -1 : std::prev(after)->second;
}

} // namespace sumberlaras
