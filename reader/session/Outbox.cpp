/*
 * Queues everything a book return must send: the return itself, its annotation document and its
 * copied passages. Each entry stays until the service accepts it, and the queue handles retries
 * and keeps the entries of one loan in order. add gives each entry a rising id, so entries_ stays
 * in arrival order. ready and nextDue walk that order and skip any entry that has an earlier,
 * unrefused entry of the same loan in front of it. answered applies a classified answer: it
 * removes the entry, reschedules it with backoff, or parks it until signedIn. toJson and fromJson
 * persist the entries without their schedule, and entries read back wait for a sign-in.
 */
#include "reader/session/Outbox.h"

#include <algorithm>
#include <set>

#include "service/Envelope.h"

namespace sumberlaras::reader {

using std::chrono::milliseconds;
using namespace std::chrono_literals;

namespace {

const char* kindName(OutboxKind k) {
    switch (k) {
    case OutboxKind::Return:
        return "return";
    case OutboxKind::Annotations:
        return "annotations";
    case OutboxKind::CopiedText:
        return "copiedText";
    }
    // Reached only for a value outside the three kinds; its empty name matches no kind when read
    // back.
    return "";
}

// Unknown names give nullopt, which makes fromJson drop the entry.
std::optional<OutboxKind> kindNamed(const std::string& name) {
    for (OutboxKind k : {OutboxKind::Return, OutboxKind::Annotations, OutboxKind::CopiedText})
        if (name == kindName(k))
            return k;
    return std::nullopt;
}

// Whether `e` may go before the rest of its loan; `heldBack` gathers the loans
// with an entry waiting in front, walking the entries in order.
bool firstOfItsLoan(const OutboxEntry& e, std::set<std::string>& heldBack) {
    // The loan key includes the member, so two members' loans with the same idBaca never hold each
    // other back.
    const std::string loan = e.member + '\n' + e.idBaca;
    const bool first = heldBack.count(loan) == 0;
    // A refused entry still counts as first if nothing is ahead of it, but it no longer blocks the
    // entries behind it.
    if (!e.refused)
        heldBack.insert(loan);
    return first;
}

} // namespace

OutboxAnswer classifyAnswer(const Json& answer, bool fromService) {
    // Failures made on this side, and any non-object, are retried rather than treated as the
    // service's decision.
    if (!fromService || !answer.is_object())
        return OutboxAnswer::Failed;
    const std::string code = answerCode(answer);
    if (code == "200")
        return OutboxAnswer::Accepted;
    // Only a "500" whose msg is exactly "Auth Failed" waits for sign-in; any other "500" counts as
    // a refusal.
    if (code == "500" && readText(answer, "msg") == "Auth Failed")
        return OutboxAnswer::AuthFailed;
    // An answer without a code says nothing the service decided.
    return code.empty() ? OutboxAnswer::Failed : OutboxAnswer::Refused;
}

milliseconds retryPause(int attempts) {
    // Example: after the third failed try, attempts is 3 and the pause is 2 min. Every count of 4
    // or more, and any negative count, gives 5 min.
    switch (attempts) {
    case 0:
        return 0ms;
    case 1:
        return 5s;
    case 2:
        return 30s;
    case 3:
        return 2min;
    default:
        return 5min;
    }
}

void Outbox::add(OutboxEntry entry, milliseconds now) {
    // Ids start at 1 and are never reused, so an answer for an entry that is already gone finds
    // nothing.
    entry.id = nextId_++;
    // A new entry is due at once.
    entry.due = now;
    entries_.push_back(std::move(entry));
}

void Outbox::addReturn(const std::string& member, const std::string& idBaca,
                       const std::string& idKonten, const std::string& title, int32_t pageIndex,
                       const std::optional<std::string>& annotations, const std::string& copiedText,
                       milliseconds now) {
    // The return is added before the documents, so it is first of its loan and the documents are
    // sent only after it leaves.
    addReturnWithoutDocuments(member, idBaca, idKonten, title, pageIndex, now);
    addDocuments(member, idBaca, idKonten, title, annotations, copiedText, now);
}

void Outbox::addReturnWithoutDocuments(const std::string& member, const std::string& idBaca,
                                       const std::string& idKonten, const std::string& title,
                                       int32_t pageIndex, milliseconds now) {
    // The id 0 is replaced in add; the payload of a return is the page index as decimal text.
    add({0, member, idBaca, idKonten, title, OutboxKind::Return, std::to_string(pageIndex)}, now);
}

void Outbox::addDocuments(const std::string& member, const std::string& idBaca,
                          const std::string& idKonten, const std::string& title,
                          const std::optional<std::string>& annotations,
                          const std::string& copiedText, milliseconds now) {
    // The annotation document is optional, but the copied-text entry is always added, even when
    // its text is empty.
    if (annotations)
        add({0, member, idBaca, idKonten, title, OutboxKind::Annotations, *annotations}, now);
    add({0, member, idBaca, idKonten, title, OutboxKind::CopiedText, copiedText}, now);
}

std::vector<OutboxEntry> Outbox::ready(const std::string& member, milliseconds now) const {
    std::vector<OutboxEntry> out;
    std::set<std::string> loansHeldBack;
    for (const OutboxEntry& e : entries_)
        if (firstOfItsLoan(e, loansHeldBack) && e.member == member && !e.waitsForSignIn &&
            e.due <= now)
            out.push_back(e);
    return out;
}

std::optional<milliseconds> Outbox::nextDue(const std::string& member) const {
    std::optional<milliseconds> next;
    std::set<std::string> loansHeldBack;
    for (const OutboxEntry& e : entries_)
        if (firstOfItsLoan(e, loansHeldBack) && e.member == member && !e.waitsForSignIn &&
            (!next || e.due < *next))
            next = e.due;
    return next;
}

std::optional<std::string> Outbox::answered(uint64_t id, OutboxAnswer answer,
                                            const std::string& msg, milliseconds now) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [id](const OutboxEntry& e) { return e.id == id; });
    // An unknown id, such as an answer that arrives after the entry was removed, changes nothing.
    if (it == entries_.end())
        return std::nullopt;
    switch (answer) {
    case OutboxAnswer::Accepted:
        // Removing the entry lets the next entry of its loan become first.
        entries_.erase(it);
        return std::nullopt;
    case OutboxAnswer::AuthFailed:
        // Attempts and due are left alone; the entry drops out of ready and nextDue until signedIn
        // clears the flag.
        it->waitsForSignIn = true;
        return std::nullopt;
    case OutboxAnswer::Refused:
        if (it->kind == OutboxKind::Return) {
            // Final: the documents still go, as after an idle return.
            entries_.erase(it);
            // A return the service already holds is treated as accepted and shows no notice.
            if (msg == kAlreadyReturned)
                return std::nullopt;
            return "Pengembalian buku ditolak layanan: " + msg;
        }
        // The refused flag is never cleared, not even by signedIn, so this document no longer
        // holds back its loan again.
        it->refused = true;
        // Example: the third refusal brings refusals to kRefusalsPerSignIn (3). attempts is reset,
        // so the first failure after the next sign-in waits only 5 s.
        if (++it->refusals >= kRefusalsPerSignIn) {
            // Kept, and not asked of the service again before the next sign-in.
            it->waitsForSignIn = true;
            it->attempts = 0;
            return std::string(it->kind == OutboxKind::Annotations ? "Anotasi" : "Kutipan") +
                   " \"" + it->title + "\" ditolak layanan: " + msg +
                   ". Dikirim lagi saat Anda masuk berikutnya.";
        }
        // Below the limit, a refusal is retried on the same backoff as a failure.
        [[fallthrough]];
    case OutboxAnswer::Failed:
        // Example: the first failure raises attempts from 0 to 1, making the entry due 5 s after
        // now.
        it->attempts += 1;
        it->due = now + retryPause(it->attempts);
        return std::nullopt;
    }
    return std::nullopt;
}

