/*
 * Checks the speech choices the reader offers. Speed multipliers map to an espeak rate, an SSML
 * prosody percent and a label. An asked speed snaps to the nearest entry of kSpeeds. A voice is
 * chosen from those offered, and a menu of voices is built.
 */
#include <gtest/gtest.h>

#include "reader/speech/SpeechChoices.h"

namespace sumberlaras::speech {
namespace {

// The rate stops at 100, which is 449 words a minute. At 3× the remaining 510/449 becomes a
// prosody of 114 percent. Labels use a decimal comma and the × sign, and drop trailing zeros.
TEST(SpeechChoices, SpeedsAsRatesOfTheEspeakModule) {
    const struct {
        double speed;
        int rate;
        int prosody;
        const char* label;
    } cases[] = {
        {0.5, -94, 100, "0,5\u00D7"},  // 85 words a minute
        {1.0, 0, 100, "1\u00D7"},      // 170
        {1.25, 15, 100, "1,25\u00D7"}, // 212
        {2.0, 61, 100, "2\u00D7"},     // 340
        {2.5, 91, 100, "2,5\u00D7"},   // 425
        {3.0, 100, 114, "3\u00D7"},    // 510: 449 and the rest in the SSML
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(speechRate(c.speed), c.rate);
        EXPECT_EQ(prosodyPercent(c.speed), c.prosody);
        EXPECT_EQ(speedLabel(c.speed), c.label);
    }
}

TEST(SpeechChoices, NearestOfferedSpeed) {
    const struct {
        double asked;
        double offered;
    } cases[] = {{0.1, 0.5}, {1.1, 1.0}, {1.2, 1.25}, {2.8, 3.0}, {9, 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(kSpeeds[nearestSpeed(c.asked)], c.offered);
    }
}

TEST(SpeechChoices, TheVoiceChosenElseTheFirstIndonesian) {
    const std::vector<Voice> offered = {
        {"English", "en"}, {"Indonesian", "id"}, {"Indonesian+Alex", "id"}, {"Malay", "ms"}};
    // The chosen voice is used while it is offered. Otherwise the first voice whose language is
    // "id", or "id-" with a region, is used. With no such voice the result is null.
    const struct {
        const char* name;
        std::vector<Voice> voices;
        std::string chosen;
        const char* voice; // null: none
    } cases[] = {
        {"default", offered, "", "Indonesian"},
        {"chosen", offered, "Malay", "Malay"},
        {"chosen and gone", offered, "Javanese", "Indonesian"},
        {"region tag", {{"English", "en"}, {"Bahasa", "id-ID"}}, "", "Bahasa"},
        {"none Indonesian", {{"English", "en"}}, "", nullptr},
        {"none at all", {}, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Voice* v = chooseVoice(c.voices, c.chosen);
        if (!c.voice) {
            EXPECT_EQ(v, nullptr);
        } else {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->name, c.voice);
        }
    }
}

// The voices to choose from: one of each kind (no variants), Indonesian first.
TEST(SpeechChoices, TheVoiceMenu) {
    // Names with "+" are dropped when plain voices exist and kept when there are only such names.
    // In both cases Indonesian voices come first.
    const struct {
        const char* name;
        std::vector<Voice> offered;
        std::vector<std::string> menu;
    } cases[] = {
        {"variants left out",
         {{"English", "en"},
          {"English+Alex", "en"},
          {"Indonesian", "id"},
          {"Indonesian+Adam", "id"},
          {"Malay", "ms"}},
         {"Indonesian", "English", "Malay"}},
        {"only variants", {{"a+x", "en"}, {"b+y", "id"}}, {"b+y", "a+x"}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (const Voice& v : voiceMenu(c.offered))
            names.push_back(v.name);
        EXPECT_EQ(names, c.menu);
    }
}

} // namespace
} // namespace sumberlaras::speech
