#pragma once

#include <array>
#include <string>
#include <vector>

#include "reader/speech/SpeechEngine.h"

namespace sumberlaras::speech {

// The speeds offered, slowest first, as factors of the normal pace.
inline constexpr std::array<double, 9> kSpeeds = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
inline constexpr int kNormalSpeed = 2; // 1x

// How a speed is shown: "1,25×", with the decimal comma.
std::string speedLabel(double speed);
// The offered speed nearest to `speed`, by its index.
int nearestSpeed(double speed);

// speech-dispatcher's rate (-100..100) for a speed, by the espeak-ng module's
// words a minute: 80 at -100, 170 at 0, 449 at 100. Faster than that the
// rest is asked of the voice in the SSML (see prosodyPercent).
int speechRate(double speed);
// The SSML prosody rate, in percent, for what the rate cannot reach; 100 when
// it reaches it.
int prosodyPercent(double speed);

// The language read aloud by default.
inline const std::string kDefaultLanguage = "id";
bool speaksIndonesian(const Voice& voice);
// The voice to speak with: the one chosen by name when the engine offers it,
// else the first Indonesian one; null when there is neither.
const Voice* chooseVoice(const std::vector<Voice>& offered, const std::string& chosen);

// The voices a member chooses from: one of each (an engine's variants, named
// "voice+variant", left out unless there is nothing else), Indonesian first.
std::vector<Voice> voiceMenu(const std::vector<Voice>& offered);

} // namespace sumberlaras::speech
