/*
 * Reads the page in front aloud through a speech engine. play makes the engine on demand and waits
 * for its ready callback with the voices. It then starts a ReadingCursor at the selection, the
 * caret or the page top, and sends each utterance as SSML at the chosen pace and voice. The engine
 * answers through ready, unavailable, marked and ended. Marks move the spoken-word highlight using
 * rectangles computed when the utterance was sent, and the end of a page turns to the next one.
 * tab_ holds the tab being read, and tab switches, closed books or page turns not made here stop
 * the reading.
 */
#include "reader/face/ReadAloud.h"

#include <QMetaObject>

#include "reader/engine/RectMerge.h"
#include "reader/face/ReadAloudBar.h"
#include "reader/face/ReaderPreferences.h"
#include "reader/face/ReaderShelf.h"
#include "reader/session/ReadingTime.h"
#include "reader/speech/SpeechChoices.h"
#include "reader/speech/SpeechDispatcher.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras {

using State = speech::ReadingCursor::State;

namespace {
const std::string kNoIndonesianVoice =
    "Bacakan tidak dapat digunakan: speech-dispatcher tidak memiliki suara berbahasa Indonesia. "
    "Pilih suara lain pada daftar Suara Bacakan, atau pasang paket speech-dispatcher-espeak-ng.";
} // namespace

ReadAloud::ReadAloud(ReaderShelf& shelf, ReaderPreferences& preferences, Dialogs& dialogs,
                     ReadAloudBar& bar, speech::MakeSpeechEngine makeEngine)
    : shelf_(shelf), preferences_(preferences), dialogs_(dialogs), bar_(bar),
      makeEngine_(std::move(makeEngine)) {
    bar_.showSpeed(speech::nearestSpeed(preferences_.readAloudSpeed()));
    bar_.showVoices({}, preferences_.readAloudVoice());
}

ReadAloud::~ReadAloud() = default;

// One engine is kept, and its four callbacks route back to this object.
void ReadAloud::ensureEngine() {
    if (engine_)
        return;
    engineReady_ = false;
    speech::SpeechEvents events{
        [this](std::vector<speech::Voice> voices) { ready(std::move(voices)); },
        [this](std::string why) { unavailable(why); },
        [this](int id, std::string mark) { marked(id, mark); }, [this](int id) { ended(id); }};
    if (makeEngine_) {
        engine_ = makeEngine_(std::move(events));
        return;
    }
    QObject* context = context_.get();
    // Without an injected maker, the speech-dispatcher engine posts each callback to context_ with
    // a queued call, so it runs in context_'s event loop.
    engine_ = speech::makeSpeechDispatcher(std::move(events), [context](std::function<void()> fn) {
        QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
    });
}

void ReadAloud::playPause() {
    play();
    // A click toggles the button itself: it shows what came of it.
    showState();
}

void ReadAloud::play() {
    switch (cursor_.state()) {
    case State::Reading:
        cursor_.pause();
        // Pausing keeps the cursor's place and only silences the engine.
        engine_->stop();
        showState();
        return;
    case State::Paused:
        // Reading resumes only while the book being read is still the active view. Resuming takes
        // that page's current text.
        if (TPdfControl* v = view(); v && v == shelf_.activeView()) {
            send(cursor_.resume(v->PageReadingText().text));
            return;
        }
        stop(); // another book in front: it is read from its page
        break;
    case State::Idle:
        break;
    }
    if (!shelf_.activeView())
        return;
    // An engine that failed is made anew: the daemon may be there now.
    if (engine_ && !engineReady_ && !playWhenReady_)
        engine_.reset();
    ensureEngine();
    // While the engine gets ready, the tab is remembered so that ready() reads only if the same
    // tab is still in front.
    if (!engineReady_) {
        playWhenReady_ = true;
        tab_ = shelf_.activeIndex();
        return;
    }
    startReading();
}

void ReadAloud::startReading() {
    TPdfControl* v = shelf_.activeView();
    if (!v)
        return;
    // With no voice to use, a warning is shown and reading does not start.
    if (!speech::chooseVoice(voices_, preferences_.readAloudVoice())) {
        dialogs_.warning(kNoIndonesianVoice);
        return;
    }
    tab_ = shelf_.activeIndex();
    const ReadingText& text = v->PageReadingText();
    // The selection, else the caret, else the page's top.
    int from = 0;
    if (v->SelLength() > 0)
        from = text.offsetOfChar(v->SelStart());
    else if (v->CaretBrowsing())
        from = v->CaretOffset();
    send(cursor_.start(v->PageIndex(), text.text, from));
}

void ReadAloud::send(const speech::ReadingCursor::Utterance& u) {
    const double speed = preferences_.readAloudSpeed();
    const speech::Voice* voice = speech::chooseVoice(voices_, preferences_.readAloudVoice());
    speech::SpeechRequest request;
    request.id = u.id;
    request.ssml = speech::atPace(u.text.ssml, speech::prosodyPercent(speed));
    // The default is the daemon's own Indonesian voice, asked for by language.
    const bool chosen = voice && !preferences_.readAloudVoice().empty();
    // An empty name leaves the choice to the daemon, which picks by language.
    request.voice = chosen ? voice->name : std::string();
    request.language = voice ? voice->language : speech::kDefaultLanguage;
    request.rate = speech::speechRate(speed);
    engine_->speak(std::move(request));
    showState();

    // While the daemon speaks its first word: where each word is on the page.
    wordRects_.clear();
    TPdfControl* v = view();
    TPdfPage* page = v ? v->CurrentPage() : nullptr;
    if (!page)
        return;
    const ReadingText& text = v->PageReadingText();
    // One entry is made per spoken word, in word order, so a mark's index picks its rectangles.
    wordRects_.reserve(u.text.words.size());
    for (const speech::SpokenWord& w : u.text.words) {
        // The word's offsets map to an inclusive range of page characters. For example, characters
        // 40 to 44 ask for 5 rectangles.
        const auto [first, last] = text.pageCharsOf(w.start, w.end);
        try {
            // One mark a line, as a search match is, however the glyphs are placed.
            wordRects_.push_back(joinMatchRects(page->TextRects(first, last - first + 1)));
        } catch (const std::exception&) {
            wordRects_.emplace_back(); // spoken, not marked
        }
    }
}

