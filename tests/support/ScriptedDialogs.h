/*
 * Stands in for the program's dialogs: each prompt is answered from a first-in, first-out queue
 * the test fills beforehand, and each question asked is recorded. The answer methods enqueue;
 * show, saveFileName, chooseColor and chooseFont dequeue, falling back to Yes or Ok for message
 * boxes and to a cancel for choosers when their queue is empty. One mutex guards every queue and
 * record, so the program may ask from any thread while the test reads copies through shown, texts
 * and the question getters. clear empties queues and records alike.
 */
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Dialogs.h"

namespace sumberlaras::testing {

// Answers dialogs from a queue (OK/Yes when the queue is empty) and records
// every one shown, so no test ever blocks on a modal box.
class ScriptedDialogs final : public Dialogs {
public:
    // One record per message shown or information given; `answer` is what the program got back.
    struct Shown {
        DialogKind kind;
        std::string text;
        DialogButtons buttons;
        DialogAnswer answer;
        bool modal = true; // false for an information that holds nothing up
    };

    void answerNext(DialogAnswer a) {
        std::lock_guard lock(mutex_);
        answers_.push_back(a);
    }

    // The next save chooser picks this file, or is cancelled with nothing.
    void answerSaveFile(std::optional<std::string> file) {
        std::lock_guard lock(mutex_);
        files_.push_back(std::move(file));
    }

    DialogAnswer show(DialogKind kind, const std::string& text, DialogButtons buttons) override {
        std::lock_guard lock(mutex_);
        // Default when nothing is queued: Yes for Yes and YesNo buttons, Ok for every other set,
        // so an unscripted question takes its confirming path.
        DialogAnswer a = buttons == DialogButtons::YesNo || buttons == DialogButtons::Yes
                             ? DialogAnswer::Yes
                             : DialogAnswer::Ok;
        // Queued answers are taken in order whatever the kind or text, so an answer meant for one
        // dialog goes to whichever dialog comes first.
        if (!answers_.empty()) {
            a = answers_.front();
            answers_.pop_front();
        }
        shown_.push_back({kind, text, buttons, a});
        return a;
    }

    // An information takes no queued answer, so one shown between two scripted questions does not
    // shift their answers.
    void inform(const std::string& text) override {
        std::lock_guard lock(mutex_);
        shown_.push_back(
            {DialogKind::Information, text, DialogButtons::Ok, DialogAnswer::Ok, false});
    }

    // Cancelled when no answer is queued.
    std::optional<std::string> saveFileName(const SaveFileQuestion& question) override {
        // The question is recorded even when the chooser ends up cancelled.
        std::lock_guard lock(mutex_);
        saveQuestions_.push_back(question);
        if (files_.empty())
            return std::nullopt;
        // A queued std::nullopt cancels just as an empty queue does, but only for this one
        // chooser.
        std::optional<std::string> f = std::move(files_.front());
        files_.pop_front();
        return f;
    }
    // The next colour or font chooser takes this answer; cancelled when none
    // is queued.
    void answerColor(std::optional<uint32_t> c) {
        std::lock_guard lock(mutex_);
        colors_.push_back(c);
    }
    void answerFont(std::optional<FontChoice> f) {
        std::lock_guard lock(mutex_);
        fonts_.push_back(std::move(f));
    }
    std::optional<uint32_t> chooseColor(uint32_t initial) override {
        std::lock_guard lock(mutex_);
        colorQuestions_.push_back(initial);
        return takeFront(colors_);
    }
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override {
        std::lock_guard lock(mutex_);
        fontQuestions_.push_back(initial);
        return takeFront(fonts_);
    }
    // The presets the choosers were opened with.
    std::vector<uint32_t> colorQuestions() const {
        std::lock_guard lock(mutex_);
        return colorQuestions_;
    }
    std::vector<FontChoice> fontQuestions() const {
        std::lock_guard lock(mutex_);
        return fontQuestions_;
    }

    std::vector<SaveFileQuestion> saveQuestions() const {
        std::lock_guard lock(mutex_);
        return saveQuestions_;
    }

    // Returns a copy taken under the lock, so the test may read it while the program keeps adding.
    std::vector<Shown> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }
    std::vector<std::string> texts() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& s : shown_)
            out.push_back(s.text);
        return out;
    }
    // Drops answers queued but never used as well, so none carries over into later steps.
    void clear() {
        std::lock_guard lock(mutex_);
        shown_.clear();
        answers_.clear();
        files_.clear();
        saveQuestions_.clear();
        colors_.clear();
        fonts_.clear();
        colorQuestions_.clear();
        fontQuestions_.clear();
    }

private:
    // Callers hold mutex_ already; this does no locking of its own.
    template <class T> static std::optional<T> takeFront(std::deque<std::optional<T>>& queue) {
        if (queue.empty())
            return std::nullopt;
        std::optional<T> front = std::move(queue.front());
        queue.pop_front();
        return front;
    }

    // Mutable so the const getters can lock it.
    mutable std::mutex mutex_;
    std::deque<DialogAnswer> answers_;
    std::vector<Shown> shown_;
    std::deque<std::optional<std::string>> files_;
    std::vector<SaveFileQuestion> saveQuestions_;
    std::deque<std::optional<uint32_t>> colors_;
    std::deque<std::optional<FontChoice>> fonts_;
    std::vector<uint32_t> colorQuestions_;
    std::vector<FontChoice> fontQuestions_;
};

} // namespace sumberlaras::testing
