#pragma once

#include <functional>
#include <string>

#include <QAbstractItemModel>

#include "reader/engine/BookOutline.h"

namespace sumberlaras {

// A book's outline as a tree of two columns, the entry's title and the label
// of its page, read straight from the outline: nothing is copied per entry,
// so a long outline is shown as soon as it is read.
class OutlineModel : public QAbstractItemModel {
public:
    static constexpr int PageRole = Qt::UserRole; // the entry's page, -1 for none

    // The label the reader shows for a page ("v", "12").
    using PageLabel = std::function<std::string(int page)>;

    explicit OutlineModel(QObject* parent = nullptr);

    // Shows `outline` (kept by the caller while shown), or nothing.
    void setOutline(const BookOutline* outline, PageLabel label);
    const BookOutline* outline() const { return outline_; }
    // The marked entry, drawn bold; -1 for none.
    void setCurrent(int item);
    int current() const { return current_; }

    QModelIndex indexOf(int item, int column = 0) const;
    int itemOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString labelOf(int page) const;

    const BookOutline* outline_ = nullptr;
    PageLabel label_;
    int current_ = -1;
};

} // namespace sumberlaras
