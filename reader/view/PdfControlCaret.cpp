// The view's page text for screen readers and its caret: read once per page,
// moved by keys, painted as a thin line where the next character starts.
#include <QAccessible>
#include <QPainter>

#include "reader/view/PdfControl.h"

namespace sumberlaras {

// Builds the text a screen reader gets for the shown page and keeps a caret offset into it, which
// key steps, heading jumps and the selection all share. PageReadingText caches one ReadingText per
// page pointer and index, and rebuilds it only when either changes. CaretOffset puts the caret
// back at 0 whenever the cached page differs from the page the caret was last set on, so writers
// call it before they assign caret_. Moves map reading offsets to page character indices for the
// selection, and every move ends in caretMoved, which repaints the view and tells accessibility
// where the caret is.
const ReadingText& TPdfControl::PageReadingText() const {
    TPdfPage* page = nullptr;
    try {
        page = CurrentPage();
        if (page != readingTextOf_ || pageIndex_ != readingTextIndex_) {
            readingTextOf_ = page;
            readingTextIndex_ = pageIndex_;
            ++readingTextVersion_;
            // A null page gives an empty ReadingText; otherwise every character from 0 to
            // GetCharCount is read and combined with the page's structure.
            readingText_ =
                page ? readingText(page->ReadText(0, page->GetCharCount()), page->Structure())
                     : ReadingText{};
        }
    } catch (const std::exception&) {
        // A page whose text cannot be read reads as empty.
        readingTextOf_ = page;
        readingTextIndex_ = pageIndex_;
        // The failed read counts as a rebuild too, and it stays cached for this page until the
        // page or index changes.
        ++readingTextVersion_;
        readingText_ = ReadingText{};
    }
    // The reference points at the member, so it stays valid only until the next rebuild.
    return readingText_;
}

int TPdfControl::CaretOffset() const {
    const ReadingText& text = PageReadingText();
    // Another page shown by any means: the caret starts at its top.
    if (caretOn_ != readingTextOf_) {
        caretOn_ = readingTextOf_;
        caret_ = 0;
        caretAnchor_ = -1;
    }
    // The clamp only bounds what is returned: with caret_ at 50 on a 30-character text, 30 is
    // returned while caret_ keeps 50.
    return std::clamp(caret_, 0, text.size());
}

void TPdfControl::setCaretOffset(int Offset) {
    CaretOffset(); // settles the page
    // An Offset past the end clamps to the text size, and the dropped anchor makes the next Shift
    // move start a new range here.
    caret_ = std::clamp(Offset, 0, PageReadingText().size());
    caretAnchor_ = -1;
    caretMoved();
}

void TPdfControl::setCaretBrowsing(bool On) {
    if (caretBrowsing_ == On)
        return;
    caretBrowsing_ = On;
    // Where the reader is: the selection's start, if there is one.
    if (On && SelLength() > 0) {
        // Settling the page first keeps a later page check in CaretOffset from resetting the caret
        // that is set next.
        CaretOffset();
        // offsetOfChar turns the selection's page character index into a reading offset.
        caret_ = PageReadingText().offsetOfChar(SelStart());
    }
    caretMoved();
}

void TPdfControl::moveCaret(CaretStep Step, bool Extend) {
    setAccessibleDescription(QString()); // a heading told is left behind
    const int from = CaretOffset();
    // The free function computes either a new offset or a page turn; the qualified name avoids
    // calling this member again.
    const CaretMove to = sumberlaras::moveCaret(PageReadingText(), from, Step);
    if (to.pageTurn != 0) {
        const int next = pageIndex_ + to.pageTurn;
        // Turning past the first or last page does nothing at all, and no caretMoved is sent.
        if (next < 0 || next >= PageCount())
            return;
        setPageIndex(next);
        CaretOffset(); // a new page: the caret at its top
        // Going back puts the caret after the last character of the earlier page, for example at
        // 120 for a 120-character text; going forward leaves it at 0.
        if (to.pageTurn < 0)
            caret_ = PageReadingText().size();
        caretMoved();
        return;
    }
    if (Extend) {
        // The anchor is the offset where the first Shift move began, and it is kept across further
        // Shift moves.
        if (caretAnchor_ < 0)
            caretAnchor_ = from;
    } else {
        caretAnchor_ = -1;
    }
    caret_ = to.offset;
    const ReadingText& text = PageReadingText();
    if (caretAnchor_ >= 0 && caretAnchor_ != caret_) {
        const auto [first, last] =
            text.pageCharsOf(std::min(caretAnchor_, caret_), std::max(caretAnchor_, caret_));
        // The pair from pageCharsOf is treated as inclusive: first 40 and last 43 select four
        // characters.
        SelectText(first, last - first + 1);
    } else if (!Extend && SelLength() > 0) {
        ClearSelection();
    }
    caretMoved();
}

void TPdfControl::moveToHeading(bool Forward) {
    const int from = CaretOffset();
    const ReadingText& here = PageReadingText();
    const ReadingHeading* found = headingFrom(here, from, Forward);
    if (!found) {
        TPdfPage* shown = CurrentPage();
        try {
            // An untagged page is announced as having no headings and ends the search without
            // trying other pages; if Structure throws, the search goes on.
            if (shown && !shown->Structure().tagged) {
                announce(QStringLiteral("Buku ini tidak memiliki penanda judul"));
                return;
            }
        } catch (const std::exception&) {
        }
        // The nearest page that way with a heading; the pages passed over are
        // let go again, so a long book is not held open.
        const int step = Forward ? 1 : -1;
        for (int p = pageIndex_ + step; p >= 0 && p < PageCount() && !found; p += step) {
            TPdfPage* page = document_->Pages(p);
            bool hasHeading = false;
            try {
                // A page with an empty structure is skipped without reading its text; the text
                // read here only serves the test, and setPageIndex has the cache rebuild it.
                const PageStructure structure = page ? page->Structure() : PageStructure{};
                hasHeading = !structure.empty() &&
                             !readingText(page->ReadText(0, page->GetCharCount()), structure)
                                  .headings.empty();
            } catch (const std::exception&) {
            }
            if (!hasHeading) {
                if (page)
                    page->ReleaseResources();
                continue;
            }
            setPageIndex(p);
            CaretOffset(); // a new page: the caret at its top
            const ReadingText& there = PageReadingText();
            // found points into the cached reading text, which stays unchanged until it is used
            // below.
            found = Forward ? &there.headings.front() : &there.headings.back();
        }
    }
    if (!found) {
        announce(Forward ? QStringLiteral("Tidak ada judul lagi sesudah ini")
                         : QStringLiteral("Tidak ada judul sebelum ini"));
        return;
    }
    const ReadingText& text = PageReadingText();
    caret_ = found->start;
    caretAnchor_ = -1;
    if (SelLength() > 0)
        ClearSelection();
    // The heading spans [start, end) in the reading text, and simplified() collapses its line
    // breaks and runs of spaces.
    const QString words = QString::fromStdU16String(
                              text.text.substr(static_cast<std::size_t>(found->start),
                                               static_cast<std::size_t>(found->end - found->start)))
                              .simplified();
    announce(QStringLiteral("Judul tingkat %1: %2").arg(found->level).arg(words));
    caretMoved();
}

void TPdfControl::announce(const QString& Text) {
    setAccessibleDescription(Text);
    // The description is always set; the change event is only raised while an accessibility client
    // is active.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

bool TPdfControl::caretKey(int key, TShiftState shift) {
    // false means the key was not used, so keyPressEvent falls back to scrolling.
    if (!caretBrowsing_)
        return false;
    const bool ctrl = shift & ssCtrl;
    const bool extend = shift & ssShift;
    switch (key) {
    case Qt::Key_H:
        if (ctrl || (shift & ssAlt))
            return false;
        // Plain H goes to the next heading and Shift+H to the previous one.
        moveToHeading(!extend);
        return true;
    case Qt::Key_Left:
        moveCaret(ctrl ? CaretStep::WordBack : CaretStep::CharBack, extend);
        return true;
    case Qt::Key_Right:
        moveCaret(ctrl ? CaretStep::WordOn : CaretStep::CharOn, extend);
        return true;
    case Qt::Key_Up:
        moveCaret(CaretStep::LineUp, extend);
        return true;
    case Qt::Key_Down:
        moveCaret(CaretStep::LineDown, extend);
        return true;
    case Qt::Key_Home:
        if (ctrl)
            return false; // the first page, as without a caret
        moveCaret(CaretStep::LineStart, extend);
        return true;
    case Qt::Key_End:
        if (ctrl)
            return false;
        moveCaret(CaretStep::LineEnd, extend);
        return true;
    default:
        return false;
    }
}

QRect TPdfControl::caretRect() const {
    TPdfPage* page = CurrentPage();
    if (!caretBrowsing_ || !page)
        return {};
    const ReadingText& text = PageReadingText();
    const int at = CaretOffset();
    std::optional<TPdfRect> box;
    bool after = false; // the caret after the box rather than before it
    try {
        // At the end of the text, or when the character there has no box, the previous character's
        // box is used instead and the line goes on its far edge.
        if (at < text.size())
            box = page->CharBox(text.pageChar[static_cast<std::size_t>(at)]);
        if (!box && at > 0) {
            box = page->CharBox(text.pageChar[static_cast<std::size_t>(at - 1)]);
            after = true;
        }
    } catch (const std::exception&) {
        return {};
    }
    if (!box)
        return {};
    const TRect d = PageToDevice(*box);
    // min and max pick the left or right edge whichever way PageToDevice orders the corners.
    const int x = after ? std::max(d.Left, d.Right) : std::min(d.Left, d.Right);
    return QRect(x, std::min(d.Top, d.Bottom), 2, std::abs(d.Bottom - d.Top) + 1);
}

void TPdfControl::pageTextChanged() {
    // Read only while a screen reader listens.
    if (!QAccessible::isActive())
        return;
    // The whole page text is reported as inserted at position 0 in place of nothing.
    QAccessibleTextUpdateEvent changed(this, 0, QString(),
                                       QString::fromStdU16String(PageReadingText().text));
    QAccessible::updateAccessibility(&changed);
}

void TPdfControl::caretMoved() {
    // The repaint happens on every move; the accessibility cursor event is sent only in caret
    // browsing.
    update();
    if (caretBrowsing_ && QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, CaretOffset());
        QAccessible::updateAccessibility(&moved);
    }
}

} // namespace sumberlaras
