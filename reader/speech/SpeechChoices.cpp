/*
 * Turns a speed factor into what is shown and what is sent, and picks the voices to offer.
 * speechRate covers speeds up to the top of speech-dispatcher's rate scale. prosodyPercent asks
 * the SSML for whatever lies beyond that, so the two together give the full speed.
 */
#include "reader/speech/SpeechChoices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sumberlaras::speech {

namespace {
// The words-a-minute anchors of the rate scale: its -100, 0 and +100.
constexpr double kMinWpm = 80, kNormalWpm = 170, kMaxWpm = 449;
} // namespace

std::string speedLabel(double speed) {
    char text[16];
    // "%g" prints 0.5 as "0.5" and 1.25 as "1.25"; 16 bytes hold any of the offered speeds.
    std::snprintf(text, sizeof text, "%g", speed);
    std::string label(text);
    std::replace(label.begin(), label.end(), '.', ',');
    return label + "\u00D7";
}

int nearestSpeed(double speed) {
    int best = kNormalSpeed;
    // The comparison is strict, so on a tie the earlier index stays: 0.625 gives index 0, not 1.
    for (int i = 0; i < static_cast<int>(kSpeeds.size()); ++i)
        if (std::abs(kSpeeds[i] - speed) < std::abs(kSpeeds[best] - speed))
            best = i;
    return best;
}

int speechRate(double speed) {
    const double wpm = speed * kNormalWpm;
    // Slower and faster paces are scaled on separate spans. 0.5 gives 85 wpm, (85-170)/90*100 =
    // -94.4, so -94. 2 gives 340 wpm, 170/279*100 = 60.9, so 61. 3 gives 510 wpm, 121.9, clamped
    // to 100.
    const double rate = wpm < kNormalWpm ? (wpm - kNormalWpm) / (kNormalWpm - kMinWpm) * 100
                                         : (wpm - kNormalWpm) / (kMaxWpm - kNormalWpm) * 100;
    return static_cast<int>(std::lround(std::clamp(rate, -100.0, 100.0)));
}

int prosodyPercent(double speed) {
    const double wpm = speed * kNormalWpm;
    // 2.5 gives 425 wpm, within the rate's reach, so 100. 3 gives 510/449*100 = 113.6, so 114.
    return wpm <= kMaxWpm ? 100 : static_cast<int>(std::lround(wpm / kMaxWpm * 100));
}

bool speaksIndonesian(const Voice& voice) {
    const std::string& l = voice.language;
    return l == "id" || l.rfind("id-", 0) == 0 || l.rfind("id_", 0) == 0 || l == "in";
}

const Voice* chooseVoice(const std::vector<Voice>& offered, const std::string& chosen) {
    // An empty name never matches, so the language fallback is used.
    if (!chosen.empty())
        for (const Voice& v : offered)
            if (v.name == chosen)
                return &v;
    for (const Voice& v : offered)
        if (speaksIndonesian(v))
            return &v;
    return nullptr;
}

std::vector<Voice> voiceMenu(const std::vector<Voice>& offered) {
    std::vector<Voice> menu;
    for (const Voice& v : offered)
        if (v.name.find('+') == std::string::npos)
            menu.push_back(v);
    if (menu.empty())
        menu = offered;
    // The stable partition keeps the engine's order within the Indonesian group and within the
    // rest.
    std::stable_partition(menu.begin(), menu.end(),
                          [](const Voice& v) { return speaksIndonesian(v); });
    return menu;
}

} // namespace sumberlaras::speech
