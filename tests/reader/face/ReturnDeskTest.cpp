// The return desk alone: a shelf whose records the test writes, a recording
// service, and the clock, the tickers and the tasks in the test's hand.
#include <QLabel>

#include "base/Clock.h"
#include "base/Ticker.h"
#include "reader/face/ReaderShelf.h"
#include "reader/face/ReturnDesk.h"
#include "reader/session/Documents.h"
#include "tests/reader/session/FakeLoanService.h"
#include "tests/support/ManualTaskRunner.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

namespace sumberlaras::testing {
namespace {

class ReturnDeskAlone : public ::testing::Test {
protected:
    ReturnDeskAlone() {
        // As the toolbar makes them: hidden until there is something to say.
        pending.hide();
        notice.hide();
        makeDesk();
    }
    ~ReturnDeskAlone() override {
        tasks.finishAll();
        desk.reset();
    }
    // A desk as the program makes one at its start, over the journal the
    // previous one left.
    void makeDesk() {
        desk = std::make_unique<ReturnDesk>(
            ReturnDeskDeps{service, dialogs, tasks, [] { return std::make_unique<ManualTicker>(); },
                           clock, journalRoot.path() + "/pending"},
            shelf, pending, notice);
    }
    static reader::TDetailBook book(const std::string& id) {
        reader::TDetailBook b;
        b.id = id;
        b.id_baca = "baca-" + id;
        b.judul = "Buku " + id;
        return b;
    }
    static reader::TReaderSettings loanOf(const std::string& member, const std::string& id) {
        reader::TReaderSettings s;
        s.Member = member;
        s.AnnotationObject = {{"id_konten", id}, {"data", Json::array()}};
        s.TextCopyObject = reader::emptyDocument(id);
        return s;
    }
    // What reached the service: each request's kind and, for a return, its loan and page.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const std::string& c : service.calls)
            out.push_back(c.starts_with("return ") ? c : c.substr(0, c.find(' ')));
        return out;
    }

    TempFolder folder;
    TempFolder journalRoot;
    reader::testing::FakeLoanService service{folder.path()};
    ScriptedDialogs dialogs;
    ManualTaskRunner tasks;
    ManualClock clock;
    ReaderShelf shelf;
    QWidget toolbar; // never shown: the labels' visibility is only their own flag
    QLabel pending{&toolbar};
    QLabel notice{&toolbar};
    std::unique_ptr<ReturnDesk> desk;
};

// Another member's session sends nothing of it; the label names what waits
// for the one signed in, and goes once it is through.
TEST_F(ReturnDeskAlone, AReturnGoesWithItsOwnMembersSessionOnly) {
    service.member = "m2";
    desk->addReturn(book("7"), loanOf("m1", "7"), 4);
    desk->pumpOutbox();
    tasks.finishAll();
    EXPECT_TRUE(service.calls.empty());
    EXPECT_TRUE(pending.isHidden()) << "m1's return is not m2's to wait for";
    EXPECT_EQ(desk->returnsWaiting(), 1u);

    service.member = "m1";
    desk->signedIn("m1");
    EXPECT_FALSE(pending.isHidden());
    EXPECT_EQ(pending.text().toStdString(), reader::pendingText(1));
    tasks.finishAll();
    EXPECT_EQ(sent(), (std::vector<std::string>{"return baca-7 7 4", "annotation", "copy"}));
    EXPECT_TRUE(pending.isHidden());
    EXPECT_EQ(desk->returnsWaiting(), 0u);
}

// A loan granted for a book no tab could take goes back on page 0, unless a
// tab holds that loan (the service hands an open loan out again).
TEST_F(ReturnDeskAlone, AnUnopenedLoanGoesBackUnlessATabHoldsIt) {
    shelf.readerState["TabSheet1"].IdBaca = "baca-1";
    desk->returnUnopenedLoan("baca-1", "1", "Buku 1");
    desk->returnUnopenedLoan("", "3", "Buku 3");
    desk->returnUnopenedLoan("baca-2", "2", "Buku 2");
    tasks.finishAll();
    EXPECT_EQ(sent(), std::vector<std::string>{"return baca-2 2 0"});
}

// What waits outlives the desk: the next one reads it from the journal and
// sends it at its member's sign-in.
TEST_F(ReturnDeskAlone, WhatWaitsOutlivesTheDeskThroughItsJournal) {
    service.member = "m2";
    desk->addReturn(book("9"), loanOf("m1", "9"), 2);
    desk->journalChanged();
    desk->release();
    makeDesk();
    EXPECT_EQ(desk->returnsWaiting(), 1u);
    EXPECT_TRUE(notice.isHidden()) << "[" << notice.text().toStdString() << "]";

    service.member = "m1";
    desk->signedIn("m1");
    tasks.finishAll();
    EXPECT_EQ(sent(), (std::vector<std::string>{"return baca-9 9 2", "annotation", "copy"}));
}

} // namespace
} // namespace sumberlaras::testing
