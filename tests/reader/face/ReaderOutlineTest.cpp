// The outline beside the books: shown and hidden for every tab by F9 or its
// button and kept for the next run, the book in front's outline, a click on
// an entry turning the page and the mark following the pages.
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QTreeView>

#include "reader/face/OutlinePanel.h"
#include "reader/face/ReaderOutline.h"
#include "standin/Catalogue.h"
#include "standin/Media.h"
#include "standin/PdfWriter.h"
#include "tests/reader/face/FaceFixture.h"

namespace sumberlaras::testing {
namespace {

QByteArray standinBook(int id) {
    for (const standin::Book& b : standin::demoCatalogue().books)
        if (b.id == id) {
            const std::string pdf = standin::bookDocument(b);
            return QByteArray(pdf.data(), qsizetype(pdf.size()));
        }
    return {};
}

class ReaderOutlineTest : public FaceFixture {
protected:
    // A click where an entry is drawn, once the panel has its place.
    void clickEntry(const QModelIndex& index) {
        QApplication::processEvents();
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualRect(index).center());
    }
    OutlinePanel& panel() { return face->outlinePanel(); }
    QTreeView* tree() { return panel().tree(); }
    QString markedTitle() {
        const int item = panel().marked();
        return item < 0 ? QString()
                        : QString::fromStdU16String(
                              panel().model().outline()->items()[std::size_t(item)].title);
    }
    QModelIndex entry(const QString& title) {
        const auto& items = panel().model().outline()->items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (QString::fromStdU16String(items[i].title) == title)
                return panel().model().indexOf(int(i));
        return {};
    }
};

TEST_F(ReaderOutlineTest, F9ShowsTheBookInFrontsOutlineForEveryTabAndItIsKept) {
    EXPECT_FALSE(panel().isVisible()) << "no book open";
    const int longBook = open("121", standinBook(standin::kLongBookId), 0);
    const int dictionary = open("101", standinBook(standin::kDictionaryBookId), 0);
    EXPECT_FALSE(panel().isVisible()) << "hidden until asked for";
    // Keys reach shortcuts only in the active window.
    face->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(face.get()));
    activeView()->setFocus();
    QTest::keyClick(activeView(), Qt::Key_F9);
    ASSERT_TRUE(panel().isVisible());
    EXPECT_TRUE(control<QToolButton>("btnOutline")->isChecked());
    EXPECT_TRUE(control<QToolButton>("btnOutline")->toolTip().contains(QStringLiteral("F9")));
    EXPECT_EQ(panel().model().outline()->items().size(), 1000u);

    face->PageControl1()->setCurrentIndex(longBook);
    ASSERT_TRUE(panel().isVisible()) << "the choice holds for every tab";
    EXPECT_EQ(panel().model().outline()->items().front().title, u"Bagian Satu");

    // A click on an entry turns the page; the mark follows the pages.
    const QModelIndex chapter = entry(QStringLiteral("Bab 1"));
    clickEntry(chapter);
    EXPECT_EQ(view(longBook)->PageIndex(), 1);
    EXPECT_EQ(markedTitle(), "Bab 1");
    click("btnNext");
    EXPECT_EQ(markedTitle(), "Subbab 1.1");
    view(longBook)->setPageIndex(3);
    EXPECT_EQ(markedTitle(), "Subbab 1.2");

    // The member's closed entries stay closed across tabs.
    tree()->collapse(entry(QStringLiteral("Bagian Satu")));
    face->PageControl1()->setCurrentIndex(dictionary);
    face->PageControl1()->setCurrentIndex(longBook);
    EXPECT_FALSE(tree()->isExpanded(entry(QStringLiteral("Bagian Satu"))));
    EXPECT_EQ(markedTitle(), "Bagian Satu") << "the closed part stands for its section";

    // Kept for the next run.
    face.reset();
    makeFace();
    EXPECT_TRUE(face->outline().shown());
    click("btnOutline");
    EXPECT_FALSE(face->outline().shown());
}

TEST_F(ReaderOutlineTest, ABookWithoutOneOrWithABrokenEntrySaysSo) {
    standin::PdfDocument doc;
    for (const char* text : {"Satu", "Dua"}) {
        standin::PdfPage page;
        page.lines.push_back({50, 500, 12, false, text});
        doc.pages.push_back(page);
    }
    doc.outline = {{"Hilang", 9, false, false, {}}};
    const std::string broken = standin::writePdf(doc);
    click("btnOutline");
    open("7", toolsBookPdf());
    EXPECT_TRUE(panel().noOutlineLine()->isVisible());
    open("8", QByteArray(broken.data(), qsizetype(broken.size())));
    ASSERT_TRUE(tree()->isVisible());
    clickEntry(entry(QStringLiteral("Hilang")));
    EXPECT_EQ(activeView()->PageIndex(), 0);
    EXPECT_EQ(control<QLabel>("lblNotice")->text(),
              "Entri \"Hilang\" tidak menunjuk ke halaman buku ini.");

    // The last book back: nothing is shown beside the empty reader.
    dialogs.answerNext(DialogAnswer::Yes);
    click("btnReturn");
    tasks.finishAll();
    dialogs.answerNext(DialogAnswer::Yes);
    click("btnReturn");
    tasks.finishAll();
    EXPECT_FALSE(face->tab(0).holdsBook() || face->tab(1).holdsBook());
    EXPECT_FALSE(panel().isVisible());
}

} // namespace
} // namespace sumberlaras::testing
