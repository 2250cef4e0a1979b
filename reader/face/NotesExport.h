#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QString>

#include "base/Dialogs.h"
#include "base/JsonSlot.h"
#include "base/Tasks.h"
#include "bookinfo/StudyNotes.h"

class QWidget;

namespace sumberlaras {

class ReaderShelf;
class TFormStudyNotes;

// Study notes: a book's highlights, notes, copied passages and marks written
// to a file the reader chooses, and the exported highlight texts recorded as
// copies. The highlights' text is read on a worker, the file written here.
class NotesExport {
public:
    struct Links {
        std::function<void()> changed; // the copies grew: the journal keeps them
        // Opens the written file; null: the desktop services.
        std::function<void(const QString& path)> openFile;
    };
    NotesExport(TaskRunner& tasks, Dialogs& dialogs, ReaderShelf& shelf, QWidget* windowParent,
                Links links);
    NotesExport(const NotesExport&) = delete;
    NotesExport& operator=(const NotesExport&) = delete;

    // The study notes window for the book of `tab`; nothing without one.
    void showFor(int tab);
    void bookClosed(int tab);
    // The window closes: an export under way is dropped.
    void release() { notesExport_.reset(); }
    TFormStudyNotes& FormStudyNotes() const { return *studyNotes_; }

private:
    void exportNotes(int tab, const bookinfo::NotesChoice& choice);
    void NotesExportTerminated(int tab, const std::string& idBaca, const std::string& path,
                               const bookinfo::NotesChoice& choice, const Json& annotations,
                               const Json& copies, const std::map<std::size_t, std::string>& texts);

    TaskRunner& tasks_;
    Dialogs& dialogs_;
    ReaderShelf& shelf_;
    Links links_;
    TFormStudyNotes* studyNotes_ = nullptr;
    TaskHandle notesExport_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace sumberlaras