void ReadAloud::ready(std::vector<speech::Voice> voices) {
    voices_ = std::move(voices);
    engineReady_ = true;
    bar_.showVoices(speech::voiceMenu(voices_), preferences_.readAloudVoice());
    // Read only if the book the member pressed play on is still in front.
    if (std::exchange(playWhenReady_, false) && tab_ == shelf_.activeIndex())
        startReading();
    showState();
}

void ReadAloud::unavailable(const std::string& why) {
    // The engine is dropped at the next play, not inside its own call.
    engineReady_ = false;
    playWhenReady_ = false;
    voices_.clear();
    if (TPdfControl* v = view())
        v->setSpokenWord({});
    // The cursor goes back to idle, so the next play starts fresh.
    cursor_.stop();
    showState();
    dialogs_.warning(why);
}

void ReadAloud::marked(int id, const std::string& mark) {
    // Marks the cursor does not accept are ignored.
    if (!cursor_.mark(id, mark))
        return;
    const std::optional<int> index = speech::markIndex(mark);
    TPdfControl* v = view();
    // A mark that does not parse, or lies past the known words, leaves the highlight as it is.
    if (!v || !index || *index >= static_cast<int>(wordRects_.size()))
        return;
    v->setSpokenWord(wordRects_[static_cast<std::size_t>(*index)]);
    // Listening is reading, for the idle rule.
    if (reader::TReaderSettings* s = shelf_.settingsOfTab(tab_))
        reader::readingOnPage(*s);
}

void ReadAloud::ended(int id) {
    TPdfControl* v = view();
    if (!v)
        return;
    // The page count lets the cursor choose between turning the page and finishing.
    switch (cursor_.ended(id, v->PageCount())) {
    case speech::ReadingCursor::Next::Nothing:
        return;
    case speech::ReadingCursor::Next::TurnPage: {
        // turning_ is set during this turn, so pageShown does not take the reader's own page turn
        // as the member's.
        turning_ = true;
        v->setPageIndex(cursor_.page() + 1);
        turning_ = false;
        // The new page is read from its first character.
        send(cursor_.start(v->PageIndex(), v->PageReadingText().text, 0));
        return;
    }
    case speech::ReadingCursor::Next::Finished:
        v->setSpokenWord({});
        wordRects_.clear();
        showState();
        return;
    }
}

void ReadAloud::stop() {
    // A pending start is abandoned even when nothing is being read yet.
    playWhenReady_ = false;
    if (cursor_.state() == State::Idle)
        return;
    cursor_.stop();
    if (engine_)
        engine_->stop();
    if (TPdfControl* v = view())
        v->setSpokenWord({});
    wordRects_.clear();
    showState();
}

void ReadAloud::chooseSpeed(int speedIndex) {
    // A speed index outside kSpeeds is ignored.
    if (speedIndex < 0 || speedIndex >= static_cast<int>(speech::kSpeeds.size()))
        return;
    preferences_.setReadAloudSpeed(speech::kSpeeds[static_cast<std::size_t>(speedIndex)]);
    bar_.showSpeed(speedIndex);
    // Heard at once: from the word being spoken, at the new pace.
    if (TPdfControl* v = view(); v && cursor_.state() == State::Reading) {
        // Pausing and resuming sends the current word again, at the new pace.
        cursor_.pause();
        send(cursor_.resume(v->PageReadingText().text));
    }
}

void ReadAloud::chooseVoice(const std::string& voice) {
    preferences_.setReadAloudVoice(voice);
    // The new voice is heard at once, in the same way as a new speed.
    if (TPdfControl* v = view(); v && cursor_.state() == State::Reading) {
        cursor_.pause();
        send(cursor_.resume(v->PageReadingText().text));
    }
}

void ReadAloud::pageShown(const TPdfControl* shown) {
    // A page change in the book being read, other than the reader's own turn, stops reading.
    // Changes in other views are ignored.
    if (!turning_ && cursor_.state() != State::Idle && shown == view())
        stop();
}

void ReadAloud::tabShown(int index) {
    // Switching to any other tab stops reading.
    if (cursor_.state() != State::Idle && index != tab_)
        stop();
}

void ReadAloud::bookClosed(int index) {
    if (index == tab_)
        stop();
}

// The engine is dropped as well, so the next play makes a new one.
void ReadAloud::release() {
    stop();
    engine_.reset();
    engineReady_ = false;
}

TPdfControl* ReadAloud::view() const {
    // A tab_ of -1, or one out of range, gives no view.
    return tab_ >= 0 && tab_ < static_cast<int>(shelf_.tabs.size())
               ? shelf_.tabs[static_cast<std::size_t>(tab_)].view
               : nullptr;
}

void ReadAloud::showState() {
    // Waiting for the engine to answer counts as reading: play was pressed.
    bar_.showReading(cursor_.state() == State::Reading || playWhenReady_);
}

} // namespace sumberlaras
