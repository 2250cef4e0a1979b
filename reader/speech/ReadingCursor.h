#pragma once

#include <optional>
#include <string>

#include "reader/speech/SpokenText.h"

namespace sumberlaras::speech {

// Where reading aloud is: the page spoken, the request that speaks it and the
// word last marked. Pause is a stop that keeps the marked word, so that
// speaking again starts there. Events of a request no longer spoken are
// recognised and dropped.
class ReadingCursor {
public:
    enum class State { Idle, Reading, Paused };
    // What follows a request spoken to its end.
    enum class Next { Nothing, TurnPage, Finished };

    // What to send: the request's id, its page and text.
    struct Utterance {
        int id = 0;
        int page = 0;
        SpokenText text;
        bool notice() const { return text.words.empty(); }
    };

    // Reading `page` (its reading text `text`) from `offset`.
    Utterance start(int page, const std::u16string& text, int offset);
    // After a pause: the same page again, from the word marked at the pause.
    Utterance resume(const std::u16string& text);
    void pause();
    void stop();

    // A mark of request `id`: the word it names, now the marked one; nothing
    // for a request no longer spoken or a mark it does not have.
    std::optional<SpokenWord> mark(int id, const std::string& name);
    // Request `id` was spoken to its end: the next page of `pageCount`, or the
    // end of the book.
    Next ended(int id, int pageCount);

    State state() const { return state_; }
    int page() const { return page_; }
    // The request being spoken; -1 while none is.
    int speaking() const { return state_ == State::Reading ? id_ : -1; }
    const std::optional<SpokenWord>& markedWord() const { return marked_; }

    static const std::u16string kNoTextNotice;

private:
    State state_ = State::Idle;
    int id_ = 0;
    int page_ = 0;
    int from_ = 0; // where the request's text starts on the page
    SpokenText text_;
    std::optional<SpokenWord> marked_;
};

} // namespace sumberlaras::speech
