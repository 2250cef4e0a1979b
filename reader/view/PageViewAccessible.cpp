/*
 * Exposes the shown page's text to Qt's accessibility layer. A factory, installed once, wraps each
 * TPdfControl in this interface. Every query reads the view's ReadingText, whose offsets count
 * characters in reading order and map to page character indices through pageChar, offsetOfChar and
 * pageCharsOf. Boundary lists for each segment type are built on first use and kept until the
 * view's reading-text version changes. textAtOffset, textBeforeOffset and textAfterOffset all
 * answer through segmentAt, and selection and caret calls go to the view.
 */
#include "reader/view/PageViewAccessible.h"

#include <algorithm>

#include "reader/view/PdfControl.h"

namespace sumberlaras {

namespace {

// Asked for every object a screen reader meets, some of them from libraries
// built without type information: only Qt's own cast is safe here.
QAccessibleInterface* pageViewFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<TPdfControl*>(object))
        return new PageViewAccessible(view);
    return nullptr;
}

} // namespace

void PageViewAccessible::install() {
    // A function-local static runs its initializer once, so repeated calls install the factory
    // only the first time.
    static const bool installed = [] {
        QAccessible::installFactory(pageViewFactory);
        return true;
    }();
    (void)installed;
}

PageViewAccessible::PageViewAccessible(TPdfControl* view)
    : QAccessibleWidget(view, QAccessible::Document) {}

TPdfControl* PageViewAccessible::view() const {
    return static_cast<TPdfControl*>(widget());
}

void* PageViewAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessible::State PageViewAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
}

const ReadingText& PageViewAccessible::page() const {
    return view()->PageReadingText();
}

int PageViewAccessible::characterCount() const {
    return page().size();
}

QString PageViewAccessible::text(int startOffset, int endOffset) const {
    const ReadingText& r = page();
    const int start = std::clamp(startOffset, 0, r.size());
    // A negative end means the end of the text: with 10 characters, text(3, -1) covers offsets 3
    // to 10. An end before the start gives an empty string.
    const int end = endOffset < 0 ? r.size() : std::clamp(endOffset, start, r.size());
    return QString::fromStdU16String(r.text.substr(start, end - start));
}

