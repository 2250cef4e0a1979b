/*
 * Tests that a reader's open books and waiting returns are kept in an on-disk journal, and that a
 * face made after a simulated crash reads them back. The ReaderJournal fixture reads the journal
 * as it stands after a flush, fires the batch ticker by hand, and simulates a crash by saving the
 * journal folder before the face is torn down and putting it back before a new face is made. The
 * tests cover returns sent only at the owning member's sign-in, outbox entries that survive a
 * restart, two-second write batching, the absence of book bytes, unreadable and unwritable
 * journals, and escaping of titles in the pending tooltip.
 */
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QLabel>

#include "reader/session/Journal.h"
#include "tests/reader/face/FaceFixture.h"
#include "tests/support/MouseGestures.h"

namespace sumberlaras::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ReaderJournal : public FaceFixture {
protected:
    reader::JournalFile file() const { return reader::JournalFile(journalFolder()); }
    // The journal as it stands on disk now.
    reader::JournalContents onDisk() {
        // Flushed first so changes still held in the current batch are on disk; without it the
        // checks would read an older file.
        face->returnDesk().flushJournal();
        const std::optional<std::string> text = file().load();
        // A missing journal file reads as empty contents, so size checks give 0 rather than
        // failing.
        return text ? reader::readJournal(*text) : reader::JournalContents{};
    }
    // The cast holds only because the fixture's tickers are ManualTickers; firing it stands in for
    // the batch interval passing.
    ManualTicker& batch() { return static_cast<ManualTicker&>(face->returnDesk().journalTicker()); }

    // A rectangle drawn with the tool, as a reader draws it.
    void drawRectangle(TPdfControl* v) {
        // The tool is picked first so that the drag below draws a rectangle mark.
        click("btnAnnotRect");
        const TRect r = v->GetPageRect();
        // Drags from a quarter to half of the page rectangle; for a page at (0,0) sized 400x600
        // that is (100,150) to (200,300).
        MouseGestures(v).drag({r.Left + r.Width() / 4, r.Top + r.Height() / 4},
                              {r.Left + r.Width() / 2, r.Top + r.Height() / 2});
    }

    // The program stops where it stands: the journal is what was last
    // written, and nothing the face would do at its end reaches it.
    void crashAndStartAgain() {
        face->returnDesk().flushJournal();
        // The copy is taken before tasks finish and the face is reset, because that teardown may
        // still write the journal; restoring the copy throws away whatever the teardown wrote.
        const fs::path saved = fs::path(journalRoot.path()) / "at-the-crash";
        fs::copy(journalFolder(), saved, fs::copy_options::recursive);
        tasks.finishAll();
        face.reset();
        fs::remove_all(journalFolder());
        fs::rename(saved, journalFolder());
        // Cleared so that the checks after the restart see only what the new face sends and shows.
        service.calls.clear();
        dialogs.clear();
        makeFace();
    }
    // Keeps each call's first word, e.g. "return baca-42 42 6" becomes "return", so tests can
    // check the order of request kinds.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const std::string& c : service.calls)
            out.push_back(c.substr(0, c.find(' ')));
        return out;
    }
};

