#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reader/speech/SpeechEngine.h"

#include <speech-dispatcher/libspeechd.h>

namespace sumberlaras::speech {

struct SpeechDispatcherOptions;

// Where a connection's index marks and message ends go, on libspeechd's
// events thread: `mark` empty for the end of message `msg`.
class SpeechdListener {
public:
    virtual ~SpeechdListener() = default;
    virtual void told(std::size_t msg, std::optional<std::string> mark) = 0;
};

// A libspeechd connection in SSML mode telling index marks and message ends
// to its listener for as long as it is open; closed with its handle.
class SpeechdConnection {
public:
    // Null when the daemon cannot be reached (nor started, with autospawn).
    static std::unique_ptr<SpeechdConnection> open(const SpeechDispatcherOptions& options,
                                                   std::weak_ptr<SpeechdListener> listener);
    ~SpeechdConnection();
    SpeechdConnection(const SpeechdConnection&) = delete;
    SpeechdConnection& operator=(const SpeechdConnection&) = delete;

    SPDConnection* get() const { return c_; }
    // The socket, to break a call the daemon never answers from another thread.
    int socket() const;
    std::vector<Voice> voices() const;

private:
    SpeechdConnection(SPDConnection* c, std::size_t client) : c_(c), client_(client) {}
    SPDConnection* c_;
    std::size_t client_;
};

} // namespace sumberlaras::speech
