#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "tests/reader/face/FaceFixture.h"

namespace sumberlaras::testing {
namespace {

class ReaderKeys : public FaceFixture {
protected:
    void SetUp() override {
        for (const char* id : {"1", "2", "3"})
            open(id, toolsBookPdf());
        face->PageControl1()->setCurrentIndex(0);
        // Keys reach shortcuts only in the active window.
        face->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(face.get()));
        view(0)->setFocus();
        view(0)->setPageIndex(4);
    }
    void press(QKeyCombination keys) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view(0);
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
    }
    QComboBox* zoom() const { return control<QComboBox>("cmbZoom"); }
    int startedBefore = 0;
};

TEST_F(ReaderKeys, EachKeyDoesWhatItsControlDoes) {
    using Check = std::function<void()>;
    const struct {
        const char* name;
        QKeyCombination keys;
        Check expect;
        // The tab whose page the key reached (the one pressed on: the test
        // releases the key there too); -1: none.
        int readingTab;
    } cases[] = {
        {"Alt+Right turns on", Qt::ALT | Qt::Key_Right,
         [this] { EXPECT_EQ(view(0)->PageIndex(), 5); }, 0},
        {"Alt+Left turns back", Qt::ALT | Qt::Key_Left,
         [this] { EXPECT_EQ(view(0)->PageIndex(), 3); }, 0},
        {"Ctrl+plus zooms in", Qt::CTRL | Qt::Key_Plus,
         [this] { EXPECT_EQ(zoom()->currentText(), "200%"); }, 0},
        {"Ctrl+= zooms in", Qt::CTRL | Qt::Key_Equal,
         [this] { EXPECT_EQ(view(0)->ZoomPercentage(), 200); }, 0},
        {"Ctrl+minus zooms out", Qt::CTRL | Qt::Key_Minus,
         [this] { EXPECT_EQ(zoom()->currentText(), "Fith Width"); }, 0},
        {"Ctrl+Tab goes to the next book", Qt::CTRL | Qt::Key_Tab,
         [this] { EXPECT_EQ(face->activeIndex(), 1); }, 0},
        {"Ctrl+Shift+Tab goes to the previous book, round", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab,
         [this] { EXPECT_EQ(face->activeIndex(), 2); }, 0},
        {"F3 searches on", Qt::Key_F3, [this] { EXPECT_GT(tasks.started(), startedBefore); }, 0},
        {"F8 turns to the next page theme, for every book", Qt::Key_F8,
         [this] {
             EXPECT_EQ(face->theme(), PageTheme::Sepia);
             for (int tab = 0; tab < 3; ++tab)
                 EXPECT_EQ(view(tab)->Theme(), PageTheme::Sepia) << tab;
             EXPECT_EQ(control<QComboBox>("cmbTheme")->currentText(), "Sepia");
             face->chooseTheme(PageTheme::Normal); // the next case's face starts as printed
         },
         0},
        {"Shift+F3 searches back", Qt::SHIFT | Qt::Key_F3,
         [this] { EXPECT_GT(tasks.started(), startedBefore); }, 0},
        {"Ctrl+W returns, after the question", Qt::CTRL | Qt::Key_W,
         [this] {
             ASSERT_FALSE(dialogs.texts().empty());
             EXPECT_EQ(dialogs.texts().back(), "Selesai dan kembalikan Buku Ini?");
             EXPECT_FALSE(face->tab(0).holdsBook());
         },
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        face->PageControl1()->setCurrentIndex(0);
        zoom()->setCurrentIndex(2);
        face->cmbZoomChange(2);
        searchBox()->setText(QStringLiteral("desa"));
        view(0)->setFocus();
        dialogs.answerNext(DialogAnswer::Yes);
        for (auto& [name, s] : face->readerState)
            s.IdleTime = 7;
        startedBefore = tasks.started();
        press(c.keys);
        c.expect();
        // A key on a book's page is reading, as the mouse over it is; the
        // other books keep counting.
        for (const auto& [name, s] : face->readerState) {
            const bool read = c.readingTab >= 0 && name == reader::tabName(c.readingTab);
            EXPECT_EQ(s.IdleTime, read ? 0 : 7) << name;
        }
        // The next case starts from the same place, with a face of its own.
        tasks.finishAll();
        face.reset();
        isSearchRunning = false;
        readCount = 0;
        makeFace();
        SetUp();
    }
}

TEST_F(ReaderKeys, CtrlZeroGoesBackTo100AndTheKeysShowInTheTooltips) {
    zoom()->setCurrentIndex(0);
    face->cmbZoomChange(0);
    press(Qt::CTRL | Qt::Key_0);
    EXPECT_EQ(zoom()->currentText(), "100%");
    EXPECT_EQ(view(0)->ZoomPercentage(), 100);
    const struct {
        const char* control;
        const char* keys;
    } shown[] = {{"btnSearchNext", "(F3)"},     {"btnSearchPrevious", "(Shift+F3)"},
                 {"btnReturn", "(Ctrl+W)"},     {"btnNext", "(Alt+Right)"},
                 {"btnPrevious", "(Alt+Left)"}, {"cmbZoom", "(Ctrl++, Ctrl+-, Ctrl+0)"},
                 {"edSearch", "(Ctrl+F)"},      {"cmbTheme", "(F8)"}};
    for (const auto& s : shown) {
        QWidget* w = face->findChild<QWidget*>(QString::fromLatin1(s.control));
        ASSERT_TRUE(w) << s.control;
        EXPECT_TRUE(w->toolTip().endsWith(QString::fromLatin1(s.keys)))
            << s.control << ": " << w->toolTip().toStdString();
        EXPECT_FALSE(w->accessibleName().contains(QLatin1Char('(')))
            << "the spoken name is the hint";
    }
    EXPECT_TRUE(face->PageControl1()->tabToolTip(0).endsWith("(Ctrl+Tab, Ctrl+Shift+Tab)"));
    face->focusSearch();
    EXPECT_TRUE(searchBox()->hasFocus());
}

// A member who reads with keys alone, a page every twenty minutes, keeps the
// book through the idle rule; thirty minutes without a key send it back.
TEST_F(ReaderKeys, ReadingWithKeysAloneKeepsTheBook) {
    // The tab's timers go with its book.
    auto minutes = [&](int n) {
        for (int i = 0; i < n * 60 && face->tab(0).holdsBook(); ++i) {
            static_cast<ManualTicker&>(*face->tab(0).TimerIdle).fire();
            static_cast<ManualTicker&>(*face->tab(0).TimerChecking).fire();
            tasks.finishAll();
        }
    };
    for (int turn = 0; turn < 3; ++turn) {
        minutes(20);
        QTest::keyClick(view(0), Qt::Key_PageDown);
    }
    minutes(5);
    EXPECT_TRUE(face->tab(0).holdsBook()) << "an hour of reading by keys";
    minutes(31);
    EXPECT_FALSE(face->tab(0).holdsBook());
}

// F7 puts a caret on the page in front, and takes it off again; a caret move
// is reading, as any key on the page is.
TEST_F(ReaderKeys, F7PutsACaretOnThePage) {
    press(Qt::Key_F7);
    ASSERT_TRUE(view(0)->CaretBrowsing());
    EXPECT_TRUE(control<QToolButton>("btnTextSelect")->toolTip().contains(QStringLiteral("F7")));
    face->readerState.at("TabSheet1").IdleTime = 7;
    press(Qt::Key_Right);
    EXPECT_EQ(view(0)->CaretOffset(), 1);
    EXPECT_EQ(face->readerState.at("TabSheet1").IdleTime, 0);
    press(Qt::Key_F7);
    EXPECT_FALSE(view(0)->CaretBrowsing());
}

} // namespace
} // namespace sumberlaras::testing
