// speech-dispatcher itself, a private one started by the test: Indonesian
// sentences spoken with a mark before every word; and the message when there
// is no daemon to speak.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reader/speech/SpeechChoices.h"
#include "reader/speech/SpeechDispatcher.h"
#include "reader/speech/SpokenText.h"
#include "tests/reader/speech/OwnerQueue.h"
#include "tests/reader/speech/PrivateSpeechDispatcher.h"

namespace sumberlaras::testing {
namespace {

using namespace std::chrono_literals;

// What an engine told, in order.
struct Told {
    std::optional<std::vector<speech::Voice>> voices;
    std::optional<std::string> unavailable;
    std::vector<std::pair<int, std::string>> marks;
    std::vector<int> ended;

    speech::SpeechEvents events() {
        return {[this](std::vector<speech::Voice> v) { voices = std::move(v); },
                [this](std::string why) { unavailable = std::move(why); },
                [this](int id, std::string mark) { marks.emplace_back(id, std::move(mark)); },
                [this](int id) { ended.push_back(id); }};
    }
};

TEST(SpeechDispatcher, SpeaksIndonesianSentencesMarkingEveryWordOnceInOrder) {
    if (!PrivateSpeechDispatcher::installed())
        GTEST_SKIP() << "speech-dispatcher with espeak-ng is not installed";
    PrivateSpeechDispatcher daemon;
    ASSERT_TRUE(daemon.ready()) << "the private speech-dispatcher did not start";
    OwnerQueue owner;
    Told told;
    auto engine = speech::makeSpeechDispatcher(told.events(), owner.poster(),
                                               {daemon.address(), /*autospawn=*/false});
    ASSERT_TRUE(owner.runUntil([&] { return told.voices || told.unavailable; }, 30s));
    ASSERT_FALSE(told.unavailable) << *told.unavailable;
    const speech::Voice* voice = speech::chooseVoice(*told.voices, "");
    ASSERT_TRUE(voice) << "no Indonesian voice offered";

    // Sentences ending in each way, and a paragraph: a mark after a sentence's
    // end is the one most easily lost.
    const std::u16string passage = u"Anak-anak membaca buku cerita di perpustakaan desa. Apakah "
                                   u"mereka senang? Tentu saja!\nSetiap hari Sabtu & Minggu "
                                   u"mereka datang: pagi dan sore.";
    const speech::SpokenText spoken = speech::spokenText(passage, 0, u"");
    ASSERT_EQ(spoken.words.size(), 22u);
    engine->speak({7, spoken.ssml, voice->name, "id", 0});
    ASSERT_TRUE(owner.runUntil([&] { return !told.ended.empty() || told.unavailable; }, 60s))
        << "the sentence was not spoken to its end";
    ASSERT_FALSE(told.unavailable) << *told.unavailable;
    EXPECT_EQ(told.ended, std::vector<int>{7});
    std::vector<std::pair<int, std::string>> expected;
    for (std::size_t w = 0; w < spoken.words.size(); ++w)
        expected.emplace_back(7, "w" + std::to_string(w));
    EXPECT_EQ(told.marks, expected);
}

// Stopped, a request tells nothing more; the next one speaks to its end.
TEST(SpeechDispatcher, AStoppedRequestTellsNothingMore) {
    if (!PrivateSpeechDispatcher::installed())
        GTEST_SKIP() << "speech-dispatcher with espeak-ng is not installed";
    PrivateSpeechDispatcher daemon;
    ASSERT_TRUE(daemon.ready());
    OwnerQueue owner;
    Told told;
    auto engine =
        speech::makeSpeechDispatcher(told.events(), owner.poster(), {daemon.address(), false});
    ASSERT_TRUE(owner.runUntil([&] { return told.voices || told.unavailable; }, 30s));
    ASSERT_FALSE(told.unavailable);
    const speech::SpokenText first = speech::spokenText(
        u"Satu dua tiga empat lima enam tujuh delapan sembilan sepuluh.", 0, u"");
    engine->speak({1, first.ssml, "", "id", 0});
    engine->stop();
    const speech::SpokenText second = speech::spokenText(u"Selesai dibaca.", 0, u"");
    engine->speak({2, second.ssml, "", "id", 0});
    ASSERT_TRUE(owner.runUntil([&] { return !told.ended.empty() || told.unavailable; }, 60s));
    EXPECT_EQ(told.ended, std::vector<int>{2});
    for (const auto& [id, mark] : told.marks)
        EXPECT_EQ(id, 2) << mark;
    EXPECT_EQ(told.marks.size(), second.words.size());
}

// No daemon where the engine looks, and none to start: one message, and the
// engine asks nothing more of anyone.
TEST(SpeechDispatcher, WithoutADaemonItSaysWhyOnce) {
    TempFolder nowhere;
    OwnerQueue owner;
    Told told;
    auto engine = speech::makeSpeechDispatcher(told.events(), owner.poster(),
                                               {"unix_socket:" + nowhere.file("none.sock"), false});
    ASSERT_TRUE(owner.runUntil([&] { return told.unavailable.has_value(); }, 30s));
    EXPECT_EQ(*told.unavailable, speech::kSpeechMissing);
    engine->speak({1, "<speak>Halo</speak>", "", "id", 0});
    engine->stop();
    engine.reset(); // returns without waiting on a daemon
    EXPECT_FALSE(told.voices);
    EXPECT_TRUE(told.marks.empty());
    EXPECT_TRUE(told.ended.empty());
}

} // namespace
} // namespace sumberlaras::testing
