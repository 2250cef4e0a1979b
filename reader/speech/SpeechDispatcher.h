#pragma once

#include <functional>
#include <memory>
#include <string>

#include "reader/speech/SpeechEngine.h"

namespace sumberlaras::speech {

// Runs a function later on the thread that owns the engine.
using PostToOwner = std::function<void(std::function<void()>)>;

struct SpeechDispatcherOptions {
    // "unix_socket:/path" or "inet_socket:host:port"; empty: the desktop's own
    // speech-dispatcher, started when it is not running.
    std::string address;
    bool autospawn = true;
};

// The speech seam over speech-dispatcher's client library. Every library
// call runs on a thread of the engine's own, so nothing waits on the daemon;
// what it tells reaches the owner through `post`.
std::unique_ptr<SpeechEngine> makeSpeechDispatcher(SpeechEvents events, PostToOwner post,
                                                   SpeechDispatcherOptions options = {});

// The member's words for a daemon that cannot be reached.
inline const std::string kSpeechMissing =
    "Bacakan tidak dapat digunakan: speech-dispatcher tidak terpasang atau tidak dapat "
    "dijalankan. Buku tetap dapat dibaca seperti biasa.";
inline const std::string kSpeechLost =
    "Bacakan berhenti: sambungan ke speech-dispatcher terputus. Buku tetap dapat dibaca seperti "
    "biasa.";

} // namespace sumberlaras::speech
