#include <QLabel>

#include "tests/reader/face/FaceFixture.h"

namespace sumberlaras::testing {
namespace {

using namespace std::chrono_literals;

class ReaderOutbox : public FaceFixture {
protected:
    // A book with one mark and one copied passage, returned.
    void returnMarkedBook(const std::string& id) {
        const int tab = open(id, toolsBookPdf());
        reader::TReaderSettings& s = face->readerState.at(face->tab(tab).name);
        s.AnnotationObject["data"].push_back({{"page", 0}, {"type", "RECTANGLE"}});
        s.TextCopyObject["data"].push_back({{"page", ""}, {"text", "Sampul"}});
        service.calls.clear();
        dialogs.answerNext(DialogAnswer::Yes);
        click("btnReturn");
        tasks.finishAll();
    }
    // What reached the service, by kind of request.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const std::string& c : service.calls)
            out.push_back(c.substr(0, c.find(' ')));
        return out;
    }
    void later(std::chrono::milliseconds by) {
        clock.advance(by);
        static_cast<ManualTicker&>(face->returnDesk().outboxTicker()).fire();
        tasks.finishAll();
    }
    QLabel* label(const char* name) const { return control<QLabel>(name); }
};

// The service granted a loan, but no tab could take the book: the loan goes
// back at once, on page 0 and with no documents, so the copy is not held at
// the service. A loan the service hands out again for a book open in a tab
// stays with that tab.
TEST_F(ReaderOutbox, ALoanForABookThatCouldNotBeOpenedGoesBackAtOnce) {
    const struct {
        const char* id;
        const char* why;
        std::vector<std::string> sent;
    } cases[] = {
        {"44", "Tidak ada tab yang kosong", {"return baca-44 44 0"}},
        {"41", "Buku ini sudah dibuka di tab lain", {}},
    };
    for (const char* id : {"41", "42", "43"})
        open(id, toolsBookPdf());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        service.calls.clear();
        dialogs.clear();
        service.permissionAnswer = {{"code", "200"},
                                    {"id_baca", std::string("baca-") + c.id},
                                    {"page_index", 7},
                                    {"file_anotasi", "0"}};
        face->openBook(std::make_shared<std::string>(toolsBookPdf().toStdString()),
                       std::make_shared<Json>(detailOf(c.id)));
        tasks.finishAll();
        std::vector<std::string> returns;
        for (const std::string& call : service.calls)
            if (!call.starts_with("permission") && !call.starts_with("download"))
                returns.push_back(call);
        EXPECT_EQ(returns, c.sent);
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{std::string("Error Exception #1098 : ") + c.why});
        EXPECT_TRUE(face->returnDesk().outbox().empty());
        EXPECT_EQ(readCount, 3);
    }
}

// The program closes: the service goes right after the reader lets go, so the
// outbox's tick must not reach it any more (it did, and read a freed session).
TEST_F(ReaderOutbox, AfterTheReleaseNoTickReachesTheService) {
    service.answersFromService = false;
    service.returnAnswer = {{"code", "500"}, {"msg", "Could not connect"}};
    returnMarkedBook("42");
    ASSERT_EQ(sent(), (std::vector<std::string>{"return"}));
    face->releaseAll();
    EXPECT_FALSE(face->returnDesk().outboxTicker().active());
    later(1h);
    EXPECT_EQ(sent(), (std::vector<std::string>{"return"}));
}

