/*
 * Tracks one read-aloud session through a request id that only grows. start builds the spoken text
 * and hands out a new id. mark and ended act only on the current id while reading, so pause, stop
 * and each new start, which all move the id on, leave late events of an older request without
 * effect. resume restarts the same page from where the marked word begins.
 */
#include "reader/speech/ReadingCursor.h"

namespace sumberlaras::speech {

const std::u16string ReadingCursor::kNoTextNotice = u"Halaman ini tidak memiliki teks";

ReadingCursor::Utterance ReadingCursor::start(int page, const std::u16string& text, int offset) {
    state_ = State::Reading;
    page_ = page;
    from_ = offset;
    marked_.reset();
    text_ = spokenText(text, offset, kNoTextNotice);
    // The id is raised before it is returned, so each request's id is larger than any before it
    // and older ids fail the checks in mark and ended.
    return Utterance{++id_, page_, text_};
}

ReadingCursor::Utterance ReadingCursor::resume(const std::u16string& text) {
    // With no word marked yet, the page is read again from the offset the paused request began at.
    const int from = marked_ ? marked_->start : from_;
    const std::optional<SpokenWord> kept = marked_;
    // start clears the mark, which is why it is saved first and put back after.
    Utterance u = start(page_, text, from);
    marked_ = kept; // shown until the first mark of the new request
    return u;
}

void ReadingCursor::pause() {
    if (state_ != State::Reading)
        return;
    state_ = State::Paused;
    ++id_; // what the stopped request still tells is dropped
}

void ReadingCursor::stop() {
    state_ = State::Idle;
    marked_.reset();
    text_ = {};
    ++id_;
}

std::optional<SpokenWord> ReadingCursor::mark(int id, const std::string& name) {
    if (state_ != State::Reading || id != id_)
        return std::nullopt;
    const std::optional<int> index = markIndex(name);
    if (!index || *index >= static_cast<int>(text_.words.size()))
        return std::nullopt;
    // The index counts words from the request's first word, matching the order spokenText put the
    // marks in.
    marked_ = text_.words[static_cast<std::size_t>(*index)];
    return marked_;
}

ReadingCursor::Next ReadingCursor::ended(int id, int pageCount) {
    if (state_ != State::Reading || id != id_)
        return Next::Nothing;
    // On page 3 of 5, 4 < 5 gives TurnPage; on page 4, 5 < 5 fails and reading stops. The page is
    // not advanced here, so the caller starts the next page itself.
    if (page_ + 1 < pageCount)
        return Next::TurnPage;
    stop();
    return Next::Finished;
}

} // namespace sumberlaras::speech
