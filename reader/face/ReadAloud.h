#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QObject>

#include "base/Dialogs.h"
#include "reader/engine/PdfTypes.h"
#include "reader/speech/ReadingCursor.h"
#include "reader/speech/SpeechEngine.h"

namespace sumberlaras {

class ReadAloudBar;
class ReaderPreferences;
class ReaderShelf;
class TPdfControl;

// Reading the book in front aloud, word by word: from the selection, the
// caret or the page's top, the spoken word marked on the page, the page
// turned at its end. The speech engine is made at the first play; its
// cursor (reader/speech) decides, this part shows and turns.
class ReadAloud {
public:
    // `makeEngine` null: speech-dispatcher.
    ReadAloud(ReaderShelf& shelf, ReaderPreferences& preferences, Dialogs& dialogs,
              ReadAloudBar& bar, speech::MakeSpeechEngine makeEngine);
    ~ReadAloud();

    void playPause();
    void stop();
    void chooseSpeed(int speedIndex);
    void chooseVoice(const std::string& voice);

    // A page view showed another page: unless reading turned it, the member
    // did, and reading stops.
    void pageShown(const TPdfControl* view);
    // Another tab in front, a book's tab freed, the window closing.
    void tabShown(int index);
    void bookClosed(int index);
    void release();

    speech::ReadingCursor::State state() const { return cursor_.state(); }
    // The tab read, -1 for none.
    int tab() const { return cursor_.state() == speech::ReadingCursor::State::Idle ? -1 : tab_; }

private:
    void play();
    void ensureEngine();
    void ready(std::vector<speech::Voice> voices);
    void unavailable(const std::string& why);
    void marked(int id, const std::string& mark);
    void ended(int id);

    void startReading();
    // Sends the utterance, then finds where its words are on the page.
    void send(const speech::ReadingCursor::Utterance& u);
    void showWord(const speech::SpokenWord& word);
    TPdfControl* view() const;
    void showState();

    ReaderShelf& shelf_;
    ReaderPreferences& preferences_;
    Dialogs& dialogs_;
    ReadAloudBar& bar_;
    speech::MakeSpeechEngine makeEngine_;
    // What the engine posts runs on this object's thread, and not after it.
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
    std::unique_ptr<speech::SpeechEngine> engine_;
    bool engineReady_ = false;
    bool playWhenReady_ = false;
    std::vector<speech::Voice> voices_;
    speech::ReadingCursor cursor_;
    int tab_ = -1;
    bool turning_ = false; // reading turns the page itself
    // The rectangles of each word of the utterance, found once it is sent.
    std::vector<std::vector<TPdfRect>> wordRects_;
};

} // namespace sumberlaras
