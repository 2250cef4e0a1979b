// Reading the page by keys with a caret: moves, selection and page turns.
#include <QAccessible>
#include <QTest>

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

} // namespace
} // namespace sumberlaras::testing
