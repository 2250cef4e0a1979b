#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QImage>

#include "annotations/Colours.h"
#include "annotations/Gesture.h"
#include "annotations/Note.h"
#include "base/Dialogs.h"
#include "base/JsonSlot.h"
#include "reader/view/PdfInput.h"

class QWidget;

namespace sumberlaras {

class ReaderShelf;
class TFormAnnotSettings;
class TFormNotes;
class TFormSticky;
class TPdfControl;

namespace reader {
struct TReaderSettings;
}

// The annotation tools on the tabs' page views: the gestures, the paint hook,
// click and double-click, the colours new marks take, and the note and
// colour windows with what they change.
class AnnotationTools {
public:
    struct Links {
        // A book's document changed: the journal keeps it.
        std::function<void()> changed;
        // A one-shot tool has placed its mark: its button goes off.
        std::function<void(annotations::ToolButton)> toolOff;
    };
    AnnotationTools(Dialogs& dialogs, ReaderShelf& shelf, QWidget* windowsParent, Links links);
    AnnotationTools(const AnnotationTools&) = delete;
    AnnotationTools& operator=(const AnnotationTools&) = delete;

    // The tools on the page view of the tab named `tabName`.
    void attach(TPdfControl& view, const std::string& tabName);
    // The note windows of this book go with it, unsaved.
    void bookClosed(const std::string& tabName);
    void showSettings();

    annotations::ToolColours& colours() { return colours_; }
    const annotations::GestureRecorder& gesture() const { return gesture_; }
    TFormSticky& FormSticky() const { return *sticky_; }
    TFormNotes& FormNotes() const { return *notes_; }
    TFormAnnotSettings& FormAnnotSettings() const { return *annotSettings_; }
    const QImage NoteAnnotationImage;

private:
    void PDFViewMouseDown(TPdfControl* sender, TMouseButton button, TShiftState shift, int X,
                          int Y);
    void PDFViewMouseMove(TPdfControl* sender, TShiftState shift, int X, int Y);
    void PDFViewMouseUp(TPdfControl* sender, TMouseButton button, TShiftState shift, int X, int Y);
    void PDFViewClick(TPdfControl* sender);
    void PDFViewDblClick(TPdfControl* sender);
    void PDFViewPaint(TPdfControl* sender);
    // The document of `s` changed: its marks are drawn afresh, and journaled.
    void annotationsChanged(reader::TReaderSettings& s);
    void saveNote(const std::string& itemKey, TPdfControl& control,
                  const annotations::NoteText& note);
    bool deleteNote(const std::string& key, std::size_t position, const Json& item);

    Dialogs& dialogs_;
    ReaderShelf& shelf_;
    QWidget* windowsParent_;
    Links links_;
    annotations::GestureRecorder gesture_;
    annotations::ToolColours colours_;
    TFormSticky* sticky_ = nullptr;
    TFormNotes* notes_ = nullptr;
    TFormAnnotSettings* annotSettings_ = nullptr;
    bool paintErrorPending_ = false;
    uint64_t revisions_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace sumberlaras
