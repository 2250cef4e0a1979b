/*
 * Tests the in-book word search on the reader face, against the twelve-page tools book that SetUp
 * opens in its own tab. Each search sets the shown page, types the word and clicks a search
 * button; the scan's outcome is queued and only arrives when the tasks are finished. The tests
 * check several outcomes: the page shown afterwards, whether the word is marked, the not-found
 * message, and the isSearchRunning flag shared with the catalogue. They also check which pages the
 * worker read from the engine rather than from the tab's page text memory, and that this memory is
 * emptied when the book is returned.
 */
#include <QTest>

#include "reader/face/InBookSearch.h"
#include "tests/reader/face/FaceFixture.h"

namespace sumberlaras::testing {
namespace {

class ReaderSearch : public FaceFixture {
protected:
    void SetUp() override { tab = open("42", toolsBookPdf()); }

    // Types the word, starts a scan from `page` and delivers its outcome.
    void search(const QString& word, int page, const char* button = "btnSearchNext") {
        // The page is set before the click because a scan starts beside the shown page and never
        // scans that page itself.
        view(tab)->setPageIndex(page);
        searchBox()->setText(word);
        click(button);
        // Without finishing the queued tasks, the page and marks would still be the ones from
        // before the click.
        tasks.finishAll();
    }
    std::vector<std::string> shownTexts() const { return dialogs.texts(); }

