// A screen reader's action on a control does what a click does: each control
// is clicked on one face and driven by its accessible action on another, and
// the two faces must end alike.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>
#include <cstdio>

#include "annotations/qt/TFormAnnotSettings.h"
#include "bookinfo/qt/TFormStudyNotes.h"
#include "reader/face/ReadAloud.h"
#include "tests/reader/face/FaceFixture.h"

namespace sumberlaras::testing {
namespace {

// What the member would see and the service would get after one action.
struct Outcome {
    bool open = false;
    int page = -1;
    std::vector<bool> modes;   // the tool states of the book's records
    std::vector<bool> checked; // the checkable controls, as shown
    bool autoPage = false;
    bool annotView = false;
    std::size_t dialogs = 0;
    std::size_t infos = 0;
    int searches = 0;
    bool settingsShown = false;
    bool notesShown = false;
    int reading = 0; // read aloud: idle, reading or paused
    int speechStops = 0;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "open " << o.open << " page " << o.page << " modes";
    for (bool m : o.modes)
        *os << ' ' << m;
    *os << " checked";
    for (bool c : o.checked)
        *os << ' ' << c;
    *os << " autoPage " << o.autoPage << " annotView " << o.annotView << " dialogs " << o.dialogs
        << " infos " << o.infos << " searches " << o.searches << " settings " << o.settingsShown
        << " notes " << o.notesShown << " reading " << o.reading << " speech stops "
        << o.speechStops;
}

class AccessibleActions : public FaceFixture {
protected:
    // A fresh face with one book on its page 4 and a word in the search box.
    void freshFace() {
        tasks.finishAll();
        face.reset();
        readCount = 0;
        isSearchRunning = false;
        dialogs.clear();
        infoShown.clear();
        // The choices the last face kept (the outline shown) are not this one's.
        std::remove(preferencesFile().c_str());
        makeFace();
        open("1", toolsBookPdf());
        view(0)->setPageIndex(4);
        searchBox()->setText(QStringLiteral("desa"));
        // The book read aloud, so that pausing and stopping have something to do.
        face->readAloud().playPause();
        speech.becomeReady();
        speech.markWord(0);
        dialogs.answerNext(DialogAnswer::Yes); // the return's question
        startedBefore = tasks.started();
        stopsBefore = speech.stops;
    }

    Outcome outcome() {
        Outcome o;
        o.open = face->tab(0).holdsBook();
        o.page = o.open ? view(0)->PageIndex() : -1;
        if (const auto it = face->readerState.find("TabSheet1"); it != face->readerState.end()) {
            const reader::TReaderSettings& s = it->second;
            o.modes = {s.CurrentTextSelectState, s.CurrentHighlightAnnotState,
                       s.CurrentRectAnnotState,  s.CurrentPenAnnotState,
                       s.CurrentTextAnnotState,  s.CurrentAnnotDeleteState};
            o.autoPage = s.AutoPageChange;
            o.annotView = s.CurrentAnnotViewState;
        }
        for (auto* b : face->findChildren<QAbstractButton*>())
            if (b->isCheckable())
                o.checked.push_back(b->isChecked());
        o.dialogs = dialogs.texts().size();
        o.infos = infoShown.size();
        o.searches = tasks.started() - startedBefore;
        o.settingsShown = face->annotationTools().FormAnnotSettings().isVisible();
        o.notesShown = face->notesExport().FormStudyNotes().isVisible();
        o.reading = static_cast<int>(face->readAloud().state());
        o.speechStops = speech.stops - stopsBefore;
        return o;
    }

    // The control's first action: Toggle for a checkable one, Press otherwise.
    static QString actOn(QAbstractButton* control) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        if (!iface || !iface->actionInterface())
            return QStringLiteral("no action interface");
        const QStringList names = iface->actionInterface()->actionNames();
        if (names.isEmpty())
            return QStringLiteral("no actions");
        iface->actionInterface()->doAction(names.front());
        return names.front();
    }

    int startedBefore = 0;
    int stopsBefore = 0;
};

TEST_F(AccessibleActions, EachControlsActionDoesWhatItsClickDoes) {
    const char* const controls[] = {
        "btnPrevious",  "btnNext",           "CheckAutoPage", "btnTextSelect",  "btnAnnotHighlight",
        "btnAnnotRect", "btnAnnotPen",       "btnAnnotText",  "btnAnnotDelete", "btnAnnotSettings",
        "AnnotView",    "btnSearchPrevious", "btnSearchNext", "btnInfo",        "btnExportNotes",
        "btnReturn",    "btnOutline",        "btnReadAloud",  "btnReadStop"};
    for (const char* name : controls) {
        SCOPED_TRACE(name);
        freshFace();
        const Outcome before = outcome();
        control<QAbstractButton>(name)->click();
        const Outcome clicked = outcome();
        EXPECT_NE(clicked, before) << "the click changed nothing to compare";

        freshFace();
        QAbstractButton* b = control<QAbstractButton>(name);
        const QString action = actOn(b);
        EXPECT_EQ(action, b->isCheckable() ? QAccessibleActionInterface::toggleAction()
                                           : QAccessibleActionInterface::pressAction());
        EXPECT_EQ(outcome(), clicked);
    }
}

// Toggled twice through the screen reader, a mode is off again, and its
// button says so; another mode's toggle turns the first one off.
TEST_F(AccessibleActions, CheckedStatesFollowTheModes) {
    freshFace();
    auto* rect = control<QToolButton>("btnAnnotRect");
    auto* select = control<QToolButton>("btnTextSelect");
    actOn(rect);
    EXPECT_TRUE(face->readerState.at("TabSheet1").CurrentRectAnnotState);
    EXPECT_TRUE(rect->isChecked());
    EXPECT_FALSE(select->isChecked());
    actOn(select);
    EXPECT_FALSE(face->readerState.at("TabSheet1").CurrentRectAnnotState);
    EXPECT_FALSE(rect->isChecked());
    EXPECT_EQ(select->isChecked(), face->readerState.at("TabSheet1").CurrentTextSelectState);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(rect);
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    EXPECT_EQ(iface->text(QAccessible::Name), "Aktifkan Anotasi Kotak");
}

// The page view speaks the page shown, front matter by its Roman label; a
// turn gives the view a new name, which Qt announces as a name change.
TEST_F(AccessibleActions, APageTurnRenamesTheView) {
    freshFace(); // page index 4, below the five Roman pages
    EXPECT_EQ(view(0)->accessibleName(), "Halaman IV dari 12 \u2014 Ekonomi Desa 1");
    click("btnNext");
    EXPECT_EQ(view(0)->accessibleName(), "Halaman 6 dari 12 \u2014 Ekonomi Desa 1");
}

// A passage a screen reader selects is copied with its source by Ctrl+C, as
// one selected by dragging is.
TEST_F(AccessibleActions, APassageSelectedThroughTheReaderIsCopiedWithItsSource) {
    freshFace();
    view(0)->setPageIndex(5); // "Anak membaca buku"
    QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(view(0))->textInterface();
    ASSERT_TRUE(t);
    const int from = int(t->text(0, -1).indexOf(QStringLiteral("membaca")));
    ASSERT_GE(from, 0);
    t->setSelection(0, from, from + 7);
    QTest::keyClick(view(0), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Judul : Ekonomi Desa 1")))
        << copied.toStdString();
    EXPECT_TRUE(copied.endsWith(QStringLiteral("membaca"))) << copied.toStdString();
}

} // namespace
} // namespace sumberlaras::testing
