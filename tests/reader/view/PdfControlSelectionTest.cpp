/*
 * Drives text selection in the view with simulated mouse and key input on page 0 of the fixture
 * book, then reads back start, length and text. SelectionTest gives the view a manual clock, so
 * the window in which a press after a double click selects a whole line can be stepped exactly.
 * SetUp also finds where "hari" lies on the second line, once. Other tests check that the view's
 * mouse callbacks run before its own selection handling, and which shortcut keys it keeps. They
 * also cover the blended colour of selected text, scrolling by timer while dragging outside, link
 * clicks and the pointer shape.
 */
#include "tests/reader/view/ControlFixture.h"

#include "base/Ticker.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include <chrono>

namespace sumberlaras {
namespace {

using testing::ControlTest;

// Page 0 text: "Sumberlaras membaca buku" then "Baca buku setiap hari, baca!".
class SelectionTest : public ControlTest {
protected:
    // The clock is moved 1000 ms on and handed to the view, so from here the view's time moves
    // only through clock.advance.
    void SetUp() override {
        ControlTest::SetUp();
        clock.advance(std::chrono::milliseconds(1000));
        view.setClock(clock);
        const QString text = QString::fromStdU16String(
            view.CurrentPage()->ReadText(0, view.CurrentPage()->GetCharCount()));
        // The first line, "Sumberlaras membaca buku", is 24 characters long, so an offset past 24
        // places "hari" on the second line.
        hari = static_cast<int>(text.indexOf("hari"));
        ASSERT_GT(hari, 24);
    }
    QString selected() { return view.SelectedText(); }

    // Time as the view reads it; advancing it decides whether a press falls inside the line window
    // that follows a double click.
    ManualClock clock;
    // Offset of "hari" in the page text, used to end drags on the second line.
    int hari = 0;
};

// With nothing selected, both start and length read 0, not a negative value.
TEST_F(SelectionTest, NoSelectionReadsZero) {
    EXPECT_EQ(view.SelStart(), 0);
    EXPECT_EQ(view.SelLength(), 0);
    // A press alone selects nothing yet.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(14));
    EXPECT_EQ(view.SelLength(), 0);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centreOf(14));
    EXPECT_EQ(view.SelLength(), 0);
}

TEST_F(SelectionTest, OneCharacterWhenThePointerLeavesItsBox) {
    const QPoint inside = centreOf(0);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, inside);
    // Far to the left of "S": still nearest to it, but outside its box.
    QTest::mouseMove(&view, QPoint(std::max(1, inside.x() - 60), inside.y()));
    // Once the pointer is outside the box where the press began, the selection becomes active with
    // the nearest character, offset 0, as its only character.
    EXPECT_EQ(view.SelStart(), 0);
    EXPECT_EQ(view.SelLength(), 1);
    // Back inside the same box: press and pointer both inside, so not active.
    QTest::mouseMove(&view, inside);
    // The selection counts only while the pointer is outside the pressed character's box, so the
    // length drops back to 0.
    EXPECT_EQ(view.SelLength(), 0);
}

TEST_F(SelectionTest, DragAcrossTwoLines) {
    int lengthDuringMouseUp = -1;
    // The callback reads the length while the release is being handled; the check below shows the
    // selection is already final by then.
    view.OnMouseUp = [&](TPdfControl* c, TMouseButton, TShiftState, int, int) {
        lengthDuringMouseUp = c->SelLength();
    };
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(12));
    QTest::mouseMove(&view, centreOf(20));
    QTest::mouseMove(&view, centreOf(hari + 3));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centreOf(hari + 3));
    EXPECT_EQ(view.SelStart(), 12);
    // Both the pressed and the released character are included. For example, a press on 12 and a
    // release on 15 would give 15 - 12 + 1 = 4.
    EXPECT_EQ(view.SelLength(), hari + 3 - 12 + 1);
    EXPECT_EQ(lengthDuringMouseUp, view.SelLength());
    const QString text = selected();
    EXPECT_TRUE(text.startsWith("membaca buku")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("setiap hari")) << text.toStdString();
    // Dragging backwards gives the same range from the other end.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(hari + 3));
    QTest::mouseMove(&view, centreOf(12));
    // Start is the lower end, 12, whichever end the drag began from. No release is sent, so this
    // is read in the middle of the drag.
    EXPECT_EQ(view.SelStart(), 12);
    EXPECT_EQ(view.SelLength(), hari + 3 - 12 + 1);
}

