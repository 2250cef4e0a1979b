// The opening of a book: the page it opens on is rendered while the service answers.
#include <QComboBox>
#include <QTest>

#include "tests/reader/face/FaceFixture.h"

namespace sumberlaras::testing {
namespace {

class BookOpeningTest : public FaceFixture {};

TEST_F(BookOpeningTest, ThePageABookOpensOnIsRenderedBeforeItsTabIsShown) {
    struct Case {
        const char* what;
        int jump;      // the page of a sentence-search hit; 0: none
        int themeKeys; // steps down the theme chooser before the opening
    };
    const Case cases[] = {{"first page", 0, 0}, {"search jump", 4, 0}, {"night theme", 0, 2}};
    // One book a case, in a tab of its own (three at most).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 0; k < c.themeKeys; ++k)
            QTest::keyClick(control<QComboBox>("cmbTheme"), Qt::Key_Down);
        PageToJump = c.jump;
        KalimatPencarian = "pasar";
        const int tab = open(std::to_string(10 + c.jump + c.themeKeys), toolsBookPdf());
        TPdfControl* v = view(tab);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->PageIndex(), c.jump);
        // Nothing has painted yet: the bitmap is the one rendered while the loan was asked.
        EXPECT_EQ(v->HeldBitmaps().count, 1);
    }
}

} // namespace
} // namespace sumberlaras::testing
