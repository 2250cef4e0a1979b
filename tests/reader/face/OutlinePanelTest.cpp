// The outline panel over books of the stand-in: entries with their labels,
// the current section as pages turn, the member's open entries kept, going to
// an entry's page by click and by Enter, and books without one.
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "bookinfo/PageName.h"
#include "reader/engine/PdfDocument.h"
#include "reader/face/OutlinePanel.h"
#include "standin/Catalogue.h"
#include "standin/Media.h"

namespace sumberlaras {
namespace {

BookOutlineState outlineOfBook(int id, int* halamanRomawi = nullptr) {
    for (const standin::Book& b : standin::demoCatalogue().books) {
        if (b.id != id)
            continue;
        if (halamanRomawi)
            *halamanRomawi = b.halamanRomawi;
        const std::string pdf = standin::bookDocument(b);
        TPdfDocument doc;
        doc.LoadFromMemory(std::vector<uint8_t>(pdf.begin(), pdf.end()));
        return {doc.Outline(), {}};
    }
    return {};
}

class OutlinePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel.resize(320, 500);
        panel.show();
        panel.OnGoToPage = [this](int page) { wentTo.push_back(page); };
        panel.OnNotice = [this](const QString& why) { notices << why; };
    }
    QString text(int item, int column = 0) {
        return panel.model().data(panel.model().indexOf(item, column)).toString();
    }
    int itemTitled(const QString& title) {
        const auto& items = panel.model().outline()->items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (QString::fromStdU16String(items[i].title) == title)
                return static_cast<int>(i);
        return -1;
    }
    QTreeView* tree() { return panel.tree(); }

    OutlinePanel panel;
    std::vector<int> wentTo;
    QStringList notices;
};

// Entries carry the label the reader shows for their page: Roman in the
// front matter; a screen reader hears both in the entry's name.
TEST_F(OutlinePanelTest, EntriesShowTheirPagesLabels) {
    int romawi = 0;
    BookOutlineState book = outlineOfBook(standin::kFrontMatterOutlineBookId, &romawi);
    ASSERT_GT(romawi, 2);
    panel.showBook(
        &book, [romawi](int page) { return bookinfo::shownPageLabel(page, romawi); }, 0);
    const struct {
        const char* title;
        const char* label;
    } cases[] = {{"Kata Pengantar", "I"}, {"Daftar Isi", "II"}, {"Bab 1", "7"}};
    for (const auto& c : cases) {
        const int item = itemTitled(QString::fromUtf8(c.title));
        ASSERT_GE(item, 0) << c.title;
        EXPECT_EQ(text(item, 1), QString::fromUtf8(c.label)) << c.title;
        EXPECT_EQ(
            panel.model().data(panel.model().indexOf(item), Qt::AccessibleTextRole).toString(),
            QString::fromUtf8(c.title) + ", halaman " + QString::fromUtf8(c.label));
    }
    EXPECT_FALSE(panel.noOutlineLine()->isVisible());
    EXPECT_EQ(tree()->accessibleName(), "Daftar Isi");
}

// As pages turn the current section is marked: the entry at or before the
// page, or the closed entry above it; the member's open entries stay theirs.
TEST_F(OutlinePanelTest, TheCurrentSectionFollowsThePageAndOpenEntriesAreKept) {
    BookOutlineState book = outlineOfBook(standin::kLongBookId);
    panel.showBook(&book, nullptr, 0);
    const int partOne = itemTitled("Bagian Satu"), partTwo = itemTitled("Bagian Dua");
    const int chapter1 = itemTitled("Bab 1"), section12 = itemTitled("Subbab 1.2");
    const int chapter2 = itemTitled("Bab 2"), chapter16 = itemTitled("Bab 16");
    EXPECT_TRUE(tree()->isExpanded(panel.model().indexOf(partOne))) << "open in the PDF";
    EXPECT_FALSE(tree()->isExpanded(panel.model().indexOf(partTwo))) << "closed in the PDF";

    const struct {
        int page;
        int marked;
    } pages[] = {{0, -1},       {1, chapter1}, {3, section12},
                 {4, chapter2}, {5, chapter2}, {47, partTwo}};
    for (const auto& p : pages) {
        panel.markPage(p.page);
        EXPECT_EQ(panel.marked(), p.marked) << "page " << p.page;
        if (p.marked >= 0) {
            EXPECT_EQ(tree()->currentIndex(), panel.model().indexOf(p.marked));
            EXPECT_TRUE(panel.model()
                            .data(panel.model().indexOf(p.marked), Qt::FontRole)
                            .value<QFont>()
                            .bold());
        }
    }
    // The member opens the second part: its chapter is marked from then on,
    // and what they opened is kept across another book shown meanwhile.
    tree()->expand(panel.model().indexOf(partTwo));
    panel.markPage(47);
    EXPECT_EQ(panel.marked(), chapter16);
    tree()->collapse(panel.model().indexOf(partOne));
    BookOutlineState other = outlineOfBook(standin::kDictionaryBookId);
    panel.showBook(&other, nullptr, 1);
    EXPECT_EQ(panel.model().outline()->items().size(), 1000u);
    panel.showBook(&book, nullptr, 47);
    EXPECT_TRUE(tree()->isExpanded(panel.model().indexOf(partTwo)));
    EXPECT_FALSE(tree()->isExpanded(panel.model().indexOf(partOne)));
    EXPECT_EQ(panel.marked(), chapter16);
}

// A click or Enter on an entry goes to its page; an entry going nowhere says so.
TEST_F(OutlinePanelTest, AClickOrEnterGoesToTheEntrysPage) {
    BookOutlineState book = outlineOfBook(standin::kLongBookId);
    panel.showBook(&book, nullptr, 0);
    const QModelIndex chapter1 = panel.model().indexOf(itemTitled("Bab 1"));
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      tree()->visualRect(chapter1).center());
    ASSERT_EQ(wentTo, (std::vector<int>{1}));
    tree()->setFocus();
    tree()->setCurrentIndex(panel.model().indexOf(itemTitled("Subbab 1.1")));
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(wentTo.back(), 2);

    BookOutlineState broken{BookOutline({{u"Hilang", -1, 0, -1}}), {}};
    panel.showBook(&broken, nullptr, 0);
    EXPECT_EQ(text(0, 1), QString::fromUtf8("\u2014"));
    tree()->setCurrentIndex(panel.model().indexOf(0));
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(wentTo.size(), 2u);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], "Entri \"Hilang\" tidak menunjuk ke halaman buku ini.");
}

TEST_F(OutlinePanelTest, ABookWithoutOneSaysSo) {
    BookOutlineState none = outlineOfBook(102);
    panel.showBook(&none, nullptr, 0);
    EXPECT_TRUE(panel.noOutlineLine()->isVisible());
    EXPECT_EQ(panel.noOutlineLine()->text(), "Buku ini tidak memiliki daftar isi");
    EXPECT_FALSE(tree()->isVisible());
    panel.markPage(3);
    EXPECT_EQ(panel.marked(), -1);
}

} // namespace
} // namespace sumberlaras
