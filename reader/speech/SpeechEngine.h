#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sumberlaras::speech {

// A voice an engine offers: its name, and its language as a tag ("id", "en-US").
struct Voice {
    std::string name;
    std::string language;
};

// One text to speak: SSML with an index mark before every word, in the voice
// and at the rate chosen. `id` is the caller's, told back with its events.
struct SpeechRequest {
    int id = 0;
    std::string ssml;
    std::string voice;    // a name from the engine's voices; empty: by language
    std::string language; // when no voice is named
    int rate = 0;         // -100..100, 0 the engine's normal pace
};

// What an engine tells its owner, always on the owner's thread.
struct SpeechEvents {
    // Ready to speak, with the voices it offers (possibly none).
    std::function<void(std::vector<Voice> voices)> ready;
    // It cannot speak: why, in words for the member. Nothing more follows.
    std::function<void(std::string why)> unavailable;
    // The mark before a word of request `id` was reached.
    std::function<void(int id, std::string mark)> mark;
    // Request `id` was spoken to its end (not when it was stopped).
    std::function<void(int id)> ended;
};

// The speech seam: the reader speaks through it, tests through a scripted
// engine. Calls never block; an engine starts connecting when it is made and
// tells nothing before its factory has returned it. Pausing is the caller's:
// a stop, then speaking again from the word last marked (a daemon's own pause
// was seen to go on telling marks and to speak nothing on resume).
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Stops what is spoken and speaks the request.
    virtual void speak(SpeechRequest request) = 0;
    // Stops what is spoken; its marks and end are no longer told.
    virtual void stop() = 0;
};

using MakeSpeechEngine = std::function<std::unique_ptr<SpeechEngine>(SpeechEvents events)>;

} // namespace sumberlaras::speech
