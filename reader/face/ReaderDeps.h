#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "base/Clock.h"
#include "base/Dialogs.h"
#include "base/Tasks.h"
#include "base/Ticker.h"
#include "reader/session/Book.h"
#include "reader/session/LoanService.h"
#include "reader/speech/SpeechEngine.h"

namespace sumberlaras {

class TPdfTextReader;

// Reads a page's whole text from the engine for the in-book search; throws
// when the page cannot be read.
using PageTextRead = std::function<std::u16string(const TPdfTextReader& pages, int page)>;

// The navigation globals the reader shares with the catalogue's dispatcher.
struct ReaderGlobals {
    int32_t& readCount;
    int32_t& PageToJump;
    std::string& KalimatPencarian;
    bool& ReadFromSearch;
    bool& ReadFromChart;
    bool& RequestCancelled;
    bool& isOpeningBook;
    bool& isSearchRunning; // the catalogue's search and the in-book scan, one at a time
};

// What the reader asks of the rest of the main window.
struct ReaderLinks {
    std::function<void()> showDetailAgain;              // "detail.html" in Chromium3
    std::function<void()> showLoginAfterAuthFailure;    // the login page, in front
    std::function<void(int chromium)> showBehindReader; // a catalogue view, for later
    std::function<void()> bringReaderToFront;
    // The book information window, for the book of a tab; and that tab's book gone.
    std::function<void(int tab, const reader::TDetailBook& book)> showBookInfo;
    std::function<void(int tab)> bookClosed;
    // Opens a written file with the desktop's application; null: the desktop services.
    std::function<void(const QString& path)> openFile;
};

struct ReaderDeps {
    reader::LoanService& service;
    Dialogs& dialogs;
    TaskRunner& tasks;
    ReaderGlobals globals;
    ReaderLinks links;
    // The tabs' one-second timers and the outbox's; a QTimer unless a test
    // drives them.
    std::function<std::unique_ptr<Ticker>()> makeTicker;
    // Where the outbox takes its time from; the steady clock unless set.
    const Clock* clock = nullptr;
    // The folder of the journal that keeps open books and the outbox through
    // a crash; empty: nothing is journaled.
    std::string journalFolder;
    // How the in-book search reads a page from the engine; PDFium's text
    // reader unless set (tests count the reads).
    PageTextRead readPageText;
    // The settings file of the reader's choices for every book (the page
    // theme); empty: they last for this run only.
    std::string preferencesFile;
    // The speech that reads aloud; speech-dispatcher unless set (tests script it).
    speech::MakeSpeechEngine makeSpeech;
};

} // namespace sumberlaras
