// The annotation tools' windows and paint hook, and what the note windows change.
#include "reader/face/AnnotationTools.h"

#include <stdexcept>

#include <QMetaObject>
#include <QWidget>

#include "annotations/Document.h"
#include "annotations/qt/NoteAnnotationImage.h"
#include "annotations/qt/TFormAnnotSettings.h"
#include "annotations/qt/TFormNotes.h"
#include "annotations/qt/TFormSticky.h"
#include "annotations/qt/ViewAnnotations.h"
#include "reader/face/ReaderShelf.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

using annotations::ViewTransform;

// The note image is loaded once here and then shared by every paint, note save and gesture canvas.
// The three windows are created with windowsParent_ as their parent, and their callbacks capture
// this, so this object must outlive them.
AnnotationTools::AnnotationTools(Dialogs& dialogs, ReaderShelf& shelf, QWidget* windowsParent,
                                 Links links)
    : NoteAnnotationImage(annotations::loadNoteAnnotationImage()), dialogs_(dialogs), shelf_(shelf),
      windowsParent_(windowsParent), links_(std::move(links)) {
    sticky_ = new TFormSticky(
        dialogs_,
        [this](const std::string& key, TPdfControl& control, const annotations::NoteText& note) {
            // saveNote throws when the book has gone since the window opened, so the sticky window
            // receives that exception instead of a silent save.
            saveNote(key, control, note);
        },
        windowsParent_);
    notes_ = new TFormNotes(
        dialogs_,
        [this](const std::string& key, std::size_t position, const Json& item) {
            // The notes window deletes through deleteNote, and its bool tells the window whether
            // the item was still there to delete.
            return deleteNote(key, position, item);
        },
        windowsParent_);
    annotSettings_ = new TFormAnnotSettings(colours_, dialogs_, windowsParent_);
}

// Each assignment replaces whatever handler the view had, and every lambda captures this, so this
// object must outlive the view's events.
void AnnotationTools::attach(TPdfControl& view, const std::string& tabName) {
    view.OnMouseDown = [this](TPdfControl* v, TMouseButton b, TShiftState s, int x, int y) {
        PDFViewMouseDown(v, b, s, x, y);
    };
    view.OnMouseMove = [this](TPdfControl* v, TShiftState s, int x, int y) {
        PDFViewMouseMove(v, s, x, y);
    };
    view.OnMouseUp = [this](TPdfControl* v, TMouseButton b, TShiftState s, int x, int y) {
        PDFViewMouseUp(v, b, s, x, y);
    };
    view.OnClick = [this](TPdfControl* v) { PDFViewClick(v); };
    view.OnDblClick = [this](TPdfControl* v) { PDFViewDblClick(v); };
    // Painted once the tab's document exists, which it does from here on.
    if (auto it = shelf_.readerState.find(tabName); it != shelf_.readerState.end()) {
        // The revision is raised before the paint hook is set, so the first paint of this tab
        // already sees a fresh revision for its marks.
        annotationsChanged(it->second);
        view.OnPaint = [this](TPdfControl* v) { PDFViewPaint(v); };
    }
}

void AnnotationTools::bookClosed(const std::string& tabName) {
    sticky_->bookClosed(tabName);
    notes_->bookClosed(tabName);
}

void AnnotationTools::showSettings() {
    annotSettings_->showCentred();
}

void AnnotationTools::annotationsChanged(reader::TReaderSettings& s) {
    // revisions_ is one counter for every book and only grows, so each change gets a revision no
    // tab has held before: if book A was last given 3, a change in book B gets 4.
    s.AnnotationRevision = ++revisions_;
    if (links_.changed)
        links_.changed();
}

void AnnotationTools::PDFViewPaint(TPdfControl* sender) {
    try {
        reader::TReaderSettings* s = shelf_.settingsOfView(sender);
        if (!s || !s->CurrentAnnotViewState)
            return;
        shelf_.tabOfView(sender)->marks.paint(*sender, s->AnnotationObject, s->AnnotationRevision,
                                              NoteAnnotationImage);
    } catch (const std::exception& e) {
        // Shown after the paint, once: a box inside a paint would paint again.
        if (paintErrorPending_)
            return;
        // The flag is cleared only inside the queued lambda, so every failing paint before that
        // box appears is dropped instead of queuing another box.
        paintErrorPending_ = true;
        const std::string text = std::string("Error Exception #1706 : ") + e.what();
        // The weak copy expires when this object destroys alive_, so the queued lambda checks it
        // before touching dialogs_ or the flag.
        std::weak_ptr<int> alive = alive_;
        QMetaObject::invokeMethod(
            windowsParent_,
            [this, alive, text] {
                if (alive.expired())
                    return;
                dialogs_.error(text);
                paintErrorPending_ = false;
            },
            Qt::QueuedConnection);
    }
}

void AnnotationTools::saveNote(const std::string& itemKey, TPdfControl& control,
                               const annotations::NoteText& note) {
    reader::TReaderSettings* s = shelf_.settingsOfView(&control);
    auto it = shelf_.readerState.find(itemKey);
    // Comparing addresses rejects a view whose settings are now a different entry from the one
    // stored under the note's key.
    if (!s || it == shelf_.readerState.end() || &it->second != s)
        throw std::runtime_error("buku catatan ini sudah ditutup");
    // The note goes at the rectangle the last gesture recorded, in device pixels, and is turned
    // into page space through the control's current transform.
    const annotations::DeviceRect& at = gesture_.DrawRect;
    // Shown at once, even while the overlay is hidden.
    control.Canvas().Draw(at.left, at.top, NoteAnnotationImage);
    annotations::append(s->AnnotationObject,
                        annotations::noteItem(control.PageIndex(), note,
                                              annotations::pageBox(ViewTransform(control), at)));
    annotationsChanged(*s);
}

bool AnnotationTools::deleteNote(const std::string& key, std::size_t position, const Json& item) {
    auto it = shelf_.readerState.find(key);
    if (it == shelf_.readerState.end())
        return false;
    // findItem is given both the remembered position and a copy of the item; an empty result means
    // nothing matched, and the document is left untouched.
    const std::optional<std::size_t> at =
        annotations::findItem(it->second.AnnotationObject, position, item);
    if (!at)
        return false;
    annotations::deleteAt(it->second.AnnotationObject, *at);
    annotationsChanged(it->second);
    // Every tab holding this book is repainted, since the notes window need not belong to the
    // active tab.
    for (const ReaderTab& t : shelf_.tabs)
        if (t.name == key && t.view)
            t.view->Repaint();
    return true;
}

} // namespace sumberlaras