TEST_F(ReaderJournal, ABookOpenAtACrashGoesBackOnItsPageWithItsMarksAtItsMembersSignIn) {
    const int tab = open("42", toolsBookPdf());
    view(tab)->setPageIndex(6);
    drawRectangle(view(tab));
    // Fires the batch so the page change and the mark reach the journal before the crash.
    batch().fire(); // two seconds on
    ASSERT_EQ(onDisk().books.size(), 1u);
    crashAndStartAgain();

    // The restarted face finds the book left open and queues its return without sending it.
    ASSERT_EQ(face->returnDesk().booksLeftOpen().size(), 1u);
    EXPECT_EQ(face->returnDesk().returnsWaiting(), 1u);
    // Another member's sign-in leaves it alone.
    service.member = "m2";
    face->signedIn("m2");
    tasks.finishAll();
    EXPECT_TRUE(service.calls.empty());
    EXPECT_TRUE(dialogs.texts().empty());

    service.member = "m1";
    face->signedIn("m1");
    tasks.finishAll();
    ASSERT_EQ(sent(), (std::vector<std::string>{"return", "annotation", "copy"}));
    // The return carries the loan id, the content id and page 6, the page saved before the crash.
    EXPECT_EQ(service.calls[0], "return baca-42 42 6");
    EXPECT_NE(service.calls[1].find("\"RECTANGLE\""), std::string::npos) << service.calls[1];
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_NE(dialogs.texts()[0].find("\n- Ekonomi Desa 42"), std::string::npos);
    // Told while the returns are still under way, and without holding up the
    // catalogue's first requests behind a modal box.
    EXPECT_NE(dialogs.texts()[0].find("sedang dikembalikan"), std::string::npos);
    EXPECT_FALSE(dialogs.shown()[0].modal);
    EXPECT_TRUE(face->returnDesk().booksLeftOpen().empty());
    // Once everything is sent, the next batched write leaves no journal file at all.
    batch().fire();
    face->returnDesk().flushJournal();
    EXPECT_FALSE(file().load()) << "nothing left to keep";

    // A second sign-in by the same member sends nothing more and shows no second dialog.
    face->signedIn("m1"); // told once
    tasks.finishAll();
    EXPECT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(service.calls.size(), 3u);
}

TEST_F(ReaderJournal, ReturnsThatWaitedSurviveARestartAndGoOnlyWithTheirMembersSession) {
    // Returns get failure answers not made by the service, so all three entries stay in the
    // outbox.
    service.answersFromService = false;
    service.returnAnswer = {{"code", "500"}, {"msg", "Could not connect"}};
    const int tab = open("42", toolsBookPdf());
    // A copied passage is added so that the copy request has content to check later.
    face->readerState.at(face->tab(tab).name)
        .TextCopyObject["data"]
        .push_back({{"page", "1"}, {"text", "Sampul"}});
    dialogs.answerNext(DialogAnswer::Yes);
    click("btnReturn");
    tasks.finishAll();
    batch().fire();
    EXPECT_EQ(onDisk().outbox.entries().size(), 3u);
    // The returned book leaves the journal's book list even though its entries still wait.
    EXPECT_TRUE(onDisk().books.empty());
    crashAndStartAgain();

    service.answersFromService = true;
    service.returnAnswer = {{"code", "200"}};
    // Firing the outbox ticker after the restart sends nothing, because entries read back from the
    // journal wait for a sign-in.
    static_cast<ManualTicker&>(face->returnDesk().outboxTicker()).fire();
    tasks.finishAll();
    EXPECT_TRUE(service.calls.empty()) << "read back, entries wait for a sign-in";
    service.member = "m2";
    face->signedIn("m2");
    tasks.finishAll();
    EXPECT_TRUE(service.calls.empty());
    service.member = "m1";
    face->signedIn("m1");
    tasks.finishAll();
    EXPECT_EQ(sent(), (std::vector<std::string>{"return", "annotation", "copy"}));
    EXPECT_NE(service.calls[2].find("Sampul"), std::string::npos);
    EXPECT_TRUE(face->returnDesk().outbox().empty());
    EXPECT_TRUE(dialogs.texts().empty()) << "nothing was open: no books to announce";
}

TEST_F(ReaderJournal, TheFirstChangeIsWrittenAtOnceAndLaterOnesTogetherEveryTwoSeconds) {
    const int tab = open("42", toolsBookPdf());
    // Opening writes at once, with page 0.
    EXPECT_EQ(onDisk().books.at(0).pageIndex, 0);
    EXPECT_TRUE(batch().active());
    EXPECT_EQ(batch().interval(), 2s);
    view(tab)->setPageIndex(3);
    view(tab)->setPageIndex(4);
    EXPECT_EQ(onDisk().books.at(0).pageIndex, 0) << "within the batch";
    batch().fire();
    EXPECT_EQ(onDisk().books.at(0).pageIndex, 4);
    // A fire with no change in between stops the ticker, so the next change starts a new batch and
    // is written at once.
    batch().fire(); // a quiet spell ends the batch
    EXPECT_FALSE(batch().active());
    view(tab)->setPageIndex(5);
    EXPECT_EQ(onDisk().books.at(0).pageIndex, 5);
}

