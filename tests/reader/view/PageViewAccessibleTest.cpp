// The page view as a screen reader and a braille display read it.
#include <QAccessible>
#include <QRegularExpression>
#include <QStringList>

#include "reader/engine/ReadingText.h"
#include "standin/PdfWriter.h"
#include "tests/reader/StandinBooks.h"
#include "tests/reader/view/ControlFixture.h"

namespace sumberlaras::testing {
namespace {

class PageViewText : public ControlTest {
protected:
    QAccessibleTextInterface* text() {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
        return iface ? iface->textInterface() : nullptr;
    }
    // The engine's text of the shown page, line ends made one character.
    QString engineText() {
        TPdfPage* page = view.CurrentPage();
        return QString::fromStdU16String(readingText(page->ReadText(0, page->GetCharCount())).text);
    }
};

QStringList sortedWords(const QString& text) {
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    words.sort();
    return words;
}

// A table over books: every page's accessible text is the engine's (a tagged
// book's the same words, in its own order), each word is a word boundary's
// segment, and each character's rectangle leads back to its offset.
TEST_F(PageViewText, EveryPageReadsAsTheEngineReadsIt) {
    const struct {
        const char* name;
        QByteArray pdf;
        bool tagged = false;
    } books[] = {
        {"the test book", bookPdf()},
        {"a stand-in book with Roman front matter", standinBookPdf(104)},
        {"the stand-in's tagged book", standinBookPdf(standin::kTaggedBookId), true},
        {"sentences over lines", makePdf({FixturePage{{{"Pendidikan anak usia", {72, 100}},
                                                       {"dini itu penting. Bab dua", {72, 130}},
                                                       {"Baja \xc3\x87"
                                                        "elik, caf\xc3\xa9 \xe2\x80\x94 edisi",
                                                        {72, 160}}}},
                                          FixturePage{}})},
    };
    for (const auto& book : books) {
        load(book.pdf);
        for (int p = 0; p < view.PageCount(); ++p) {
            SCOPED_TRACE(std::string(book.name) + ", page " + std::to_string(p));
            view.setPageIndex(p);
            QAccessibleTextInterface* t = text();
            ASSERT_TRUE(t);
            const QString expected = book.tagged ? t->text(0, -1) : engineText();
            if (book.tagged) {
                EXPECT_EQ(sortedWords(expected), sortedWords(engineText()));
            }
            EXPECT_EQ(t->text(0, t->characterCount()), expected);
            EXPECT_FALSE(expected.contains(QLatin1Char('\r')));

            for (qsizetype at = 0; at < expected.size();) {
                while (at < expected.size() && expected[at].isSpace())
                    ++at;
                qsizetype end = at;
                while (end < expected.size() && !expected[end].isSpace())
                    ++end;
                if (end == at)
                    break;
                const QString token = expected.mid(at, end - at);
                int start = -1, stop = -1;
                const QString word =
                    t->textAtOffset(int(at), QAccessible::WordBoundary, &start, &stop);
                EXPECT_EQ(start, at) << token.toStdString();
                EXPECT_TRUE(token.startsWith(word) && !word.isEmpty())
                    << token.toStdString() << " / " << word.toStdString();
                at = end;
            }

            int placed = 0;
            for (int o = 0; o < t->characterCount(); ++o) {
                const QRect r = t->characterRect(o);
                if (r.isEmpty() || expected[o].isSpace())
                    continue;
                ++placed;
                EXPECT_EQ(t->offsetAtPoint(r.center()), o) << "offset " << o;
            }
            EXPECT_EQ(placed > 0, !expected.trimmed().isEmpty());
        }
    }
}

// The stand-in's tagged book draws each page's heading after its body: the
// structure tree reads it first, and the page number, outside the tree, last.
TEST_F(PageViewText, ATaggedBookReadsInItsStructuresOrder) {
    load(standinBookPdf(standin::kTaggedBookId));
    view.setPageIndex(1);
    QAccessibleTextInterface* t = text();
    ASSERT_TRUE(t);
    const QString engine = engineText();
    ASSERT_TRUE(engine.trimmed().endsWith(QStringLiteral("Bab 1 1"))) << engine.toStdString();
    const QString read = t->text(0, -1);
    EXPECT_TRUE(read.startsWith(QStringLiteral("Bab 1\n"))) << read.toStdString();
    EXPECT_TRUE(read.trimmed().endsWith(QStringLiteral("\n1"))) << read.toStdString();
    const QStringList paragraphs = read.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(paragraphs.size(), 4);
    EXPECT_TRUE(engine.startsWith(paragraphs[1].left(20))) << "the body keeps its own order";

    const std::vector<ReadingHeading>& headings = view.PageReadingText().headings;
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_EQ(headings[0].level, 2);
    EXPECT_EQ(t->text(headings[0].start, headings[0].end), "Bab 1");
    int start = -1, end = -1;
    EXPECT_EQ(t->textAtOffset(1, QAccessible::LineBoundary, &start, &end), "Bab 1\n");

    // Selected through the interface across the heading and the body, the
    // page selects what lies between them on the page.
    const int bodyAt = int(read.indexOf(paragraphs[1]));
    t->setSelection(0, bodyAt, bodyAt + 10);
    EXPECT_EQ(view.SelectedText(), paragraphs[1].left(10));
    t->selection(0, &start, &end);
    EXPECT_EQ(start, bodyAt);
    EXPECT_EQ(end, bodyAt + 10);
}

// A structure tree whose marked content is nowhere on the page describes
// nothing: the page reads in its own order.
TEST_F(PageViewText, AStructureThatMissesThePageIsNotFollowed) {
    standin::PdfDocument doc;
    doc.tagged = true;
    standin::PdfPage page;
    page.elements = {{"H1"}, {"P"}};
    page.lines = {{50, 500, 11, false, "Isi dahulu.", 1}, {50, 540, 14, true, "Judul", 0}};
    doc.pages.push_back(page);
    std::string pdf = standin::writePdf(doc);
    load(QByteArray(pdf.data(), qsizetype(pdf.size())));
    ASSERT_TRUE(text()->text(0, -1).startsWith(QStringLiteral("Judul")))
        << "tagged, read by its tree";

    // The same length, so the file's offsets still hold.
    for (std::size_t at = pdf.find("/MCID"); at != std::string::npos; at = pdf.find("/MCID", at))
        pdf.replace(at, 5, "/MCIX");
    load(QByteArray(pdf.data(), qsizetype(pdf.size())));
    EXPECT_TRUE(text()->text(0, -1).startsWith(QStringLiteral("Isi dahulu."))) << "page order";
    EXPECT_TRUE(view.PageReadingText().headings.empty());
}

TEST_F(PageViewText, LinesAndSentencesAreItsOwn) {
    load(makePdf({FixturePage{{{"Satu dua", {72, 100}}, {"tiga. Empat", {72, 130}}}}}));
    QAccessibleTextInterface* t = text();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->text(0, -1), "Satu dua tiga. Empat");
    int start = -1, end = -1;
    EXPECT_EQ(t->textAtOffset(2, QAccessible::LineBoundary, &start, &end), "Satu dua ");
    EXPECT_EQ(t->textAfterOffset(2, QAccessible::LineBoundary, &start, &end), "tiga. Empat");
    EXPECT_EQ(t->textAtOffset(2, QAccessible::SentenceBoundary, &start, &end), "Satu dua tiga. ");
    EXPECT_EQ(t->textAtOffset(17, QAccessible::SentenceBoundary, &start, &end), "Empat");
    EXPECT_EQ(t->textBeforeOffset(0, QAccessible::WordBoundary, &start, &end), "");
    EXPECT_EQ(start, -1);
    EXPECT_EQ(t->offsetAtPoint(view.mapToGlobal(QPoint(2, 2))), -1) << "the margin holds no text";
}

// A selection set through the interface selects on the page, and the page's
// selection is the accessible one.
TEST_F(PageViewText, TheSelectionIsThePages) {
    QAccessibleTextInterface* t = text();
    ASSERT_TRUE(t);
    const QString all = t->text(0, -1);
    const int from = int(all.indexOf(QStringLiteral("membaca")));
    t->setSelection(0, from, from + 7);
    EXPECT_EQ(view.SelectedText(), "membaca");
    int start = -1, end = -1;
    ASSERT_EQ(t->selectionCount(), 1);
    t->selection(0, &start, &end);
    EXPECT_EQ(start, from);
    EXPECT_EQ(end, from + 7);

    view.SelectAll();
    t->selection(0, &start, &end);
    EXPECT_EQ(t->text(start, end), all);
    t->removeSelection(0);
    EXPECT_EQ(t->selectionCount(), 0);
    EXPECT_TRUE(view.SelectedText().isEmpty());
}

// A new page gives new text; nothing of the last one is answered.
TEST_F(PageViewText, TurningThePageChangesTheText) {
    QAccessibleTextInterface* t = text();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->text(0, -1).startsWith(QStringLiteral("Sumberlaras")));
    view.setPageIndex(2);
    EXPECT_TRUE(t->text(0, -1).startsWith(QStringLiteral("Ekonomi")));
    EXPECT_EQ(t->characterCount(), t->text(0, -1).size());
}

} // namespace
} // namespace sumberlaras::testing
