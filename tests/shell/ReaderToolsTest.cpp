// The reading tools in the whole program against the stand-in: the search's
// flag is the catalogue's, the information window shows the open book, and a
// copied passage reaches the service at the return.
#include <chrono>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <QTreeView>

#include "bookinfo/qt/TFormInfoBuku.h"
#include "reader/face/OutlinePanel.h"
#include "tests/shell/ReaderFixture.h"

using namespace sumberlaras;
using namespace sumberlaras::testing;

namespace {

using ReaderTools = ReaderFixture;

TEST_F(ReaderTools, SearchHoldsTheCatalogueSearchAndFindsTheNextChapter) {
    signedIn();
    ASSERT_TRUE(openFromDetail(kLongBook));
    TPdfControl* v = view(0);
    v->setPageIndex(5);
    control<QLineEdit>("edSearch")->setText(QStringLiteral("bab"));
    control<QToolButton>("btnSearchNext")->click();
    EXPECT_TRUE(catalogue().isSearchRunning); // the catalogue now refuses to search
    ASSERT_TRUE(spinUntil([&] { return !catalogue().isSearchRunning; }));
    EXPECT_GT(v->PageIndex(), 5);
    EXPECT_FALSE(v->HighlightRects().empty());
    for (const std::string& text : dialogs.texts())
        EXPECT_FALSE(text.starts_with("Error Exception #1338")) << text;
}

TEST_F(ReaderTools, InfoShowsTheBookAndACopyReachesTheServiceAtTheReturn) {
    signedIn();
    ASSERT_TRUE(openFromDetail(kLongBook));
    const reader::TDetailBook book = reader().readDict.at(kLongBook);
    control<QToolButton>("btnInfo")->click();
    EXPECT_TRUE(main->infoBuku().isVisible());
    EXPECT_EQ(main->infoBuku().valuePanel(0)->text(), QString::fromStdString("  " + book.judul));

    TPdfControl* v = view(0);
    v->setPageIndex(20);
    v->SelectAll();
    QTest::keyRelease(v, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QString::fromStdString("Judul : " + book.judul));
    const QString passage = lines[5].mid(8);
    EXPECT_FALSE(passage.isEmpty());

    standin.clearLog();
    returnActiveBook();
    EXPECT_FALSE(main->infoBuku().isVisible());
    ASSERT_TRUE(waitForCalls("/api/wl/copyText", 1));
    const Json sent = Json::parse(calls("/api/wl/copyText")[0]["body"].get<std::string>());
    ASSERT_EQ(sent["data"].size(), 1u);
    EXPECT_EQ(sent["data"][0]["page"], std::to_string(20 - book.halaman_romawi));
    EXPECT_EQ(sent["data"][0]["text"], passage.toStdString());
}

} // namespace

namespace {

TEST_F(ReaderTools, CtrlFFindsTheSearchBoxOfTheFaceInFront) {
    signedIn();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // The home page is written again when its next sections arrive: a press
    // that went to the page before is pressed again on the new one.
    auto lastPress = std::chrono::steady_clock::now() - std::chrono::seconds(10);
    EXPECT_TRUE(spinUntil([&] {
        if (js(bridge::Chromium1, "document.activeElement && document.activeElement.id")
                .toString() == QStringLiteral("keyword"))
            return true;
        if (std::chrono::steady_clock::now() - lastPress > std::chrono::seconds(2)) {
            web(bridge::Chromium1)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
            lastPress = std::chrono::steady_clock::now();
        }
        return false;
    }));

    ASSERT_TRUE(openFromDetail(kLongBook));
    ASSERT_TRUE(readerInFront());
    view(0)->setFocus();
    QTest::keyClick(view(0), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(control<QLineEdit>("edSearch")->hasFocus());
}

// The long book's outline in the program: a click on an entry turns the page,
// and the panel marks the section as the pages turn.
TEST_F(ReaderTools, TheOutlineGoesToAnEntryAndFollowsThePages) {
    signedIn();
    ASSERT_TRUE(openFromDetail(kLongBook));
    control<QToolButton>("btnOutline")->click();
    OutlinePanel& panel = reader().outlinePanel();
    ASSERT_TRUE(panel.isVisible());
    const auto& items = panel.model().outline()->items();
    auto entry = [&](const char16_t* title) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].title == title)
                return static_cast<int>(i);
        return -1;
    };
    QApplication::processEvents();
    QTreeView* tree = panel.tree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(panel.model().indexOf(entry(u"Bab 2"))).center());
    EXPECT_EQ(view(0)->PageIndex(), 4);
    EXPECT_EQ(panel.marked(), entry(u"Bab 2"));
    control<QToolButton>("btnNext")->click();
    EXPECT_EQ(panel.marked(), entry(u"Bab 2")) << "closed, it stands for its sections";
    tree->expand(panel.model().indexOf(entry(u"Bab 2")));
    control<QToolButton>("btnNext")->click();
    EXPECT_EQ(view(0)->PageIndex(), 6);
    EXPECT_EQ(panel.marked(), entry(u"Subbab 2.2"));
}

} // namespace
