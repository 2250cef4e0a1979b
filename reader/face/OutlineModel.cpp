/*
 * Presents a BookOutline to Qt views as a two-column tree without copying its entries. Each index
 * carries its outline item number as the internal id, and rows, parents and children are looked up
 * in the outline on demand. setOutline resets the whole model. setCurrent re-sends the font role
 * for the old and new marked items so the bold mark moves. Page labels come from the caller's
 * function, or else from the one-based page number.
 */
#include "reader/face/OutlineModel.h"

#include <QFont>

namespace sumberlaras {

OutlineModel::OutlineModel(QObject* parent) : QAbstractItemModel(parent) {}

void OutlineModel::setOutline(const BookOutline* outline, PageLabel label) {
    beginResetModel();
    // An empty outline is held as null, so the model shows no rows at all.
    outline_ = outline && !outline->empty() ? outline : nullptr;
    label_ = std::move(label);
    // The mark is cleared because item numbers from the previous outline mean nothing in the new
    // one.
    current_ = -1;
    endResetModel();
}

void OutlineModel::setCurrent(int item) {
    if (item == current_)
        return;
    const int before = current_;
    current_ = item;
    // Only the items that lose or gain the mark are repainted, and -1 on either side is skipped.
    // For example, moving from 3 to 7 emits for both columns of item 3, then of item 7.
    for (int changed : {before, item})
        if (changed >= 0)
            emit dataChanged(indexOf(changed, 0), indexOf(changed, 1), {Qt::FontRole});
}

QModelIndex OutlineModel::indexOf(int item, int column) const {
    if (!outline_ || item < 0 || item >= static_cast<int>(outline_->items().size()))
        return {};
    // The row is the item's place among its siblings, as the outline reports it.
    return createIndex(outline_->row(item), column, static_cast<quintptr>(item));
}

int OutlineModel::itemOf(const QModelIndex& index) const {
    // An invalid index, or one from another model, gives -1. index() and rowCount() pass that -1
    // to children() for the top-level rows.
    return index.isValid() && index.model() == this ? static_cast<int>(index.internalId()) : -1;
}

QModelIndex OutlineModel::index(int row, int column, const QModelIndex& parent) const {
    if (!outline_ || column < 0 || column > 1)
        return {};
    const std::vector<int>& siblings = outline_->children(itemOf(parent));
    if (row < 0 || row >= static_cast<int>(siblings.size()))
        return {};
    // The sibling's item number becomes the internal id, which is how itemOf recovers it.
    return createIndex(row, column, static_cast<quintptr>(siblings[static_cast<std::size_t>(row)]));
}

QModelIndex OutlineModel::parent(const QModelIndex& child) const {
    const int item = itemOf(child);
    if (item < 0)
        return {};
    // A top-level item's parent of -1 makes indexOf return an invalid index, which Qt reads as the
    // root.
    return indexOf(outline_->items()[static_cast<std::size_t>(item)].parent);
}

int OutlineModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children, as a Qt tree expects.
    if (!outline_ || parent.column() > 0)
        return 0;
    return static_cast<int>(outline_->children(itemOf(parent)).size());
}

int OutlineModel::columnCount(const QModelIndex&) const {
    return 2;
}

QString OutlineModel::labelOf(int page) const {
    if (page < 0)
        return QStringLiteral("\u2014");
    // Without a label function, page index 0 shows as "1".
    return QString::fromStdString(label_ ? label_(page) : std::to_string(page + 1));
}

QVariant OutlineModel::data(const QModelIndex& index, int role) const {
    const int item = itemOf(index);
    if (item < 0)
        return {};
    const OutlineItem& entry = outline_->items()[static_cast<std::size_t>(item)];
    const QString title = QString::fromStdU16String(entry.title);
    switch (role) {
    case Qt::DisplayRole:
        // Column 0 shows the title and column 1 shows the page label.
        return index.column() == 0 ? title : labelOf(entry.page);
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // A screen reader hears the entry with its page in one go.
        if (entry.page < 0)
            return title + QStringLiteral(", tidak menunjuk halaman buku");
        return title + QStringLiteral(", halaman ") + labelOf(entry.page);
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::FontRole:
        if (item == current_) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    // The raw page index, -1 when the entry points at no page.
    case PageRole:
        return entry.page;
    default:
        return {};
    }
}

Qt::ItemFlags OutlineModel::flags(const QModelIndex& index) const {
    // Every valid entry can be selected, and none can be edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace sumberlaras
