#pragma once

#include <map>
#include <vector>

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include "reader/engine/ReadingText.h"

namespace sumberlaras {

class TPdfControl;
class TPdfPage;

// The page view as text to assistive technology: the shown page's text in
// reading order (soft line ends read as spaces), its character rectangles and
// the offset at a point, character, word, sentence and line boundaries, and
// the view's selection and caret as the accessible ones. The view reads the
// text once per shown page and keeps it in memory only.
class PageViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageViewAccessible(TPdfControl* view);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    using QAccessibleWidget::text;

    // Installs the factory that gives every page view this interface; once.
    static void install();

private:
    TPdfControl* view() const;
    // The shown page's reading text, as the view keeps it.
    const ReadingText& page() const;
    // The offsets where segments of `type` start, with the text's end last.
    const std::vector<int>& boundaries(QAccessible::TextBoundaryType type) const;
    // The segment of `type` holding `offset`, as [start, end).
    std::pair<int, int> segmentAt(int offset, QAccessible::TextBoundaryType type) const;

    // The boundaries found in the view's reading text, kept while it holds: a
    // screen reader asks word after word of one page.
    mutable int boundariesVersion_ = -1;
    mutable std::map<int, std::vector<int>> boundaries_;
};

} // namespace sumberlaras
