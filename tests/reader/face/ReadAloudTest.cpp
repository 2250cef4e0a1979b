// Reading aloud on the reader face, against a scripted speech engine: the
// word each mark names marked on its page, the page turned at its end, pause
// and resume at the word, every way reading stops, a page without text, and
// speech that is not there.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "reader/engine/RectMerge.h"
#include "reader/face/ReadAloud.h"
#include "reader/speech/SpeechChoices.h"
#include "reader/speech/SpeechDispatcher.h"
#include "tests/reader/face/FaceFixture.h"

namespace sumberlaras::testing {
namespace {

using State = speech::ReadingCursor::State;

// Two pages of text around one without, and a last one.
QByteArray blankPageBook() {
    return makePdf({FixturePage{{{QStringLiteral("Halaman satu"), {72, 100}}}}, FixturePage{},
                    FixturePage{{{QStringLiteral("Halaman tiga"), {72, 100}}}}});
}

class ReadAloudFace : public FaceFixture {
protected:
    ReadAloud& aloud() { return face->readAloud(); }
    // The play button, and the engine ready on the first play.
    void play() {
        const int made = speech.made;
        click("btnReadAloud");
        if (speech.made > made)
            speech.becomeReady();
    }
    // Where a word is on the shown page, as a search finds it.
    std::vector<TPdfRect> rectsOf(const char* word) {
        std::vector<TPdfRect> rects;
        for (const TPdfMatch& m : activeView()->CurrentPage()->FindAll(
                 QString::fromUtf8(word).toStdU16String(), true, true))
            for (const TPdfRect& r : joinMatchRects(m.Rects))
                rects.push_back(r);
        return rects;
    }
    // The words of the last request, as its SSML has them after each mark.
    std::vector<std::string> wordsSent() {
        std::vector<std::string> words;
        const std::string& ssml = speech.last().ssml;
        for (std::size_t at = ssml.find("/>"); at != std::string::npos;
             at = ssml.find("/>", at + 2)) {
            const std::size_t end = ssml.find_first_of(" \n<", at + 2);
            words.push_back(ssml.substr(at + 2, end - at - 2));
        }
        return words;
    }
    QToolButton* playButton() { return control<QToolButton>("btnReadAloud"); }
    // A key on the page, as the member presses it: shortcuts need the window active.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        face->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(face.get()));
        activeView()->setFocus();
        QTest::keyClick(activeView(), k, modifiers);
    }
};

// Each mark marks its word on the page, over line ends, and on the page the
// reading turned to.
TEST_F(ReadAloudFace, EachMarkMarksItsWordAcrossLinesAndPages) {
    open("1", toolsBookPdf());
    activeView()->setPageIndex(6); // "Baris pertama" over "baris kedua"
    play();
    ASSERT_EQ(speech.spoken.size(), 1u);
    EXPECT_EQ(wordsSent(), (std::vector<std::string>{"Baris", "pertama", "baris", "kedua"}));
    const struct {
        int page;
        int mark;
        const char* word;
    } marks[] = {{6, 0, "Baris"}, {6, 1, "pertama"}, {6, 2, "baris"}, {6, 3, "kedua"},
                 {7, 0, "Baja"},  {7, 1, "Çelik"},   {7, 3, "Turki"}};
    for (const auto& m : marks) {
        SCOPED_TRACE(m.word);
        if (activeView()->PageIndex() != m.page)
            speech.endLast(); // the page spoken to its end
        ASSERT_EQ(activeView()->PageIndex(), m.page);
        speech.markWord(m.mark);
        EXPECT_EQ(activeView()->SpokenWordRects(), rectsOf(m.word));
        EXPECT_EQ(aloud().state(), State::Reading);
    }
    EXPECT_TRUE(playButton()->isChecked());
}

TEST_F(ReadAloudFace, PauseAndResumeAtTheMarkedWord) {
    open("1", toolsBookPdf());
    activeView()->setPageIndex(6);
    play();
    speech.markWord(0);
    speech.markWord(2); // "baris"
    const int stopsBefore = speech.stops;
    click("btnReadAloud");
    EXPECT_EQ(aloud().state(), State::Paused);
    EXPECT_EQ(speech.stops, stopsBefore + 1);
    EXPECT_FALSE(playButton()->isChecked());
    EXPECT_EQ(activeView()->SpokenWordRects(), rectsOf("baris")); // still shown
    const int paused = speech.last().id;
    speech.mark(paused, 3); // told late by the stopped request
    EXPECT_EQ(activeView()->SpokenWordRects(), rectsOf("baris"));

    click("btnReadAloud");
    EXPECT_EQ(aloud().state(), State::Reading);
    EXPECT_NE(speech.last().id, paused);
    EXPECT_EQ(wordsSent(), (std::vector<std::string>{"baris", "kedua"}));
    speech.markWord(1);
    EXPECT_EQ(activeView()->SpokenWordRects(), rectsOf("kedua"));
}

// Reading starts where the member is: the selection, else the caret, else
// the page's top.
TEST_F(ReadAloudFace, ReadingStartsAtTheSelectionOrTheCaretElseThePageTop) {
    const struct {
        const char* name;
        void (*place)(TPdfControl&);
        const char* first;
    } cases[] = {
        {"page top", [](TPdfControl&) {}, "Baris"},
        {"caret",
         [](TPdfControl& v) {
             v.setCaretBrowsing(true);
             v.setCaretOffset(16); // in "baris"
         },
         "baris"},
        {"selection", [](TPdfControl& v) { v.SelectText(6, 7); }, "pertama"},
    };
    open("1", toolsBookPdf());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        activeView()->setPageIndex(5);
        activeView()->setPageIndex(6);
        c.place(*activeView());
        play();
        ASSERT_FALSE(speech.spoken.empty());
        EXPECT_EQ(wordsSent().front(), c.first);
        click("btnReadStop");
        activeView()->setCaretBrowsing(false);
    }
}

