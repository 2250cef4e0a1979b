#include "tests/reader/view/ControlFixture.h"

#include <QCoreApplication>

#include <cstdlib>

namespace sumberlaras {
namespace {

using testing::ControlTest;

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

QRgb blendedOnce(QRgb under, QRgb mark) {
    const auto mix = [](int a, int b) { return (a * 128 + b * 127) / 255; };
    return qRgb(mix(qRed(under), qRed(mark)), mix(qGreen(under), qGreen(mark)),
                mix(qBlue(under), qBlue(mark)));
}

// Nine in ten of the paper's pixels under a mark (those white before it, not
// a glyph's) show the paper blended with the mark's colour.
void expectMarkedPaper(const QImage& before, const QImage& shown, const QRegion& marked,
                       QRgb blended) {
    int matching = 0, paper = 0;
    for (const QRect& r : marked)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                if (before.pixel(x, y) != qRgb(255, 255, 255))
                    continue; // a glyph's pixel
                ++paper;
                matching += channelDistance(shown.pixel(x, y), blended) <= 2;
            }
    EXPECT_GT(paper, 0);
    EXPECT_GE(matching, paper * 9 / 10);
}

// The view in each theme: the space around the page, the paper, and the search
// marks in the theme's colours.
TEST_F(ControlTest, AThemeColoursThePageItsSurroundAndItsMarks) {
    const QImage before = frame(); // the paper without marks
    view.HightlightText("baca", false, true);
    ASSERT_FALSE(view.HighlightRects().empty());
    const QRegion marked = testing::deviceArea(view, view.HighlightRects());
    for (const PageTheme theme : {PageTheme::Normal, PageTheme::Sepia, PageTheme::Night}) {
        SCOPED_TRACE(static_cast<int>(theme));
        const PageThemeColours& c = pageThemeColours(theme);
        view.setTheme(theme);
        const QImage shown = frame();
        const QRect page(view.DrawX(), view.DrawY(), view.DrawWidth(), view.DrawHeight());
        ASSERT_GT(page.left(), 2);
        EXPECT_EQ(shown.pixel(page.left() / 2, page.center().y()), QColor(c.surround).rgb());
        EXPECT_LE(channelDistance(shown.pixel(page.left() + 5, page.top() + 5), c.paper), 1);
        // Marked paper: the paper of the theme under its search-mark colour.
        expectMarkedPaper(before, shown, marked, blendedOnce(c.paper, c.highlight));
    }
}

// The word read aloud: marked in the theme's own colour for it, until
// another page is shown.
TEST_F(ControlTest, TheSpokenWordTakesItsColourInEveryTheme) {
    const QImage before = frame();
    const std::vector<TPdfMatch> matches = view.CurrentPage()->FindAll(u"baca", false, true);
    ASSERT_FALSE(matches.empty());
    view.setSpokenWord(matches.front().Rects);
    const QRegion marked = testing::deviceArea(view, view.SpokenWordRects());
    for (const PageTheme theme : {PageTheme::Normal, PageTheme::Sepia, PageTheme::Night}) {
        SCOPED_TRACE(static_cast<int>(theme));
        const PageThemeColours& c = pageThemeColours(theme);
        view.setTheme(theme);
        const QImage shown = frame();
        expectMarkedPaper(before, shown, marked, blendedOnce(c.paper, c.spoken));
    }
    view.setPageIndex(view.PageIndex() + 1);
    EXPECT_TRUE(view.SpokenWordRects().empty());
}

// The keyboard caret is drawn in the theme's ink, so it shows on dark paper.
TEST_F(ControlTest, TheCaretTakesTheInk) {
    for (const PageTheme theme : {PageTheme::Sepia, PageTheme::Night}) {
        SCOPED_TRACE(static_cast<int>(theme));
        view.setTheme(theme);
        view.setCaretBrowsing(false);
        const QImage without = frame();
        view.setCaretBrowsing(true);
        const QImage with = frame();
        int changed = 0, inked = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    ++changed;
                    inked += with.pixel(x, y) == QColor(pageThemeColours(theme).ink).rgb();
                }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(inked, changed);
    }
}

class ThemeSwitch : public ControlTest {
protected:
    // A frame, then what the view does after it while the user reads.
    void paintAndRenderAhead() {
        view.repaint();
        for (int turn = 0; turn < 10 && view.HeldBitmaps().count < 2; ++turn)
            QCoreApplication::processEvents();
    }
};

TEST_F(ThemeSwitch, ANewThemeRendersAfresh) {
    paintAndRenderAhead();
    ASSERT_EQ(view.HeldBitmaps().count, 2); // the page shown and the next
    view.setTheme(PageTheme::Night);
    EXPECT_EQ(view.HeldBitmaps().count, 0);
    paintAndRenderAhead();
    EXPECT_EQ(view.HeldBitmaps().count, 2);
    // The same theme again keeps what is there.
    view.setTheme(PageTheme::Night);
    EXPECT_EQ(view.HeldBitmaps().count, 2);
}

} // namespace
} // namespace sumberlaras
