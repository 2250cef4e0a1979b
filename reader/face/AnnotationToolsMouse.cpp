// The annotation tools' gestures on a page view: press, move, release, click
// and double-click.
#include <QLoggingCategory>
#include <QPointer>

#include "annotations/Document.h"
#include "annotations/qt/TFormNotes.h"
#include "annotations/qt/TFormSticky.h"
#include "annotations/qt/ViewAnnotations.h"
#include "base/LogCategories.h"
#include "reader/face/AnnotationTools.h"
#include "reader/face/ReaderShelf.h"
#include "reader/session/ReadingTime.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

using annotations::ViewCanvas;
using annotations::ViewTransform;

namespace {

// Any value not matched above, left included, maps to the recorder's Left button.
annotations::MouseButton buttonOf(TMouseButton b) {
    switch (b) {
    case TMouseButton::mbRight:
        return annotations::MouseButton::Right;
    case TMouseButton::mbMiddle:
        return annotations::MouseButton::Middle;
    case TMouseButton::mbLeft:
        break;
    }
    return annotations::MouseButton::Left;
}

// The page-space rectangles of the view's selected text.
std::vector<annotations::PageBox> selectionOf(const TPdfControl& view) {
    std::vector<annotations::PageBox> boxes;
    TPdfPage* page = view.CurrentPage();
    // With no page or an empty selection the list stays empty, so a release has no text boxes to
    // mark.
    if (!page || view.SelLength() <= 0)
        return boxes;
    for (const TPdfRect& r : page->TextRects(view.SelStart(), view.SelLength()))
        boxes.push_back({r.Left, r.Top, r.Right, r.Bottom});
    return boxes;
}

} // namespace

void AnnotationTools::PDFViewMouseDown(TPdfControl* sender, TMouseButton button, TShiftState, int X,
                                       int Y) {
    try {
        const reader::TReaderSettings* s = shelf_.settingsOfView(sender);
        // Views that map to no book are ignored, for this and every handler below.
        if (!s)
            return;
        // The canvas pairs the view's drawing surface with the note image, so the recorder draws
        // its feedback straight onto the view.
        ViewCanvas canvas(sender->Canvas(), NoteAnnotationImage);
        gesture_.press(ViewTransform(*sender), buttonOf(button), X, Y, *s, colours_, canvas);
    } catch (const std::exception& e) {
        dialogs_.error(std::string("Error Exception #1479 : ") + e.what());
    }
}

void AnnotationTools::PDFViewMouseMove(TPdfControl* sender, TShiftState shift, int X, int Y) {
    reader::TReaderSettings* s = shelf_.settingsOfView(sender);
    if (!s)
        return;
    // Only movement over the book's own page keeps it from going back.
    reader::readingOnPage(*s);
    try {
        ViewCanvas canvas(sender->Canvas(), NoteAnnotationImage);
        // The left-button bit of the shift state tells the recorder the button is held, i.e. a
        // drag rather than a hover.
        gesture_.move(ViewTransform(*sender), X, Y, (shift & ssLeft) != 0, *s, colours_, canvas);
    } catch (const std::exception& e) {
        // A move has no box of its own: one per move would bury the window.
        qCWarning(lcReader, "annotation move: %s", e.what());
    }
}

void AnnotationTools::PDFViewMouseUp(TPdfControl* sender, TMouseButton button, TShiftState, int X,
                                     int Y) {
    try {
        reader::TReaderSettings* s = shelf_.settingsOfView(sender);
        if (!s)
            return;
        ViewCanvas canvas(sender->Canvas(), NoteAnnotationImage);
        // Selected text is gathered only while the highlight state is on; otherwise release gets
        // an empty list.
        const std::vector<annotations::PageBox> selection =
            s->CurrentHighlightAnnotState ? selectionOf(*sender)
                                          : std::vector<annotations::PageBox>{};
        // The item count before and after release decides whether the document is journaled: 5
        // items before and 6 after calls annotationsChanged once, while 5 and 5 calls nothing.
        const std::size_t before = annotations::items(s->AnnotationObject).size();
        const annotations::ReleaseOutcome outcome =
            gesture_.release(ViewTransform(*sender), buttonOf(button), X, Y, *s, colours_,
                             selection, s->AnnotationObject, canvas);
        if (annotations::items(s->AnnotationObject).size() != before)
            annotationsChanged(*s);
        if (outcome.placeNote)
            sticky_->place(shelf_.tabOfView(sender)->name, sender);
        if (outcome.clickOff && links_.toolOff)
            links_.toolOff(*outcome.clickOff);
    } catch (const std::exception& e) {
        qCWarning(lcReader, "annotation release: %s", e.what());
    }
}

void AnnotationTools::PDFViewClick(TPdfControl* sender) {
    try {
        reader::TReaderSettings* s = shelf_.settingsOfView(sender);
        if (!s)
            return;
        ViewCanvas canvas(sender->Canvas(), NoteAnnotationImage);
        gesture_.click(s->AnnotationObject, ViewTransform(*sender), s->CurrentAnnotViewState,
                       canvas);
    } catch (const std::exception& e) {
        dialogs_.error(std::string("Error Exception #2032 : ") + e.what());
    }
}

void AnnotationTools::PDFViewDblClick(TPdfControl* sender) {
    try {
        reader::TReaderSettings* s = shelf_.settingsOfView(sender);
        if (!s)
            return;
        Json& document = s->AnnotationObject;
        const std::optional<std::size_t> hit =
            gesture_.itemAtClick(document, ViewTransform(*sender), s->CurrentAnnotViewState);
        if (!hit)
            return;
        // The item is copied because the modal box below may let the document change, and the copy
        // is what findItem matches against afterwards.
        const Json item = annotations::items(document)[*hit];
        const std::string type = annotations::readString(item, "type");
        if (type == "NOTES")
            notes_->showNote(shelf_.tabOfView(sender)->name, *hit, sender, item);
        // Only rectangles, highlights and ink are deleted here, and only while the delete state is
        // on.
        if (s->CurrentAnnotDeleteState &&
            (type == "RECTANGLE" || type == "HIGHLIGHT" || type == "INK")) {
            // The QPointer turns null if the view is destroyed while the modal box runs, so the
            // lookup below never uses a dead sender.
            QPointer<TPdfControl> view(sender);
            const bool ok = dialogs_.confirm("Hapus Anotasi?", DialogButtons::OkCancel);
            // The box is modal: the book may have gone back meanwhile.
            reader::TReaderSettings* still = view ? shelf_.settingsOfView(view) : nullptr;
            if (!still)
                return;
            if (ok) {
                // The item is found again in the still-current document by position and copy;
                // annotationsChanged runs on OK even when nothing matched.
                if (const auto at = annotations::findItem(still->AnnotationObject, *hit, item))
                    annotations::deleteAt(still->AnnotationObject, *at);
                annotationsChanged(*still);
            }
            // The view is repainted on both OK and Cancel.
            view->Repaint();
        }
    } catch (const std::exception& e) {
        dialogs_.error(std::string("Error Exception #2036 : ") + e.what());
    }
}

} // namespace sumberlaras