void Outbox::signedIn(const std::string& member, milliseconds now) {
    for (OutboxEntry& e : entries_) {
        if (e.member != member)
            continue;
        // This resets the refusal count but keeps attempts, so the backoff continues from where it
        // was.
        e.waitsForSignIn = false;
        e.refusals = 0;
        e.due = now;
    }
}

std::vector<std::string> Outbox::pendingTitles(const std::string& member) const {
    std::vector<std::string> titles;
    // Within one member, a loan is identified by idBaca alone, and titles come back in arrival
    // order.
    std::set<std::string> loans;
    for (const OutboxEntry& e : entries_)
        if (e.member == member && loans.insert(e.idBaca).second)
            titles.push_back(e.title);
    return titles;
}

Json Outbox::toJson() const {
    Json all = Json::array();
    // The id, attempts, due time and flags are not saved.
    for (const OutboxEntry& e : entries_)
        all.push_back({{"member", e.member},
                       {"id_baca", e.idBaca},
                       {"id_konten", e.idKonten},
                       {"title", e.title},
                       {"kind", kindName(e.kind)},
                       {"payload", e.payload}});
    return all;
}

Outbox Outbox::fromJson(const Json& saved) {
    Outbox box;
    // Anything other than an array reads as an empty outbox.
    if (!saved.is_array())
        return box;
    for (const Json& e : saved) {
        const std::optional<OutboxKind> kind = kindNamed(readText(e, "kind"));
        // Entries with an unknown kind, an empty member or an empty id_baca are dropped.
        if (!kind || readText(e, "member").empty() || readText(e, "id_baca").empty())
            continue;
        OutboxEntry entry{0,
                          readText(e, "member"),
                          readText(e, "id_baca"),
                          readText(e, "id_konten"),
                          readText(e, "title"),
                          *kind,
                          readText(e, "payload")};
        // Read-back entries get new ids from 1 in their saved order. The due time of 0 is
        // irrelevant here, because signedIn sets the due time anew.
        entry.waitsForSignIn = true;
        box.add(std::move(entry), 0ms);
    }
    return box;
}

std::string pendingText(std::size_t returns) {
    return returns == 0 ? std::string() : std::to_string(returns) + " menunggu jaringan";
}

} // namespace sumberlaras::reader