// Every way out of a book or its page stops reading: the engine is told,
// the mark goes, the button shows play.
TEST_F(ReadAloudFace, ReadingStopsOnEachOfItsEvents) {
    const struct {
        const char* name;
        std::function<void()> act;
    } events[] = {
        {"stop button", [this] { click("btnReadStop"); }},
        {"stop key", [this] { key(Qt::Key_F5, Qt::ShiftModifier); }},
        {"return",
         [this] {
             dialogs.answerNext(DialogAnswer::Yes);
             click("btnReturn");
         }},
        {"page turned by hand", [this] { click("btnNext"); }},
        {"page turned by key", [this] { key(Qt::Key_End, Qt::ControlModifier); }},
        {"idle return",
         [this] {
             auto& idle = static_cast<ManualTicker&>(*face->tab(0).TimerIdle);
             auto& checking = static_cast<ManualTicker&>(*face->tab(0).TimerChecking);
             for (int i = 0; i < 1801; ++i)
                 idle.fire();
             for (int i = 0; i < 301; ++i)
                 checking.fire();
             tasks.finishAll();
         }},
        {"other tab", [this] { open("2", toolsBookPdf()); }},
        {"window closing", [this] { face->releaseAll(); }},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(e.name);
        tasks.finishAll();
        face.reset();
        readCount = 0;
        makeFace();
        open("1", toolsBookPdf());
        activeView()->setPageIndex(6);
        play();
        speech.markWord(1);
        const int stops = speech.stops;
        const int request = speech.last().id;
        TPdfControl* reading = view(0);
        e.act();
        EXPECT_EQ(aloud().state(), State::Idle);
        EXPECT_EQ(aloud().tab(), -1);
        EXPECT_GT(speech.stops, stops);
        EXPECT_FALSE(playButton()->isChecked());
        if (face->tab(0).view == reading && reading) {
            EXPECT_TRUE(reading->SpokenWordRects().empty());
        }
        // What the stopped request still tells changes nothing.
        const std::size_t sent = speech.spoken.size();
        speech.end(request);
        EXPECT_EQ(speech.spoken.size(), sent);
    }
}

