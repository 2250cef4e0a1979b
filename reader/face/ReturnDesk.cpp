// The outbox of the reader: returns and their documents, sent in their order,
// with the session of the member whose loan it was, and tried again until the
// service accepts them.
#include "reader/face/ReturnDesk.h"

#include <QLabel>
#include <QStringList>

#include "reader/face/ReaderShelf.h"

namespace sumberlaras {

ReturnDesk::ReturnDesk(ReturnDeskDeps deps, ReaderShelf& shelf, QLabel& pending, QLabel& notice)
    : d_(std::move(deps)), shelf_(shelf), lblPending(pending), lblNotice(notice) {
    outboxTicker_ = d_.makeTicker();
    journalTicker_ = d_.makeTicker();
    openJournal();
    std::weak_ptr<int> alive = alive_;
    outboxTicker_->start(std::chrono::seconds(1), [this, alive] {
        if (!alive.expired())
            pumpOutbox();
    });
}

ReturnDesk::~ReturnDesk() {
    release();
}

void ReturnDesk::signedIn(const std::string& member) {
    outbox_.signedIn(member, d_.clock.now());
    returnBooksLeftOpen(member);
    pumpOutbox();
}

void ReturnDesk::addReturn(const reader::TDetailBook& book, const reader::TReaderSettings& s,
                           int pageIndex) {
    // The outbox keeps copies of all it sends: it outlives the records.
    const reader::ReturnDocuments docs = reader::returnDocuments(s);
    outbox_.addReturn(s.Member, book.id_baca, book.id, book.judul, pageIndex, docs.annotations,
                      docs.copiedText, d_.clock.now());
}

void ReturnDesk::addDocuments(const reader::TDetailBook& book, const reader::TReaderSettings& s) {
    const reader::ReturnDocuments docs = reader::returnDocuments(s);
    outbox_.addDocuments(s.Member, book.id_baca, book.id, book.judul, docs.annotations,
                         docs.copiedText, d_.clock.now());
}

void ReturnDesk::returnUnopenedLoan(const std::string& idBaca, const std::string& idKonten,
                                    const std::string& title) {
    // The service hands an open loan out again: the book open in another tab
    // keeps it.
    if (idBaca.empty() || shelf_.holdsLoan(idBaca))
        return;
    outbox_.addReturnWithoutDocuments(d_.service.memberId(), idBaca, idKonten, title, 0,
                                      d_.clock.now());
    journalChanged();
    pumpOutbox();
}

void ReturnDesk::pumpOutbox() {
    const std::string member = d_.service.memberId();
    if (member.empty())
        return;
    for (const reader::OutboxEntry& entry : outbox_.ready(member, d_.clock.now())) {
        if (!inFlight_.insert(entry.id).second)
            continue;
        TaskSpec spec;
        spec.label = "outbox";
        spec.params.set("id_baca", entry.idBaca);
        reader::LoanService& service = d_.service;
        // The worker holds its own copy of the entry and the answer it got.
        auto sent = std::make_shared<std::optional<reader::EntrySent>>();
        spec.worker = [&service, entry, sent](Task&) {
            *sent = reader::SendOutboxEntry(service, entry);
        };
        std::weak_ptr<int> alive = alive_;
        const uint64_t id = entry.id;
        spec.onCompleted = [this, alive, id, sent](Task&) {
            if (!alive.expired())
                OutboxEntryTerminated(id, *sent);
        };
        d_.tasks.start(std::move(spec));
    }
    showPending();
}

void ReturnDesk::OutboxEntryTerminated(uint64_t id, const std::optional<reader::EntrySent>& sent) {
    inFlight_.erase(id);
    // Not sent: another member signed in meanwhile; it waits for its own.
    if (sent) {
        if (const std::optional<std::string> notice =
                outbox_.answered(id, sent->answer, sent->msg, d_.clock.now()))
            showNotice(*notice);
        journalChanged();
    }
    pumpOutbox();
}

void ReturnDesk::showPending() {
    const std::vector<std::string> titles = outbox_.pendingTitles(d_.service.memberId());
    const QString text = QString::fromStdString(reader::pendingText(titles.size()));
    lblPending.setText(text);
    lblPending.setAccessibleName(text);
    // Tooltips take markup: the titles are the service's text, escaped.
    QStringList list;
    for (const std::string& t : titles)
        list << QString::fromStdString(t).toHtmlEscaped();
    lblPending.setToolTip(titles.empty()
                              ? QString()
                              : QStringLiteral("<qt>") + list.join(QStringLiteral("<br>")) +
                                    QStringLiteral("</qt>"));
    lblPending.setVisible(!titles.empty());
}

void ReturnDesk::showNotice(const std::string& text) {
    lblNotice.setText(QString::fromStdString(text));
    lblNotice.setAccessibleName(lblNotice.text());
    lblNotice.show();
}

std::size_t ReturnDesk::returnsWaiting() const {
    std::set<std::string> loans;
    for (const reader::OutboxEntry& e : outbox_.entries())
        loans.insert(e.member + '\n' + e.idBaca);
    for (const reader::JournaledBook& b : leftOpen_)
        loans.insert(b.member + '\n' + b.idBaca);
    return loans.size();
}

} // namespace sumberlaras
