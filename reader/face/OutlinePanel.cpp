/*
 * Builds the outline side panel: a caption, a tree over an OutlineModel, and a line shown instead
 * of the tree when the book has no outline. showBook points the model at the caller's
 * BookOutlineState. It seeds the per-entry open flags from the outline whenever their count does
 * not match, replays them onto the tree and marks the page shown. Expand and collapse signals
 * write back into that state, except while openAsKept is replaying it. Clicks or Enter reach goTo,
 * which calls OnGoToPage or OnNotice.
 */
#include "reader/face/OutlinePanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace sumberlaras {

OutlinePanel::OutlinePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OutlinePanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* caption = new QLabel(QStringLiteral("Daftar Isi"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    column->addWidget(caption);

    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("OutlineTree"));
    tree_->setAccessibleName(QStringLiteral("Daftar Isi"));
    tree_->setModel(&model_);
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true); // a long outline lays out at once
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A label column as wide as a long label, not measured over the entries.
    tree_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    // The label column is fixed at the width of four M glyphs in the tree's font.
    tree_->header()->resizeSection(1,
                                   tree_->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
    column->addWidget(tree_, 1);
    caption->setBuddy(tree_);

    noOutline_ = new QLabel(QStringLiteral("Buku ini tidak memiliki daftar isi"), this);
    noOutline_->setObjectName(QStringLiteral("NoOutline"));
    noOutline_->setWordWrap(true);
    noOutline_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(noOutline_, 1);
    // The line stays hidden until a book without an outline is shown.
    noOutline_->hide();

    connect(tree_, &QTreeView::clicked, this, &OutlinePanel::goTo);
    // clicked covers the mouse, and activated covers Enter and double-click.
    connect(tree_, &QTreeView::activated, this, &OutlinePanel::goTo);
    // What the member opens or closes is kept with the book.
    auto keep = [this](bool open) {
        return [this, open](const QModelIndex& index) {
            const int item = model_.itemOf(index);
            // restoring_ is set while openAsKept replays the kept flags, so the expansions it
            // makes are not recorded as the member's own choices.
            if (restoring_ || !book_ || item < 0 || item >= static_cast<int>(book_->open.size()))
                return;
            book_->open[static_cast<std::size_t>(item)] = open;
        };
    };
    connect(tree_, &QTreeView::expanded, this, keep(true));
    connect(tree_, &QTreeView::collapsed, this, keep(false));
}

void OutlinePanel::showBook(BookOutlineState* book, OutlineModel::PageLabel label, int page) {
    book_ = book;
    const bool any = book && !book->outline.empty();
    // The flags are rebuilt when their count differs from the outline's items, for example on the
    // book's first showing. Each entry then starts from its openAtFirst.
    if (any && book->open.size() != book->outline.items().size()) {
        book->open.clear();
        for (const OutlineItem& item : book->outline.items())
            book->open.push_back(item.openAtFirst);
    }
    model_.setOutline(any ? &book->outline : nullptr, std::move(label));
    tree_->setVisible(any);
    // With no book at all, both the tree and the no-outline line are hidden.
    noOutline_->setVisible(book && !any);
    if (!any)
        return;
    // Expansion is restored before marking, because markPage chooses the mark from which parents
    // are open.
    openAsKept();
    markPage(page);
}

void OutlinePanel::openAsKept() {
    restoring_ = true;
    const auto& items = book_->outline.items();
    // Only entries with children are expanded, since a leaf has nothing to open.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (book_->open[i] && !book_->outline.children(static_cast<int>(i)).empty())
            tree_->setExpanded(model_.indexOf(static_cast<int>(i)), true);
    restoring_ = false;
}

void OutlinePanel::markPage(int page) {
    if (!book_ || book_->outline.empty())
        return;
    const BookOutline& outline = book_->outline;
    int item = outline.currentAt(page);
    // The topmost closed entry above it stands for it.
    for (int up = item >= 0 ? outline.items()[static_cast<std::size_t>(item)].parent : -1; up >= 0;
         up = outline.items()[static_cast<std::size_t>(up)].parent)
        if (!book_->open[static_cast<std::size_t>(up)])
            item = up;
    // Every closed ancestor overwrites item, and the topmost comes last. For example, entry 12
    // under an open entry 5 under a closed entry 2 leaves the mark on 2.
    model_.setCurrent(item);
    if (item < 0) {
        // A page before any section leaves no mark and no selection.
        tree_->clearSelection();
        return;
    }
    const QModelIndex at = model_.indexOf(item);
    // The whole row, both columns, becomes the current selection.
    tree_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    tree_->scrollTo(at);
}

void OutlinePanel::goTo(const QModelIndex& index) {
    const int item = model_.itemOf(index);
    if (item < 0)
        return;
    // A valid item means the model holds an outline, and showBook sets one only together with
    // book_.
    const OutlineItem& entry = book_->outline.items()[static_cast<std::size_t>(item)];
    // An entry that points at no page explains itself instead of turning a page.
    if (entry.page < 0) {
        if (OnNotice)
            OnNotice(QStringLiteral("Entri \"%1\" tidak menunjuk ke halaman buku ini.")
                         .arg(QString::fromStdU16String(entry.title)));
        return;
    }
    if (OnGoToPage)
        OnGoToPage(entry.page);
}

} // namespace sumberlaras