TEST_F(SelectionTest, DoubleClickSelectsTheWordThenAPressTheLine) {
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, centreOf(14));
    EXPECT_EQ(selected(), "membaca");
    EXPECT_EQ(view.SelStart(), 12);
    EXPECT_EQ(view.SelLength(), 7);
    // 100 ms is well inside the double-click interval, so the next press on the same word selects
    // its whole line.
    clock.advance(std::chrono::milliseconds(100));
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(16));
    // The release leaves the line selection as it was.
    EXPECT_EQ(selected(), "Sumberlaras membaca buku");
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centreOf(16));
    EXPECT_EQ(selected(), "Sumberlaras membaca buku");
}

TEST_F(SelectionTest, TheLineWindowCloses) {
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, centreOf(14));
    // One millisecond past the platform's double-click interval, the line window has closed, so
    // this press is an ordinary one that clears the selection.
    clock.advance(
        std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1));
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(14));
    EXPECT_EQ(view.SelLength(), 0);
}

TEST_F(SelectionTest, APressOutsideTheWordDoesNotSelectTheLine) {
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, centreOf(14));
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(22)); // "buku"
    // The press comes within the window but outside the selected word, so it clears the selection
    // instead of taking the line.
    EXPECT_EQ(view.SelLength(), 0);
}

TEST_F(SelectionTest, MouseEventsComeBeforeTheSelectionHandling) {
    int lengthSeenOnDown = -1, moves = 0;
    view.SelectAll();
    // OnMouseDown runs before the view handles the press, so it still sees the selection from
    // SelectAll; the view clears it only afterwards.
    view.OnMouseDown = [&](TPdfControl* c, TMouseButton b, TShiftState, int, int) {
        EXPECT_EQ(b, TMouseButton::mbLeft);
        lengthSeenOnDown = c->SelLength();
    };
    view.OnMouseMove = [&](TPdfControl*, TShiftState, int, int) { ++moves; };
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(3));
    EXPECT_GT(lengthSeenOnDown, 0); // still the old selection
    EXPECT_EQ(view.SelLength(), 0);
    QTest::mouseMove(&view, centreOf(5));
    // A single move raises exactly one OnMouseMove.
    EXPECT_EQ(moves, 1);
}

// With user selection off, neither a drag nor Ctrl+A selects anything.
TEST_F(SelectionTest, SelectionOffIgnoresTheMouse) {
    view.setAllowUserTextSelection(false);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(12));
    QTest::mouseMove(&view, centreOf(20));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centreOf(20));
    EXPECT_EQ(view.SelLength(), 0);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelLength(), 0);
}

// Whether the view kept the key to itself rather than passing it to its parent.
bool keeps(QWidget& w, Qt::Key key, Qt::KeyboardModifiers mods) {
    // After a direct send, isAccepted tells whether the view handled the key or left it unaccepted
    // for its parent.
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(&w, &e);
    return e.isAccepted();
}

TEST_F(SelectionTest, CtrlASelectsThePageAndCtrlCIsKept) {
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.SelStart(), 0);
    // Ctrl+A selects from offset 0 across all GetCharCount characters of the page.
    EXPECT_EQ(view.SelLength(), view.CurrentPage()->GetCharCount());
    EXPECT_TRUE(keeps(view, Qt::Key_C, Qt::ControlModifier));
    EXPECT_TRUE(keeps(view, Qt::Key_Insert, Qt::ControlModifier));
    // The copy shortcuts leave the selection as it was.
    EXPECT_EQ(view.SelLength(), view.CurrentPage()->GetCharCount());
    view.ClearSelection();
    EXPECT_FALSE(keeps(view, Qt::Key_C, Qt::ControlModifier)); // nothing selected: passed on
    // A plain letter key is passed on as well.
    EXPECT_FALSE(keeps(view, Qt::Key_X, Qt::NoModifier));
}

