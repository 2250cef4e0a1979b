// Reading the page by keys with a caret: moves, selection and page turns.
#include <QAccessible>
#include <QTest>

#include "standin/Catalogue.h"
#include "tests/reader/StandinBooks.h"
#include "tests/reader/view/ControlFixture.h"

namespace sumberlaras::testing {
namespace {

class CaretBrowsing : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        view.setCaretBrowsing(true);
        view.setFocus();
    }
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&view, Qt::Key(key), mods);
    }
    QString pageText() {
        const ReadingText& t = view.PageReadingText();
        return QString::fromStdU16String(t.text);
    }
};

// "Sumberlaras membaca buku" / "Baca buku setiap hari, baca!"
TEST_F(CaretBrowsing, ArrowsMoveByCharacterWordAndLineAndShiftSelects) {
    EXPECT_EQ(view.CaretOffset(), 0);
    press(Qt::Key_Right);
    EXPECT_EQ(view.CaretOffset(), 1);
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(view.CaretOffset(), 12) << "the start of \"membaca\"";
    press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.SelectedText(), "membaca ");
    press(Qt::Key_Down);
    EXPECT_TRUE(view.SelectedText().isEmpty()) << "a plain move drops the selection";
    EXPECT_EQ(view.CaretOffset(), 25 + 20) << "the same column, one line down";
    press(Qt::Key_Home);
    EXPECT_EQ(view.CaretOffset(), 25);
    press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view.SelectedText(), "Baca buku setiap hari, baca!");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(iface && iface->textInterface());
    EXPECT_EQ(iface->textInterface()->cursorPosition(), view.CaretOffset());
    EXPECT_EQ(pageText().mid(25, 4), "Baca");
}

// Past the last line the next page comes with the caret at its top; before
// the first line the previous one, with the caret at its end.
TEST_F(CaretBrowsing, MovingPastAPagesEdgeTurnsThePage) {
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(view.PageIndex(), 1);
    EXPECT_EQ(view.CaretOffset(), 0);
    press(Qt::Key_Left);
    EXPECT_EQ(view.PageIndex(), 0);
    EXPECT_EQ(view.CaretOffset(), view.PageReadingText().size());
    press(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(view.PageIndex(), 0) << "the second line's start is still on page 0";
}

// Without the caret the arrows scroll, as before; a page shown by other means
// puts the caret at its top.
TEST_F(CaretBrowsing, OffTheArrowsScrollAndANewPageStartsTheCaretAtItsTop) {
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    view.setPageIndex(2);
    EXPECT_EQ(view.CaretOffset(), 0);
    view.setCaretBrowsing(false);
    press(Qt::Key_Right);
    EXPECT_EQ(view.CaretOffset(), 0);
}

// H and Shift+H go from heading to heading of a tagged book, across pages,
// and each one found is told; a book without tags says so.
TEST_F(CaretBrowsing, HAndShiftHMoveByTheTaggedBooksHeadings) {
    load(standinBookPdf(standin::kTaggedBookId));
    view.setCaretBrowsing(true);
    auto headingAtCaret = [&] {
        const ReadingText& t = view.PageReadingText();
        for (const ReadingHeading& h : t.headings)
            if (h.start == view.CaretOffset())
                return QString::fromStdU16String(t.text.substr(h.start, h.end - h.start));
        return QString();
    };
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int page;
        const char* heading;
        const char* told;
    } steps[] = {
        {Qt::Key_H, Qt::NoModifier, 1, "Bab 1", "Judul tingkat 2: Bab 1"},
        {Qt::Key_H, Qt::NoModifier, 2, "Subbab 1.1 Jalur rempah",
         "Judul tingkat 3: Subbab 1.1 Jalur rempah"},
        {Qt::Key_H, Qt::ShiftModifier, 1, "Bab 1", "Judul tingkat 2: Bab 1"},
        {Qt::Key_H, Qt::ShiftModifier, 0, "Sejarah Jalur Rempah",
         "Judul tingkat 1: Sejarah Jalur Rempah"},
        {Qt::Key_H, Qt::ShiftModifier, 0, "Sejarah Jalur Rempah", "Tidak ada judul sebelum ini"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.told);
        press(step.key, step.mods);
        EXPECT_EQ(view.PageIndex(), step.page);
        EXPECT_EQ(headingAtCaret(), QString::fromUtf8(step.heading));
        EXPECT_EQ(view.accessibleDescription(), QString::fromUtf8(step.told));
    }
    press(Qt::Key_Right);
    EXPECT_TRUE(view.accessibleDescription().isEmpty()) << "a heading told is not told again";

    view.setPageIndex(view.PageCount() - 1);
    press(Qt::Key_H);
    press(Qt::Key_H);
    EXPECT_EQ(view.accessibleDescription(), "Tidak ada judul lagi sesudah ini");

    load(bookPdf());
    view.setCaretBrowsing(true);
    press(Qt::Key_H);
    EXPECT_EQ(view.accessibleDescription(), "Buku ini tidak memiliki penanda judul");
    EXPECT_EQ(view.CaretOffset(), 0);
}

} // namespace
} // namespace sumberlaras::testing
