#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Dialogs.h"
#include "base/Tasks.h"
#include "base/Ticker.h"
#include "reader/session/Journal.h"
#include "reader/session/JournalFile.h"
#include "reader/session/LoanService.h"
#include "reader/session/LoanWork.h"
#include "reader/session/Outbox.h"

class QLabel;

namespace sumberlaras {

class ReaderShelf;

struct ReturnDeskDeps {
    reader::LoanService& service;
    Dialogs& dialogs;
    TaskRunner& tasks;
    std::function<std::unique_ptr<Ticker>()> makeTicker;
    const Clock& clock;
    // The folder of the journal; empty: nothing is journaled.
    std::string journalFolder;
};

// The return desk: returns and their documents wait in the outbox until the
// service accepts them, sent in order with the session of the member whose
// loan it was; the journal keeps the open books and the outbox through a
// crash. The two labels of the toolbar say what waits and what was refused.
class ReturnDesk {
public:
    ReturnDesk(ReturnDeskDeps deps, ReaderShelf& shelf, QLabel& pending, QLabel& notice);
    ~ReturnDesk();
    ReturnDesk(const ReturnDesk&) = delete;
    ReturnDesk& operator=(const ReturnDesk&) = delete;

    // A member signed in: what waits for them is sent, and the books they had
    // open when the program last stopped go back.
    void signedIn(const std::string& member);
    // The book of `s` goes back on `pageIndex` with its documents; sent at
    // the next pumpOutbox, once its tab is closed.
    void addReturn(const reader::TDetailBook& book, const reader::TReaderSettings& s,
                   int pageIndex);
    // The documents of a book the service took back by itself.
    void addDocuments(const reader::TDetailBook& book, const reader::TReaderSettings& s);
    // A loan granted for a book that could not be opened goes back at once,
    // on page 0 and without documents, unless a tab holds it.
    void returnUnopenedLoan(const std::string& idBaca, const std::string& idKonten,
                            const std::string& title);
    void pumpOutbox();

    // What is open or waits changed: the journal is written (batched).
    void journalChanged();
    // Returns once what was handed to the journal is on disk.
    void flushJournal();
    void showNotice(const std::string& text);

    const reader::Outbox& outbox() const { return outbox_; }
    Ticker& outboxTicker() { return *outboxTicker_; }
    Ticker& journalTicker() { return *journalTicker_; }
    const std::vector<reader::JournaledBook>& booksLeftOpen() const { return leftOpen_; }
    // How many returns, of any member, are still to be sent.
    std::size_t returnsWaiting() const;
    // The window closes: the journal is written, the timers stop.
    void release();

private:
    void OutboxEntryTerminated(uint64_t id, const std::optional<reader::EntrySent>& sent);
    void showPending();
    void openJournal();
    void writeJournal();
    void returnBooksLeftOpen(const std::string& member);

    ReturnDeskDeps d_;
    ReaderShelf& shelf_;
    QLabel& lblPending;
    QLabel& lblNotice;
    reader::Outbox outbox_;
    std::set<uint64_t> inFlight_;
    std::unique_ptr<Ticker> outboxTicker_;
    std::unique_ptr<reader::JournalWriter> journal_;
    std::unique_ptr<Ticker> journalTicker_;
    bool journalDirty_ = false;
    std::vector<reader::JournaledBook> leftOpen_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace sumberlaras
