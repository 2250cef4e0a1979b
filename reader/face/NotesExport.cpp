// Study notes: the export of a book's notes to a file, and the copies it records.
#include "reader/face/NotesExport.h"

#include <fstream>
#include <stdexcept>

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "bookinfo/qt/TFormStudyNotes.h"
#include "reader/face/ReaderShelf.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

// The study notes window is made once, here. Its export choice comes back through the lambda to
// exportNotes, together with the tab the window was shown for.
NotesExport::NotesExport(TaskRunner& tasks, Dialogs& dialogs, ReaderShelf& shelf,
                         QWidget* windowParent, Links links)
    : tasks_(tasks), dialogs_(dialogs), shelf_(shelf), links_(std::move(links)) {
    studyNotes_ = new TFormStudyNotes(
        [this](int tab, const bookinfo::NotesChoice& choice) { exportNotes(tab, choice); },
        windowParent);
}

void NotesExport::showFor(int tab) {
    const reader::TDetailBook* book = shelf_.bookOfTab(tab);
    // The window opens only for a tab in range that holds a book the shelf can describe. Otherwise
    // nothing happens.
    if (tab < 0 || tab >= reader::kTabCount || !shelf_.tabs[tab].holdsBook() || !book)
        return;
    studyNotes_->showFor(tab, *book);
}

void NotesExport::bookClosed(int tab) {
    studyNotes_->bookClosed(tab);
}

void NotesExport::exportNotes(int tab, const bookinfo::NotesChoice& choice) {
    const reader::TDetailBook* book = shelf_.bookOfTab(tab);
    const reader::TReaderSettings* s = shelf_.settingsOfTab(tab);
    // Nothing starts while notesExport_ still holds a handle, so only one export runs at a time.
    // Nothing starts either when the tab has no book or no settings.
    if (!book || !s || !shelf_.tabs[tab].holdsBook() || notesExport_)
        return;
    // The format picks both the default extension and the one filter the save dialog offers.
    const bool markdown = choice.format == bookinfo::NotesFormat::Markdown;
    const std::optional<std::string> chosen =
        dialogs_.saveFileName(markdown ? SaveFileQuestion{"md", "Markdown File|*.md"}
                                       : SaveFileQuestion{"html", "HTML File|*.html"});
    // A cancelled dialog ends the export before any work is started.
    if (!chosen)
        return;
    // The chosen name is made absolute, so the path written and the path opened later are the same
    // string.
    const std::string path =
        QFileInfo(QString::fromStdString(*chosen)).absoluteFilePath().toStdString();
    // The worker reads the book's text only; the documents go as they are now.
    std::shared_ptr<const TPdfTextReader> pages = shelf_.tabs[tab].view->Document().TextReader();
    // A document without a text reader has nothing to read highlight text from, so no export
    // starts.
    if (!pages)
        return;
    // Highlights are gathered from the annotations on this thread, and only when the choice asks
    // for them. Otherwise the worker gets an empty list and reads no text.
    auto highlights = std::make_shared<std::vector<bookinfo::HighlightToRead>>(
        choice.highlights ? bookinfo::highlightsToRead(s->AnnotationObject)
                          : std::vector<bookinfo::HighlightToRead>{});
    auto texts = std::make_shared<std::map<std::size_t, std::string>>();
    TaskSpec spec;
    spec.label = "notesExport";
    // The worker holds only the text reader, the highlights and the result map, so it touches
    // neither this object nor the shelf.
    spec.worker = [pages, highlights, texts](Task&) {
        *texts = bookinfo::readHighlightTexts(
            *highlights, [&pages](int page, const std::vector<annotations::PageBox>& boxes) {
                // Each highlight box becomes a PDF rectangle with the same left, top, right,
                // bottom order. The reader then returns the text inside those rectangles on that
                // page.
                std::vector<TPdfRect> rects;
                rects.reserve(boxes.size());
                for (const annotations::PageBox& b : boxes)
                    rects.push_back({b.left, b.top, b.right, b.bottom});
                return pages->BoxedText(page, rects);
            });
    };
    // The weak pointer expires once this object, and with it alive_, is gone. A completion that
    // arrives after that returns without using this.
    std::weak_ptr<int> alive = alive_;
    // Everything the file is built from is taken when the export starts: the book id, the path,
    // the choice and the annotation and copy JSON. Only the book's details and settings are looked
    // up again at completion.
    spec.onCompleted = [this, alive, tab, idBaca = s->IdBaca, path, choice,
                        annotations = s->AnnotationObject, copies = s->TextCopyObject,
                        texts](Task&) {
        if (alive.expired())
            return;
        // The handle is cleared before the file is written, so a later export can start even if
        // this one fails.
        notesExport_.reset();
        NotesExportTerminated(tab, idBaca, path, choice, annotations, copies, *texts);
    };
    // The kept handle blocks a second export until completion or release() clears it.
    notesExport_ = tasks_.start(std::move(spec));
}

void NotesExport::NotesExportTerminated(int tab, const std::string& idBaca, const std::string& path,
                                        const bookinfo::NotesChoice& choice,
                                        const Json& annotations, const Json& copies,
                                        const std::map<std::size_t, std::string>& texts) {
    const reader::TDetailBook* book = shelf_.bookOfTab(tab);
    // The settings are not const because recordExport adds to their TextCopyObject.
    reader::TReaderSettings* s = shelf_.settingsOfTab(tab);
    // The book went back meanwhile: nothing is written, so nothing is recorded.
    if (!book || !s || s->IdBaca != idBaca)
        return;
    try {
        const std::vector<bookinfo::NotesEntry> entries =
            bookinfo::collectEntries(annotations, copies, book->halaman_romawi, texts, choice);
        const std::string citation =
            choice.withCitation ? bookinfo::citationOf(*book, choice.style) : std::string();
        const std::string text = choice.format == bookinfo::NotesFormat::Markdown
                                     ? bookinfo::notesMarkdown(*book, citation, entries)
                                     : bookinfo::notesHtml(*book, citation, entries);
        // The file is replaced whole, and binary mode writes the text without newline translation.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // The stream is closed before it is checked, so a failure while flushing also shows in its
        // state.
        out.close();
        if (!out)
            throw std::runtime_error("berkas tidak dapat ditulis: " + path);
        // The journal hears of the change only when recordExport reports at least one entry
        // recorded.
        if (bookinfo::recordExport(s->TextCopyObject, entries) > 0)
            links_.changed();
    } catch (const std::exception& e) {
        // Any failure in building, writing or recording shows one error, and the file is not
        // opened.
        dialogs_.error(std::string("Ekspor catatan gagal : ") + e.what());
        return;
    }
    const QString file = QString::fromStdString(path);
    // The caller's opener is used when given. Otherwise the desktop opens the file with its
    // default application.
    if (links_.openFile)
        links_.openFile(file);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace sumberlaras