TEST_F(SelectionTest, SelectionRectsAndTextInRect) {
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, centreOf(14));
    TPdfPage* page = view.CurrentPage();
    const int n = page->GetTextRectCount(view.SelStart(), view.SelLength());
    ASSERT_GE(n, 1);
    // The box starts inverted, so the first rectangle's sides replace every side.
    TRect all{100000, 100000, -100000, -100000};
    for (int i = 0; i < n; ++i) {
        // Each selected text rectangle is mapped from page space to device pixels and merged into
        // one bounding box.
        const TRect d = view.PageToDevice(page->GetTextRect(i));
        all = {std::min(all.Left, d.Left), std::min(all.Top, d.Top), std::max(all.Right, d.Right),
               std::max(all.Bottom, d.Bottom)};
    }
    // Trimmed of surrounding spaces, the text inside that box is exactly the double-clicked word.
    EXPECT_EQ(view.GetTextInRect(all).trimmed(), "membaca");
    // The selected word is blended with the selection colour where the paper was white.
    std::vector<TPdfRect> rects;
    for (int i = 0; i < n; ++i)
        rects.push_back(page->GetTextRect(i));
    const QRegion area = testing::deviceArea(view, rects);
    // after is taken with the selection shown and before once it is cleared. Every white paper
    // pixel in the selected area must show the blend with the selection colour.
    const QImage after = frame();
    view.ClearSelection();
    const QImage before = frame();
    EXPECT_GT(testing::paperPixels(before, area), 0);
    EXPECT_EQ(testing::blendedPaperPixels(before, after, area, QColor(50, 142, 254)),
              testing::paperPixels(before, area));
}

TEST_F(SelectionTest, DraggingOutsideScrollsOnTimerTicks) {
    ManualTicker ticker;
    view.setScrollTicker(ticker);
    // Zoom mode at 100 percent leaves the page taller than the view, so there is room to scroll
    // down.
    view.setScaleMode(TPdfControlScaleMode::smZoom);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(2));
    // Holding the button 40 pixels below the view starts the scroll timer.
    QTest::mouseMove(&view, QPoint(view.width() / 2, view.height() + 40));
    EXPECT_TRUE(view.ScrollTimerActive());
    EXPECT_EQ(ticker.interval(), std::chrono::milliseconds(50));
    ticker.fire();
    ticker.fire();
    // Each tick scrolls 25 pixels, so two ticks bring the position to 50.
    EXPECT_EQ(view.VertScrollPosition(), 50);
    // The drag keeps extending the selection beyond a single character.
    EXPECT_GT(view.SelLength(), 1);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier,
                        QPoint(view.width() / 2, view.height() + 40));
    // Releasing the button stops the timer.
    EXPECT_FALSE(view.ScrollTimerActive());
    // With the scroll timer switched off, dragging outside never starts it.
    view.setScrollTimer(false);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(2));
    QTest::mouseMove(&view, QPoint(view.width() / 2, view.height() + 40));
    EXPECT_FALSE(view.ScrollTimerActive());
}

TEST_F(SelectionTest, AClickOnALinkRaisesItsAddressUnlessTextWasSelected) {
    QStringList clicked;
    view.OnWebLinkClick = [&](TPdfControl*, const QString& url) { clicked << url; };
    view.setPageIndex(1);
    const QString text = QString::fromStdU16String(
        view.CurrentPage()->ReadText(0, view.CurrentPage()->GetCharCount()));
    const int link = static_cast<int>(text.indexOf("sumberlaras.id"));
    ASSERT_GT(link, 0);
    // A click inside the link's text raises OnWebLinkClick once, with the link's address.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centreOf(link + 3));
    EXPECT_EQ(clicked, QStringList{"https://sumberlaras.id/buku"});
    // A drag that selects text is no click on the link.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centreOf(link));
    QTest::mouseMove(&view, centreOf(link + 6));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centreOf(link + 6));
    // The drag selected text, so the release is not counted as a click on the link.
    EXPECT_GT(view.SelLength(), 1);
    EXPECT_EQ(clicked.size(), 1);
    // Plain text is no link.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centreOf(2));
    EXPECT_EQ(clicked.size(), 1);
}

TEST_F(SelectionTest, TextCursorOnlyNearText) {
    // QTest drops a move to where its last move ended: start from elsewhere.
    QTest::mouseMove(&view, QPoint(1, 1));
    QTest::mouseMove(&view, centreOf(3));
    EXPECT_EQ(view.cursor().shape(), Qt::IBeamCursor);
    // A point 5 pixels inside the page's left edge at y=550 is away from text, so the arrow shows.
    QTest::mouseMove(&view, QPoint(view.GetPageRect().Left + 5, 550));
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    view.setAllowUserTextSelection(false);
    QTest::mouseMove(&view, centreOf(3));
    // With selection off, even text shows the arrow.
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SelectionTest, APageChangeClearsTheSelection) {
    view.SelectAll();
    view.setPageIndex(1);
    // Turning the page drops the selection.
    EXPECT_EQ(view.SelLength(), 0);
}

} // namespace
} // namespace sumberlaras