TEST_F(ReaderOutbox, AReturnWithoutNetworkIsSentLaterInOrder) {
    service.answersFromService = false; // what a dropped connection gives
    service.returnAnswer = {{"code", "500"}, {"msg", "Could not connect"}};
    returnMarkedBook("42");
    EXPECT_EQ(sent(), (std::vector<std::string>{"return"}));
    EXPECT_EQ(label("lblPending")->text(), QStringLiteral("1 menunggu jaringan"));
    EXPECT_EQ(label("lblPending")->toolTip(), QStringLiteral("<qt>Ekonomi Desa 42</qt>"));
    EXPECT_FALSE(face->tab(0).holdsBook()); // the reader is done with it

    later(4s); // not yet
    EXPECT_EQ(sent().size(), 1u);
    service.answersFromService = true;
    service.returnAnswer = {{"code", "200"}};
    later(1s);
    EXPECT_EQ(sent(), (std::vector<std::string>{"return", "return", "annotation", "copy"}));
    EXPECT_NE(service.calls[2].find("RECTANGLE"), std::string::npos);
    EXPECT_NE(service.calls[3].find("Sampul"), std::string::npos);
    EXPECT_TRUE(face->returnDesk().outbox().empty());
    EXPECT_FALSE(label("lblPending")->isVisible());
}

// The service refuses the annotation document: it is tried again, and the
// copied passages go at once whatever it answered.
TEST_F(ReaderOutbox, AFailedDocumentIsTriedAgainAndTheNextOneStillGoesOnce) {
    service.saveAnnotationAnswer = {{"code", "500"}, {"msg", "Server sibuk"}};
    returnMarkedBook("42");
    EXPECT_EQ(sent(), (std::vector<std::string>{"return", "annotation", "copy"}));
    later(5s);
    EXPECT_EQ(sent(), (std::vector<std::string>{"return", "annotation", "copy", "annotation"}));
    service.saveAnnotationAnswer = {{"code", "200"}};
    later(30s);
    EXPECT_EQ(sent(), (std::vector<std::string>{"return", "annotation", "copy", "annotation",
                                                "annotation"}));
    later(10min);
    EXPECT_EQ(sent().size(), 5u);
}

TEST_F(ReaderOutbox, ARefusedReturnIsToldOnceAndItsDocumentsStillGo) {
    service.returnAnswer = {{"code", "400"}, {"msg", "Pinjaman sudah berakhir"}};
    returnMarkedBook("42");
    EXPECT_EQ(sent(), (std::vector<std::string>{"return", "annotation", "copy"}));
    EXPECT_EQ(label("lblNotice")->text(),
              QStringLiteral("Pengembalian buku ditolak layanan: Pinjaman sudah berakhir"));
    EXPECT_TRUE(dialogs.texts().empty() ||
                dialogs.texts().back() != "Pengembalian buku ditolak layanan: ");
    later(10min);
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(ReaderOutbox, AuthFailedWaitsForTheSameMembersNextSignIn) {
    service.returnAnswer = {{"code", "500"}, {"msg", "Auth Failed"}};
    returnMarkedBook("42");
    service.returnAnswer = {{"code", "200"}};
    later(10min);
    EXPECT_EQ(sent(), (std::vector<std::string>{"return"}));
    service.member = "m2";
    face->signedIn("m2");
    tasks.finishAll();
    EXPECT_EQ(sent().size(), 1u);
    service.member = "m1";
    face->signedIn("m1");
    tasks.finishAll();
    EXPECT_EQ(sent(), (std::vector<std::string>{"return", "return", "annotation", "copy"}));
}

TEST_F(ReaderOutbox, AnIdleReturnSendsTheReadersWorkAfterItsReport) {
    const int tab = open("42", toolsBookPdf());
    reader::TReaderSettings& s = face->readerState.at(face->tab(tab).name);
    s.AnnotationObject["data"].push_back({{"page", 0}, {"type", "RECTANGLE"}});
    service.calls.clear();
    auto& idle = static_cast<ManualTicker&>(*face->tab(tab).TimerIdle);
    auto& checking = static_cast<ManualTicker&>(*face->tab(tab).TimerChecking);
    for (int i = 0; i < 1801; ++i)
        idle.fire();
    for (int i = 0; i < 301; ++i)
        checking.fire();
    tasks.finishAll();
    EXPECT_FALSE(face->tab(tab).holdsBook());
    EXPECT_EQ(sent(), (std::vector<std::string>{"status", "annotation", "copy"}));
    EXPECT_EQ(service.calls[0], "status baca-42 0");
}

} // namespace
} // namespace sumberlaras::testing
