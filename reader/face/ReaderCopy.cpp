// Keys on a page view: any of them is reading, as the mouse over the page
// is; Ctrl+C copies a passage and the book's data to the clipboard, and the
// copy is recorded for the service.
#include <stdexcept>

#include <QClipboard>
#include <QGuiApplication>

#include "bookinfo/CopyText.h"
#include "reader/face/ReaderFace.h"
#include "reader/face/ReturnDesk.h"
#include "reader/session/ReadingTime.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

void ReaderFace::PDFViewKeyUp(TPdfControl* sender, int& key, unsigned shift) {
    if (reader::TReaderSettings* s = shelf_.settingsOfView(sender))
        reader::readingOnPage(*s);
    if (key != Qt::Key_C || !(shift & ssCtrl) || !sender)
        return;
    try {
        const ReaderTab* tab = shelf_.tabOfView(sender);
        const int index = tab ? tab->index : -1;
        const reader::TDetailBook* book = shelf_.bookOfTab(index);
        reader::TReaderSettings* s = shelf_.settingsOfTab(index);
        if (!book || !s)
            return;
        // The selected characters, lines joined as they are. Read by range, not by
        // rectangle: a rectangle rounded to pixels also takes in its neighbour's
        // letter, and one glyph per rectangle is common.
        QString passage;
        if (TPdfPage* page = sender->CurrentPage()) {
            const std::u16string text = page->ReadText(sender->SelStart(), sender->SelLength());
            passage = QString::fromStdU16String(text);
            passage.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        }
        const std::string label =
            bookinfo::copyPageLabel(sender->PageIndex(), book->halaman_romawi);
        const std::string text = passage.toStdString();
        QGuiApplication::clipboard()->setText(
            QString::fromStdString(bookinfo::clipboardText(*book, label, text)));
        bookinfo::recordCopy(s->TextCopyObject, label, text);
        desk_->journalChanged();
    } catch (const std::exception& e) {
        d_.dialogs.error(std::string("Error Exception #2350 : ") + e.what());
    }
}

} // namespace sumberlaras
