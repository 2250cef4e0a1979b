#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reader/speech/SpeechEngine.h"

namespace sumberlaras::testing {

// A speech engine the test plays: it writes down what it is asked to speak
// and to stop, and tells what the test says, when the test says it.
class ScriptedSpeech {
public:
    speech::MakeSpeechEngine factory() {
        return [this](speech::SpeechEvents events) {
            events_ = std::move(events);
            ++made;
            return std::make_unique<Engine>(*this);
        };
    }

    // What the reader asked for, in order.
    std::vector<speech::SpeechRequest> spoken;
    int stops = 0;
    int made = 0; // engines made
    bool alive = false;

    const speech::SpeechRequest& last() const { return spoken.back(); }

    void becomeReady(std::vector<speech::Voice> voices = {{"English", "en"},
                                                          {"Indonesian", "id"},
                                                          {"Indonesian+Alex", "id"},
                                                          {"Malay", "ms"}}) {
        events_.ready(std::move(voices));
    }
    void becomeUnavailable(const std::string& why) { events_.unavailable(why); }
    // The mark before word `index` of the last request, or a request's own.
    void markWord(int index) { mark(last().id, index); }
    void mark(int request, int index) { events_.mark(request, "w" + std::to_string(index)); }
    void endLast() { events_.ended(last().id); }
    void end(int request) { events_.ended(request); }

private:
    class Engine final : public speech::SpeechEngine {
    public:
        explicit Engine(ScriptedSpeech& s) : s_(s) { s_.alive = true; }
        ~Engine() override { s_.alive = false; }
        void speak(speech::SpeechRequest request) override {
            s_.spoken.push_back(std::move(request));
        }
        void stop() override { ++s_.stops; }

    private:
        ScriptedSpeech& s_;
    };

    speech::SpeechEvents events_;
};

} // namespace sumberlaras::testing
