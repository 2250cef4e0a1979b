/*
 * Unit tests for Outbox and its free helpers, with no service, task or ticker involved: time is
 * passed to every call as milliseconds. They check how classifyAnswer sorts answers, that each
 * loan's entries leave in order (return, annotations, copied text) with one entry per loan at a
 * time, the retry pauses, how AuthFailed and refused answers wait or end, the round trip through
 * toJson/fromJson, and the pending indicator text. Each loan's queue advances only through
 * answered, so every test alternates ready and answered calls.
 */
#include "reader/session/Outbox.h"

#include <gtest/gtest.h>

namespace sumberlaras::reader {
namespace {

using namespace std::chrono_literals;

// Reduces entries to their kinds, so tests compare only which entries are ready and in what order.
std::vector<OutboxKind> kinds(const std::vector<OutboxEntry>& entries) {
    std::vector<OutboxKind> out;
    for (const OutboxEntry& e : entries)
        out.push_back(e.kind);
    return out;
}

// A code of 200, whether given as a string or a number, is accepted only when the answer came from
// the service. "Auth Failed" is its own case, any other service code is a refusal, and a missing
// code or a non-object answer is a failure.
TEST(Outbox, AnswersAreSortedByWhatTheyAllow) {
    const struct {
        const char* answer;
        bool fromService;
        OutboxAnswer expected;
    } cases[] = {
        {R"({"code":"200","msg":"ok"})", true, OutboxAnswer::Accepted},
        {R"({"code":200})", true, OutboxAnswer::Accepted},
        {R"({"code":"500","msg":"Auth Failed"})", true, OutboxAnswer::AuthFailed},
        {R"({"code":"400","msg":"id_baca tidak valid"})", true, OutboxAnswer::Refused},
        {R"({"code":"500","msg":"Pinjaman tidak ditemukan"})", true, OutboxAnswer::Refused},
        {R"({"msg":"no code"})", true, OutboxAnswer::Failed},
        {R"({"code":"500","msg":"Could not connect"})", false, OutboxAnswer::Failed},
        {R"({"code":"200"})", false, OutboxAnswer::Failed},
        {R"([1,2])", true, OutboxAnswer::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(classifyAnswer(Json::parse(c.answer), c.fromService), c.expected);
    }
}

TEST(Outbox, ALoansEntriesLeaveInOrderAndOnlyOnA200) {
    Outbox box;
    box.addReturn("m1", "b1", "7", "Buku Tujuh", 12, std::string("{anotasi}"), "{salinan}", 0ms);
    // This loan has no annotations, so it holds only a return and a copy entry.
    box.addReturn("m1", "b2", "8", "Buku Delapan", 3, std::nullopt, "{salinan 8}", 0ms);
    // One entry of each loan at a time, the return first.
    std::vector<OutboxEntry> now = box.ready("m1", 0ms);
    ASSERT_EQ(kinds(now), (std::vector<OutboxKind>{OutboxKind::Return, OutboxKind::Return}));
    // A return's payload is the page index as text.
    EXPECT_EQ(now[0].payload, "12");
    EXPECT_EQ(box.pendingTitles("m1"), (std::vector<std::string>{"Buku Tujuh", "Buku Delapan"}));

    box.answered(now[0].id, OutboxAnswer::Accepted, "", 0ms);
    // b1's return is accepted, so its annotations come next; b2's return failed at 0ms, so it
    // waits its first pause of 5s.
    box.answered(now[1].id, OutboxAnswer::Failed, "", 0ms);
    now = box.ready("m1", 0ms);
    ASSERT_EQ(kinds(now), (std::vector<OutboxKind>{OutboxKind::Annotations}));
    EXPECT_EQ(now[0].payload, "{anotasi}");
    // A failed entry waits its pause, and the entries of its loan behind it too.
    EXPECT_EQ(box.nextDue("m1"), 0ms);
    box.answered(now[0].id, OutboxAnswer::Failed, "", 0ms);
    // The second failure, at 5s, gives a 30s pause, so the annotations are due at 35s.
    box.answered(now[0].id, OutboxAnswer::Failed, "", 5s); // 30 s from here
    EXPECT_EQ(kinds(box.ready("m1", 5s)), (std::vector<OutboxKind>{OutboxKind::Return}));
    EXPECT_EQ(box.nextDue("m1"), 5s);
    now = box.ready("m1", 35s);
    // Both loans are due at 35s; b1 is listed first because it was added first.
    ASSERT_EQ(kinds(now), (std::vector<OutboxKind>{OutboxKind::Annotations, OutboxKind::Return}));
    box.answered(now[0].id, OutboxAnswer::Accepted, "", 35s);
    now = box.ready("m1", 35s);
    ASSERT_EQ(kinds(now), (std::vector<OutboxKind>{OutboxKind::CopiedText, OutboxKind::Return}));
    EXPECT_EQ(now[0].payload, "{salinan}");
}

TEST(Outbox, PausesGrowToFiveMinutes) {
    const std::chrono::milliseconds pauses[] = {5s, 30s, 2min, 5min, 5min, 5min};
    // retryPause takes the failure count starting at 1: 5s, 30s, 2min, and 5min from the fourth
    // on.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(retryPause(i + 1), pauses[i]) << i;
}

TEST(Outbox, AuthFailedWaitsForTheSameMembersSignIn) {
    Outbox box;
    box.addReturn("m1", "b1", "7", "Buku", 1, std::nullopt, "{}", 0ms);
    box.answered(box.ready("m1", 0ms)[0].id, OutboxAnswer::AuthFailed, "Auth Failed", 0ms);
    EXPECT_TRUE(box.ready("m1", 1h).empty());
    // No time is given because only a sign-in by the same member can release the entry.
    EXPECT_EQ(box.nextDue("m1"), std::nullopt);
    box.signedIn("m2", 1h);
    EXPECT_TRUE(box.ready("m1", 1h).empty());
    // ready never hands out another member's entries, even after that member signs in.
    EXPECT_TRUE(box.ready("m2", 1h).empty()); // never another member's
    box.signedIn("m1", 2h);
    EXPECT_EQ(box.ready("m1", 2h).size(), 1u);
}

TEST(Outbox, ARefusedReturnIsFinalButItsDocumentsStillGo) {
    Outbox box;
    box.addReturn("m1", "b1", "7", "Buku", 1, std::string("{a}"), "{c}", 0ms);
    const std::optional<std::string> notice = box.answered(
        box.ready("m1", 0ms)[0].id, OutboxAnswer::Refused, "Pinjaman sudah berakhir", 0ms);
    // The notice joins a fixed prefix to the service's message, and the return entry leaves the
    // outbox.
    EXPECT_EQ(notice, "Pengembalian buku ditolak layanan: Pinjaman sudah berakhir");
    const std::vector<OutboxEntry> now = box.ready("m1", 0ms);
    ASSERT_EQ(kinds(now), (std::vector<OutboxKind>{OutboxKind::Annotations}));
    // A refused document is kept and tried again: an entry leaves only on a 200.
    // The copied passages behind it go at once all the same.
    EXPECT_EQ(box.answered(now[0].id, OutboxAnswer::Refused, "400", 0ms), std::nullopt);
    EXPECT_EQ(box.entries().size(), 2u);
    ASSERT_EQ(kinds(box.ready("m1", 0ms)), (std::vector<OutboxKind>{OutboxKind::CopiedText}));
    box.answered(box.ready("m1", 0ms)[0].id, OutboxAnswer::Accepted, "", 0ms);
    // The refused annotations wait the first 5s pause, like a failure.
    EXPECT_EQ(box.nextDue("m1"), 5s);
    EXPECT_EQ(kinds(box.ready("m1", 5s)), (std::vector<OutboxKind>{OutboxKind::Annotations}));
}

TEST(Outbox, AReturnTheServiceTookAlreadyIsThroughAndItsDocumentsGo) {
    Outbox box;
    box.addReturn("m1", "b1", "7", "Buku", 1, std::string("{a}"), "{c}", 0ms);
    // The first answer was lost; the second try hears that the book is back.
    EXPECT_EQ(box.answered(box.ready("m1", 0ms)[0].id, OutboxAnswer::Refused,
                           "Buku ini sudah dikembalikan", 0ms),
              std::nullopt);
    EXPECT_EQ(kinds(box.ready("m1", 0ms)), (std::vector<OutboxKind>{OutboxKind::Annotations}));
}

TEST(Outbox, ADocumentRefusedThreeTimesRestsUntilTheNextSignInAndIsToldOnce) {
    Outbox box;
    box.addDocuments("m1", "b1", "7", "Buku <b>", std::string("{a}"), "{c}", 0ms);
    const uint64_t annotations = box.ready("m1", 0ms)[0].id;
    std::vector<std::optional<std::string>> notices;
    // At 0ms, 5s (after a 5s pause) and 35s (after 30s), the third refusal produces a notice that
    // quotes the title unescaped, and the entry then rests.
    for (auto at : {0ms, 5000ms, 35000ms}) {
        const std::vector<OutboxEntry> now = box.ready("m1", at);
        ASSERT_FALSE(now.empty()) << at.count();
        ASSERT_EQ(now[0].id, annotations);
        notices.push_back(box.answered(annotations, OutboxAnswer::Refused, "Format salah", at));
        // The copied passages behind it go all the same.
        for (const OutboxEntry& e : box.ready("m1", at))
            if (e.kind == OutboxKind::CopiedText)
                box.answered(e.id, OutboxAnswer::Accepted, "", at);
    }
    EXPECT_EQ(notices, (std::vector<std::optional<std::string>>{
                           std::nullopt, std::nullopt,
                           "Anotasi \"Buku <b>\" ditolak layanan: Format salah. Dikirim lagi saat "
                           "Anda masuk berikutnya."}));
    // Kept, for the journal too, but not sent again within this sign-in.
    EXPECT_TRUE(box.ready("m1", 24h).empty());
    EXPECT_EQ(box.nextDue("m1"), std::nullopt);
    EXPECT_EQ(box.entries().size(), 1u);
    // Resting entries are still saved and read back.
    EXPECT_EQ(Outbox::fromJson(box.toJson()).entries().size(), 1u);

    box.signedIn("m1", 25h);
    ASSERT_EQ(box.ready("m1", 25h).size(), 1u);
    // After a new sign-in the refusal count starts again, so this first refusal gives no notice.
    EXPECT_EQ(box.answered(annotations, OutboxAnswer::Refused, "Format salah", 25h), std::nullopt)
        << "a new sign-in gets its own tries";
    box.answered(annotations, OutboxAnswer::Accepted, "", 25h);
    EXPECT_TRUE(box.empty());
}

TEST(Outbox, SavedEntriesComeBackInOrderWaitingForTheirMember) {
    Outbox box;
    box.addReturn("m1", "b1", "7", "Buku Ø", 4, std::string("{\n\t\"data\": []\n}"), "{}", 0ms);
    box.addDocuments("m2", "b9", "9", "Lain", std::nullopt, "{x}", 0ms);
    // Goes through dump and parse so the test covers the saved text, including the non-ASCII title
    // and a payload that holds newlines and tabs.
    Outbox back = Outbox::fromJson(Json::parse(box.toJson().dump()));
    ASSERT_EQ(back.entries().size(), 4u);
    EXPECT_TRUE(back.ready("m1", 1h).empty());
    back.signedIn("m1", 1h);
    const std::vector<OutboxEntry> now = back.ready("m1", 1h);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].kind, OutboxKind::Return);
    EXPECT_EQ(now[0].payload, "4");
    EXPECT_EQ(back.entries()[1].payload, "{\n\t\"data\": []\n}");
    // Entries keep their order: b1's return, annotations and copy, then m2's copy at index 3.
    EXPECT_EQ(back.entries()[3].member, "m2");
    // An unknown kind, a non-object and an empty member are each dropped, leaving an empty outbox.
    EXPECT_TRUE(Outbox::fromJson(Json::parse(R"([{"kind":"other"},7,{"member":""}])")).empty());
}

TEST(Outbox, TheIndicatorCountsReturns) {
    // No waiting returns give empty text; otherwise the count is followed by the waiting phrase.
    EXPECT_EQ(pendingText(0), "");
    EXPECT_EQ(pendingText(2), "2 menunggu jaringan");
}

} // namespace
} // namespace sumberlaras::reader