// Play pressed while speech-dispatcher is still being reached: when it
// answers, the book is read only if it is still the one in front.
TEST_F(ReadAloudFace, APlayWaitingForTheEngineReadsOnlyTheBookStillInFront) {
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        bool reads;
    } cases[] = {
        {"nothing", [] {}, true},
        {"book returned",
         [this] {
             dialogs.answerNext(DialogAnswer::Yes);
             click("btnReturn");
         },
         false},
        {"another book in front", [this] { open("2", toolsBookPdf()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tasks.finishAll();
        face.reset();
        readCount = 0;
        makeFace();
        open("1", toolsBookPdf());
        const std::size_t sent = speech.spoken.size();
        click("btnReadAloud");
        EXPECT_TRUE(playButton()->isChecked()); // waiting counts as playing
        c.meanwhile();
        speech.becomeReady();
        EXPECT_EQ(speech.spoken.size(), sent + (c.reads ? 1 : 0));
        EXPECT_EQ(aloud().state() == State::Reading, c.reads);
        EXPECT_EQ(playButton()->isChecked(), c.reads);
    }
}

// After a page turned by hand, reading again starts at the new page's top.
TEST_F(ReadAloudFace, AfterAManualTurnReadingStartsAtTheNewPagesTop) {
    open("1", toolsBookPdf());
    activeView()->setPageIndex(6);
    play();
    speech.markWord(2);
    click("btnNext");
    play();
    EXPECT_EQ(activeView()->PageIndex(), 7);
    EXPECT_EQ(wordsSent().front(), "Baja");
}

// The end of a page turns to the next and reads on; the last page's end ends
// the reading.
TEST_F(ReadAloudFace, ThePageTurnsAtItsEndAndReadingEndsWithTheBook) {
    open("1", toolsBookPdf());
    activeView()->setPageIndex(9);
    play();
    const struct {
        int page;
        const char* first;
        State after;
    } steps[] = {
        {10, "Penutup", State::Reading}, {11, "Akhir", State::Reading}, {11, nullptr, State::Idle}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.page);
        const std::size_t sent = speech.spoken.size();
        speech.endLast();
        EXPECT_EQ(activeView()->PageIndex(), s.page);
        EXPECT_EQ(aloud().state(), s.after);
        if (s.first) {
            ASSERT_EQ(speech.spoken.size(), sent + 1);
            EXPECT_EQ(wordsSent().front(), s.first);
        } else {
            EXPECT_EQ(speech.spoken.size(), sent);
            EXPECT_TRUE(activeView()->SpokenWordRects().empty());
        }
    }
    EXPECT_EQ(face->readerState.at("TabSheet1").ReadStatus, 1);
}

// A page without text: its notice is spoken once, without marks, and the
// reading goes on to the next page.
TEST_F(ReadAloudFace, APageWithoutTextIsSaidOnceAndPassed) {
    open("1", blankPageBook());
    for (const int startPage : {0, 1}) {
        SCOPED_TRACE(startPage);
        click("btnReadStop");
        activeView()->setPageIndex(startPage);
        play();
        if (startPage == 0)
            speech.endLast();
        ASSERT_EQ(activeView()->PageIndex(), 1);
        EXPECT_EQ(speech.last().ssml, "<speak>Halaman ini tidak memiliki teks</speak>");
        EXPECT_TRUE(wordsSent().empty());
        const std::size_t sent = speech.spoken.size();
        speech.endLast();
        EXPECT_EQ(activeView()->PageIndex(), 2);
        ASSERT_EQ(speech.spoken.size(), sent + 1);
        EXPECT_EQ(wordsSent(), (std::vector<std::string>{"Halaman", "tiga"}));
    }
}

// Listening is reading: each word spoken keeps the book from the idle return.
TEST_F(ReadAloudFace, ListeningCountsAsReadingForTheIdleRule) {
    open("1", toolsBookPdf());
    auto& idle = static_cast<ManualTicker&>(*face->tab(0).TimerIdle);
    play();
    for (int i = 0; i < 1799; ++i)
        idle.fire();
    speech.markWord(1);
    for (int i = 0; i < 10; ++i)
        idle.fire();
    EXPECT_EQ(face->readerState.at("TabSheet1").ReadStatus, 1);
    EXPECT_EQ(face->readerState.at("TabSheet1").IdleTime, 10);
}

// Without speech: one message saying why, and the reader goes on; a later
// play tries again.
TEST_F(ReadAloudFace, WithoutSpeechOneMessageAndTheReaderWorksOn) {
    const struct {
        const char* name;
        std::function<void(ScriptedSpeech&)> fail;
        std::string message;
    } cases[] = {
        {"no daemon", [](ScriptedSpeech& s) { s.becomeUnavailable(speech::kSpeechMissing); },
         speech::kSpeechMissing},
        {"no Indonesian voice",
         [](ScriptedSpeech& s) {
             s.becomeReady({{"English", "en"}, {"Malay", "ms"}});
         },
         "Bacakan tidak dapat digunakan: speech-dispatcher tidak memiliki suara berbahasa "
         "Indonesia. Pilih suara lain pada daftar Suara Bacakan, atau pasang paket "
         "speech-dispatcher-espeak-ng."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tasks.finishAll();
        face.reset();
        dialogs.clear();
        readCount = 0;
        makeFace();
        open("1", toolsBookPdf());
        const int made = speech.made;
        click("btnReadAloud");
        ASSERT_EQ(speech.made, made + 1);
        const std::size_t sent = speech.spoken.size();
        c.fail(speech);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(speech.spoken.size(), sent);
        EXPECT_EQ(aloud().state(), State::Idle);
        EXPECT_FALSE(playButton()->isChecked());
        // The reader itself goes on.
        click("btnNext");
        EXPECT_EQ(activeView()->PageIndex(), 1);
        searchBox()->setText(QStringLiteral("desa"));
        click("btnSearchNext");
        tasks.finishAll();
        EXPECT_EQ(activeView()->PageIndex(), 3);
    }
    // Speech came back: the next play makes an engine anew and reads.
    dialogs.clear();
    face.reset();
    makeFace();
    open("1", toolsBookPdf());
    click("btnReadAloud");
    speech.becomeUnavailable(speech::kSpeechMissing);
    const int made = speech.made;
    play();
    EXPECT_EQ(speech.made, made + 1);
    EXPECT_EQ(aloud().state(), State::Reading);
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

// Speed and voice: sent with the next words, kept for the next run.
TEST_F(ReadAloudFace, SpeedAndVoiceAreSentAndKept) {
    open("1", toolsBookPdf());
    activeView()->setPageIndex(6);
    play();
    EXPECT_EQ(speech.last().voice, ""); // the default: by language
    EXPECT_EQ(speech.last().language, "id");
    EXPECT_EQ(speech.last().rate, 0);
    speech.markWord(1);
    auto* speed = control<QComboBox>("cmbReadSpeed");
    auto* voice = control<QComboBox>("cmbReadVoice");
    const int twice = speed->findText(QStringLiteral("2\u00D7"));
    const int three = speed->findText(QStringLiteral("3\u00D7"));
    ASSERT_GE(twice, 0);
    speed->setCurrentIndex(twice);
    emit speed->activated(twice);
    // Heard at once, from the word being spoken.
    EXPECT_EQ(speech.last().rate, speech::speechRate(2.0));
    EXPECT_EQ(wordsSent().front(), "pertama");
    const int malay = voice->findData(QStringLiteral("Malay"));
    ASSERT_GE(malay, 0);
    EXPECT_EQ(voice->findData(QStringLiteral("Indonesian+Alex")), -1); // variants left out
    voice->setCurrentIndex(malay);
    emit voice->activated(malay);
    EXPECT_EQ(speech.last().voice, "Malay");
    EXPECT_EQ(speech.last().language, "ms");
    key(Qt::Key_F6); // faster: 2,5x
    EXPECT_EQ(speech.last().rate, speech::speechRate(2.5));
    key(Qt::Key_F6); // 3x, beyond the rate
    EXPECT_EQ(speed->currentIndex(), three);
    EXPECT_NE(speech.last().ssml.find("<prosody rate=\"114%\">"), std::string::npos);

    // The next run reads at that speed, in that voice.
    tasks.finishAll();
    face.reset();
    makeFace();
    open("2", toolsBookPdf());
    EXPECT_EQ(control<QComboBox>("cmbReadSpeed")->currentIndex(), three);
    play();
    EXPECT_EQ(speech.last().voice, "Malay");
    EXPECT_EQ(speech.last().rate, 100);
}

// Each control: its spoken name, and its key in its tooltip doing its work.
TEST_F(ReadAloudFace, ControlsHaveNamesAndKeys) {
    const struct {
        const char* control;
        const char* name;
        const char* key;
    } controls[] = {{"btnReadAloud", "Bacakan", "F5"},
                    {"btnReadStop", "Hentikan Bacakan", "Shift+F5"},
                    {"cmbReadSpeed", "Kecepatan Bacakan", "F6"},
                    {"cmbReadVoice", "Suara Bacakan", "F4"}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control);
        QWidget* w = control<QWidget>(c.control);
        ASSERT_TRUE(w);
        if (qobject_cast<QComboBox*>(w)) {
            // On Linux a combo box is named by the label it is the buddy of.
            bool named = false;
            for (const QLabel* l : face->findChildren<QLabel*>())
                named = named || (l->buddy() == w && l->text() == c.name);
            EXPECT_TRUE(named);
        } else {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), c.name);
        }
        EXPECT_TRUE(w->toolTip().contains(QString::fromLatin1(c.key)))
            << w->toolTip().toStdString();
    }
    open("1", toolsBookPdf());
    key(Qt::Key_F5);
    speech.becomeReady();
    EXPECT_EQ(aloud().state(), State::Reading);
    key(Qt::Key_F5);
    EXPECT_EQ(aloud().state(), State::Paused);
    key(Qt::Key_F4); // the next voice, kept
    EXPECT_EQ(control<QComboBox>("cmbReadVoice")->currentData().toString(), "Indonesian");
}

} // namespace
} // namespace sumberlaras::testing