    // Holds -1 until SetUp stores the index that open returned.
    int tab = -1;
};

TEST_F(ReaderSearch, FindsTheNextPageAndMarksWholeWords) {
    struct Case {
        const char* name;
        QString word;
        int from;
        const char* button;
        int page;    // shown afterwards
        bool marked; // the word is marked on it
    };
    // "ekonomi" is on page 3 ("Pengantar ekonomi desa") and page 9 ("Ekonomi rakyat"), so from
    // page 3 either way the scan lands on 9. "baca" appears only inside "membaca" on page 5: that
    // page is shown, but nothing is marked there.
    const Case cases[] = {
        {"other case further on", QStringLiteral("ekonomi"), 3, "btnSearchNext", 9, true},
        {"backwards", QStringLiteral("EKONOMI"), 11, "btnSearchPrevious", 9, true},
        {"only inside a longer word", QStringLiteral("baca"), 0, "btnSearchNext", 5, false},
        {"non-ASCII, lower case", QStringLiteral("çelik"), 0, "btnSearchNext", 7, true},
        {"non-ASCII, upper case", QStringLiteral("ÇELIK"), 0, "btnSearchNext", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search(c.word, c.from, c.button);
        EXPECT_EQ(view(tab)->PageIndex(), c.page);
        EXPECT_EQ(!view(tab)->HighlightRects().empty(), c.marked);
        EXPECT_TRUE(shownTexts().empty());
        EXPECT_FALSE(isSearchRunning);
    }
}

TEST_F(ReaderSearch, TheShownPageIsNeverScanned) {
    // Page 9 holds the only later occurrence; from there on nothing follows.
    search(QStringLiteral("ekonomi"), 9);
    EXPECT_EQ(view(tab)->PageIndex(), 9);
    const auto shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, DialogKind::Information);
    EXPECT_EQ(shown[0].text, "Tidak Ditemukan");
    EXPECT_EQ(shown[0].buttons, DialogButtons::Yes);
    dialogs.clear();
    search(QStringLiteral("ekonomi"), 3, "btnSearchPrevious");
    EXPECT_EQ(view(tab)->PageIndex(), 3);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Tidak Ditemukan"});
}

TEST_F(ReaderSearch, NoPageBeyondTheEndsShowsNothing) {
    // From the last page forward, or the first page backward, no page is left to scan, so no
    // not-found box appears and the flag is left down.
    search(QStringLiteral("ekonomi"), 11);
    EXPECT_EQ(view(tab)->PageIndex(), 11);
    search(QStringLiteral("ekonomi"), 0, "btnSearchPrevious");
    EXPECT_EQ(view(tab)->PageIndex(), 0);
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_FALSE(isSearchRunning);
}

TEST_F(ReaderSearch, EnterSearchesOnAndAnEmptyBoxDoesNothing) {
    view(tab)->setPageIndex(3);
    searchBox()->clear();
    click("btnSearchNext");
    click("btnSearchPrevious");
    QTest::keyClick(searchBox(), Qt::Key_Return);
    // The empty box makes both buttons and Enter start nothing.
    EXPECT_EQ(tasks.started(), 1); // the opening's permission request only
    searchBox()->setText(QStringLiteral("ekonomi"));
    QTest::keyClick(searchBox(), Qt::Key_Return);
    tasks.finishAll();
    EXPECT_EQ(view(tab)->PageIndex(), 9);
    // The word is kept in the tab's settings record, found by the tab name, which is "TabSheet1"
    // for the first tab.
    EXPECT_EQ(face->readerState.at("TabSheet1").CurrentSearchKeyWord, "ekonomi");
}

TEST_F(ReaderSearch, EmptyingTheBoxClearsTheMarks) {
    search(QStringLiteral("ekonomi"), 3);
    ASSERT_FALSE(view(tab)->HighlightRects().empty());
    searchBox()->clear();
    EXPECT_TRUE(view(tab)->HighlightRects().empty());
}

TEST_F(ReaderSearch, OneScanAtATimeSharedWithTheCatalogue) {
    view(tab)->setPageIndex(3);
    searchBox()->setText(QStringLiteral("ekonomi"));
    click("btnSearchNext");
    // Raised as the scan starts, before its worker reported anything.
    EXPECT_TRUE(isSearchRunning);
    click("btnSearchNext");
    click("btnSearchPrevious");
    // These are the opening's permission request and the first scan; the clicks made while it ran
    // started no task.
    EXPECT_EQ(tasks.started(), 2);
    tasks.finishAll();
    EXPECT_FALSE(isSearchRunning);
    EXPECT_EQ(view(tab)->PageIndex(), 9);

    // A catalogue search under way refuses the scan.
    isSearchRunning = true;
    view(tab)->setPageIndex(0);
    click("btnSearchNext");
    // The count is unchanged: the catalogue's raised flag alone blocks the scan.
    EXPECT_EQ(tasks.started(), 2);
    EXPECT_EQ(view(tab)->PageIndex(), 0);
}

TEST_F(ReaderSearch, TheResultGoesToTheBookTheScanStartedOn) {
    const int second = open("43", toolsBookPdf());
    ASSERT_NE(second, tab);
    searchBox()->setText(QStringLiteral("ekonomi"));
    view(second)->setPageIndex(3);
    click("btnSearchNext");
    // The tab is switched while the second tab's scan is still queued.
    face->PageControl1()->setCurrentIndex(tab);
    // The search box shows the first tab's own (empty) search text.
    EXPECT_EQ(searchBox()->text(), QString());
    tasks.finishAll();
    EXPECT_EQ(view(second)->PageIndex(), 9);
    EXPECT_FALSE(view(second)->HighlightRects().empty());
    EXPECT_EQ(view(tab)->PageIndex(), 0);
    EXPECT_TRUE(view(tab)->HighlightRects().empty());
    // Delivering the result to the second tab does not bring that tab back to the front.
    EXPECT_EQ(face->activeIndex(), tab);
    face->PageControl1()->setCurrentIndex(second);
    EXPECT_EQ(searchBox()->text(), QStringLiteral("ekonomi"));
}

TEST_F(ReaderSearch, ReturningTheBookDropsItsScan) {
    searchBox()->setText(QStringLiteral("tidak ada"));
    click("btnSearchNext");
    ASSERT_TRUE(isSearchRunning);
    // The Yes answers the return confirmation that the next click asks.
    dialogs.answerNext(DialogAnswer::Yes);
    click("btnReturn");
    // The flag is dropped by the return itself, before the queued scan is delivered, so the next
    // book can search at once.
    EXPECT_FALSE(isSearchRunning);
    tasks.finishAll();
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Selesai dan kembalikan Buku Ini?"});
    EXPECT_FALSE(face->tab(tab).holdsBook());
    // The next book searches at once.
    const int next = open("44", toolsBookPdf());
    searchBox()->setText(QStringLiteral("ekonomi"));
    view(next)->setPageIndex(3);
    click("btnSearchNext");
    tasks.finishAll();
    EXPECT_EQ(view(next)->PageIndex(), 9);
}

TEST_F(ReaderSearch, LaterSearchesReadOnlyPagesNotYetRead) {
    struct Step {
        const char* name;
        QString word;
        int from;
        const char* button;
        int page;                     // shown afterwards
        std::vector<int> engineReads; // pages read from the engine, in order
    };
    // Step two, "penutup" forward from 0, reads pages 1 to 3, takes 4 to 9 from memory and reads
    // 10. "BAJA" backward from 11 finds page 7 among pages already read. "perpustakaan" reads only
    // 11 and leaves page 0 shown. "sampul" backward from 1 reads 0.
    const Step steps[] = {
        {"first search", QStringLiteral("ekonomi"), 3, "btnSearchNext", 9, {4, 5, 6, 7, 8, 9}},
        {"another word further on",
         QStringLiteral("penutup"),
         0,
         "btnSearchNext",
         10,
         {1, 2, 3, 10}},
        {"backwards over pages read", QStringLiteral("BAJA"), 11, "btnSearchPrevious", 7, {}},
        {"a word on no page", QStringLiteral("perpustakaan"), 0, "btnSearchNext", 0, {11}},
        {"a page no scan reached", QStringLiteral("sampul"), 1, "btnSearchPrevious", 0, {0}},
        {"the whole book from memory", QStringLiteral("akhir"), 0, "btnSearchNext", 11, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        search(s.word, s.from, s.button);
        EXPECT_EQ(view(tab)->PageIndex(), s.page);
        EXPECT_EQ(takeEngineReads(), s.engineReads);
        dialogs.clear();
    }
    // By the end, each of the twelve pages has been read once and is held.
    EXPECT_EQ(face->inBookSearch().textsOf(tab)->pagesHeld(), 12);
}

TEST_F(ReaderSearch, TheBookTextsAreFreedAtTheReturn) {
    search(QStringLiteral("perpustakaan"), 0);
    dialogs.clear();
    std::shared_ptr<const reader::PageTextMemory> texts = face->inBookSearch().textsOf(tab);
    ASSERT_TRUE(texts);
    // The scan from page 0 read pages 1 to 11, which is eleven pages; the shown page 0 is left
    // out.
    EXPECT_EQ(texts->pagesHeld(), 11);
    dialogs.answerNext(DialogAnswer::Yes);
    click("btnReturn");
    tasks.finishAll();
    // The test's own shared pointer sees the memory emptied, so the return clears the texts rather
    // than only dropping the face's reference to them.
    EXPECT_EQ(texts->pagesHeld(), 0);
    EXPECT_EQ(texts->charsHeld(), 0u);
    EXPECT_EQ(face->inBookSearch().textsOf(tab), nullptr);

    // Another book in the same tab is read from its own pages.
    takeEngineReads();
    const int next = open("44", toolsBookPdf());
    // The freed tab is reused, so the next book gets the same index.
    ASSERT_EQ(next, tab);
    search(QStringLiteral("ekonomi"), 3);
    EXPECT_EQ(view(next)->PageIndex(), 9);
    // Pages 4 to 9 are read again: nothing is kept from the book that was returned.
    EXPECT_EQ(takeEngineReads(), (std::vector<int>{4, 5, 6, 7, 8, 9}));
}

TEST_F(ReaderSearch, AReturnDuringAScanFreesWhatItRead) {
    searchBox()->setText(QStringLiteral("perpustakaan"));
    click("btnSearchNext");
    // The memory exists as soon as the scan starts, before any task is delivered.
    std::shared_ptr<const reader::PageTextMemory> texts = face->inBookSearch().textsOf(tab);
    ASSERT_TRUE(texts);
    dialogs.answerNext(DialogAnswer::Yes);
    click("btnReturn");
    // Whatever the worker had read, and reads after, is not kept.
    EXPECT_EQ(texts->pagesHeld(), 0);
    tasks.finishAll();
    // Delivering the worker's queued outcome after the return adds nothing back.
    EXPECT_EQ(texts->pagesHeld(), 0);
    EXPECT_EQ(texts->charsHeld(), 0u);
}

} // namespace
} // namespace sumberlaras::testing