const std::vector<int>& PageViewAccessible::boundaries(QAccessible::TextBoundaryType type) const {
    const ReadingText& r = page();
    // A new version clears the lists of every type, so a reference returned for the old text must
    // not be kept past this.
    if (view()->PageReadingTextVersion() != boundariesVersion_) {
        boundariesVersion_ = view()->PageReadingTextVersion();
        boundaries_.clear();
    }
    if (const auto found = boundaries_.find(int(type)); found != boundaries_.end())
        return found->second;
    // The entry is made before it is filled. std::map keeps this reference valid when other types
    // are added later.
    std::vector<int>& at = boundaries_[int(type)];
    at = {0};
    auto finder = [&](QTextBoundaryFinder::BoundaryType kind) {
        const QString s = QString::fromStdU16String(r.text);
        QTextBoundaryFinder f(kind, s);
        // toNextBoundary moves forward from the start and returns -1 after the last boundary,
        // which ends the loop.
        for (qsizetype p = f.toNextBoundary(); p > 0; p = f.toNextBoundary())
            at.push_back(static_cast<int>(p));
    };
    switch (type) {
    case QAccessible::CharBoundary:
        for (int i = 1; i <= r.size(); ++i)
            at.push_back(i);
        break;
    case QAccessible::WordBoundary:
        finder(QTextBoundaryFinder::Word);
        break;
    case QAccessible::SentenceBoundary:
        finder(QTextBoundaryFinder::Sentence);
        break;
    case QAccessible::LineBoundary:
        // The line starts replace the leading 0 added above.
        at.assign(r.lineStarts.begin(), r.lineStarts.end());
        at.push_back(r.size());
        break;
    case QAccessible::ParagraphBoundary:
    // Paragraph and no-boundary queries get the whole page as one segment.
    case QAccessible::NoBoundary:
        at.push_back(r.size());
        break;
    }
    if (at.back() != r.size())
        at.push_back(r.size());
    // Every list starts at 0 and ends at the text's size. Adjacent duplicates, such as a line
    // start equal to the size, are removed.
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

std::pair<int, int> PageViewAccessible::segmentAt(int offset,
                                                  QAccessible::TextBoundaryType type) const {
    const std::vector<int>& at = boundaries(type);
    const int size = at.back();
    if (size == 0)
        return {0, 0};
    // Clamped to the last character, so an offset at or past the end answers with the last
    // segment.
    const int o = std::clamp(offset, 0, size - 1);
    // The last boundary at or before the offset, and the next one.
    const auto next = std::upper_bound(at.begin(), at.end(), o);
    // With boundaries {0, 4, 5, 9}, offset 4 gives {4, 5}, and offset 9 clamps to 8 and gives {5,
    // 9}. The leading 0 keeps next - 1 in range, and o staying below the last boundary keeps next
    // off the end.
    return {*(next - 1), *next};
}

QString PageViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const auto [start, end] = segmentAt(offset, boundaryType);
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString PageViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const auto [start, end] = segmentAt(offset, boundaryType);
    (void)end;
    // A segment that starts at 0 has none before it, which is reported as -1 offsets and an empty
    // string.
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    // One character before the segment's start lies in the previous segment: with {0, 4, 5, 9} and
    // offset 6, that segment is {4, 5}.
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString PageViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const auto [start, end] = segmentAt(offset, boundaryType);
    (void)start;
    // Likewise, a segment that ends at the text's end has none after it.
    if (end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

QRect PageViewAccessible::characterRect(int offset) const {
    const ReadingText& r = page();
    TPdfPage* shown = view()->CurrentPage();
    // An offset equal to the size is the caret's end position, which has no character and so no
    // rectangle.
    if (offset < 0 || offset >= r.size() || !shown)
        return QRect();
    std::optional<TPdfRect> box;
    try {
        // The reading offset is turned into the page's own character index before its box is asked
        // for. A throw leaves box empty.
        box = shown->CharBox(r.pageChar[static_cast<size_t>(offset)]);
    } catch (const std::exception&) {
    }
    if (!box)
        return QRect(); // a line end PDFium made up has no place on the page
    const TRect device = view()->PageToDevice(*box);
    // The device corners may come in either order, so they are put in order before the rectangle
    // is made.
    const QRect local(
        QPoint(std::min(device.Left, device.Right), std::min(device.Top, device.Bottom)),
        QPoint(std::max(device.Left, device.Right), std::max(device.Top, device.Bottom)));
    // Assistive technology expects screen coordinates, so the rectangle is mapped from the view's
    // own coordinates.
    return QRect(view()->mapToGlobal(local.topLeft()), local.size());
}

int PageViewAccessible::offsetAtPoint(const QPoint& point) const {
    const ReadingText& r = page();
    TPdfPage* shown = view()->CurrentPage();
    if (!shown || r.size() == 0)
        return -1;
    const QPoint local = view()->mapFromGlobal(point);
    // The screen point goes to view-local coordinates and then to page coordinates, the space
    // NearestChar measures in.
    const TPdfPoint at = view()->DeviceToPage(local.x(), local.y());
    try {
        // Within a point of a box: the rectangles a reader is given are whole
        // pixels, and a narrow glyph's centre may round just outside it.
        double distance = 0;
        const int index = shown->NearestChar(at, &distance);
        if (index < 0)
            return -1;
        // Distance is in page units; anything more than 1 away counts as no character.
        const bool inside = distance <= 1.0;
        return inside ? r.offsetOfChar(index) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

int PageViewAccessible::selectionCount() const {
    return view()->SelLength() > 0 ? 1 : 0;
}

void PageViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || view()->SelLength() <= 0)
        return;
    const ReadingText& r = page();
    // On a tagged page the selection's ends may read in either order.
    const int first = r.offsetOfChar(view()->SelStart());
    const int last = r.offsetOfChar(view()->SelStart() + view()->SelLength() - 1);
    *startOffset = std::min(first, last);
    *endOffset = std::min(r.size(), std::max(first, last) + 1);
}

void PageViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const ReadingText& r = page();
    // The two offsets may come in either order and are clamped to the text.
    const int start = std::clamp(std::min(startOffset, endOffset), 0, r.size());
    const int end = std::clamp(std::max(startOffset, endOffset), 0, r.size());
    if (end <= start) {
        view()->ClearSelection();
        return;
    }
    const auto [first, last] = r.pageCharsOf(start, end);
    // Selected as on the page, so Ctrl+C copies it with its source.
    view()->SelectText(first, last - first + 1);
}

void PageViewAccessible::addSelection(int startOffset, int endOffset) {
    // Adding a selection replaces the one already there.
    setSelection(0, startOffset, endOffset); // the page has one selection
}

void PageViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        view()->ClearSelection();
}

int PageViewAccessible::cursorPosition() const {
    return view()->CaretOffset();
}

void PageViewAccessible::setCursorPosition(int position) {
    view()->setCaretOffset(position);
}

void PageViewAccessible::scrollToSubstring(int, int) {
    // The whole page is the view's unit: nothing to scroll to within it.
}

QString PageViewAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

} // namespace sumberlaras