TEST_F(ReaderJournal, TheJournalHoldsNoByteOfTheBook) {
    const QByteArray pdf = toolsBookPdf();
    const int tab = open("42", pdf);
    drawRectangle(view(tab));
    face->returnDesk().flushJournal();
    const std::string journal = file().load().value();
    EXPECT_EQ(journal.find("%PDF"), std::string::npos);
    const std::string book = pdf.toStdString();
    // No run of 24 bytes of the book, from anywhere in it.
    for (std::size_t at = 0; at + 24 <= book.size(); at += 7)
        ASSERT_EQ(journal.find(book.substr(at, 24)), std::string::npos) << "book bytes at " << at;
}

TEST_F(ReaderJournal, AnUnreadableJournalIsSaidAndKeptAside) {
    face.reset();
    // A truncated journal is written while no face exists, so the next face finds it at start.
    std::ofstream(fs::path(journalFolder()) / "journal.json") << "{\"books\": [ {\"memb";
    makeFace();
    auto* notice = control<QLabel>("lblNotice");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(
        QStringLiteral("Catatan pemulihan tidak dapat dibaca dan disimpan terpisah: ")));
    int aside = 0;
    for (const auto& e : fs::directory_iterator(journalFolder()))
        aside += e.path().extension() == ".unreadable";
    EXPECT_EQ(aside, 1);
    open("42", toolsBookPdf());
    EXPECT_EQ(onDisk().books.size(), 1u) << "a new journal is started beside it";
}

TEST_F(ReaderJournal, AJournalThatCannotBeWrittenIsSaid) {
    face.reset();
    fs::remove_all(journalFolder());
    // A plain file sits where the journal folder should be, so no journal can be created there.
    std::ofstream(journalFolder()) << "a file where the folder should be";
    makeFace();
    open("42", toolsBookPdf());
    face->returnDesk().flushJournal();
    view(face->activeIndex())->setPageIndex(2);
    batch().fire(); // the failure is read back at the next write
    auto* notice = control<QLabel>("lblNotice");
    EXPECT_TRUE(
        notice->text().startsWith(QStringLiteral("Catatan pemulihan tidak dapat ditulis: ")))
        << notice->text().toStdString();
}

TEST_F(ReaderJournal, HostileTitlesAreShownAsText) {
    service.answersFromService = false;
    service.returnAnswer = {{"code", "500"}, {"msg", "Could not connect"}};
    service.permissionAnswer = {
        {"code", "200"}, {"id_baca", "b1"}, {"page_index", 0}, {"file_anotasi", "0"}};
    Json detail = detailOf("42");
    // The title carries markup; because the return fails, the title stays in the pending tooltip.
    detail["data"]["judul"] = "<img src='http://elsewhere.example/x.png'><b>Buku</b>";
    face->openBook(std::make_shared<std::string>(toolsBookPdf().toStdString()),
                   std::make_shared<Json>(detail));
    tasks.finishAll();
    dialogs.answerNext(DialogAnswer::Yes);
    click("btnReturn");
    tasks.finishAll();
    const QString tip = control<QLabel>("lblPending")->toolTip();
    // The tooltip is wrapped in <qt> and its angle brackets are escaped, so Qt shows the markup as
    // text.
    EXPECT_EQ(tip, QStringLiteral("<qt>&lt;img src='http://elsewhere.example/x.png'&gt;"
                                  "&lt;b&gt;Buku&lt;/b&gt;</qt>"));
}

} // namespace
} // namespace sumberlaras::testing
