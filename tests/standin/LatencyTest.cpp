// The stand-in's latency: every answer waits, as over a network, whatever it answers.
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/standin/Client.h"

namespace standin::testing {
namespace {

using Clock = std::chrono::steady_clock;

// One case: a label for the failure trace, the request to send, and the status its answer must
// still have despite the wait.
struct Exchange {
    const char* what;
    std::function<Answer(const Client&)> send;
    long status;
};

// A success, a sign-in refused in its body yet answered 200, a missing document and an unknown
// path, so the wait is checked on hits and misses alike.
std::vector<Exchange> exchanges() {
    return {
        {"a region list", [](const Client& c) { return c.get("/api/generic/provinsi"); }, 200},
        {"a refused sign-in",
         [](const Client& c) {
             // The form's uuid U1 is the same value given to clientHeaders.
             return c.postForm("/api/wl/executeLogin", "user=a%40b.id&pass=x&uuid=U1",
                               clientHeaders("U1"));
         },
         200},
        {"a missing document", [](const Client& c) { return c.get("/pc/swr/buku-SL-999.pdf"); },
         404},
        {"an unknown path", [](const Client& c) { return c.get("/tidak/ada"); }, 404},
    };
}

// Each exchange answered as usual, none sooner than `ms` after it was sent.
void expectEveryAnswerWaits(const Client& client, int ms) {
    for (const Exchange& e : exchanges()) {
        SCOPED_TRACE(e.what);
        // Timed around the whole send; only a lower bound is checked, since a busy machine may
        // take longer than the latency.
        const auto sent = Clock::now();
        const Answer answer = e.send(client);
        EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(ms));
        EXPECT_EQ(answer.status, e.status);
    }
}

// Empty state folder (a fresh temporary one), no reset, any free port, and the latency given at
// start on the command line.
TEST(LatencyTest, TheCommandLineOptionDelaysEveryAnswer) {
    sumberlaras::testing::Standin standin({}, false, 0, {"--latency-ms", "120"});
    const Client client(standin);
    expectEveryAnswerWaits(client, 120);

    // A planned failure is an answer too.
    standin.failNext("/api/generic/provinsi", "http500");
    const auto sent = Clock::now();
    EXPECT_EQ(client.get("/api/generic/provinsi").status, 500);
    EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(120));
}

// Started with no latency option; the wait is set later through the control interface.
TEST(LatencyTest, TheControlInterfaceSetsItWhileTheServiceRuns) {
    sumberlaras::testing::Standin standin;
    const Client client(standin);
    standin.setLatency(150);
    expectEveryAnswerWaits(client, 150);

    struct Refused {
        const char* body;
    };
    // None of these is an object with a whole-number "ms" the service accepts: negative, 10001, a
    // string, a fraction, absent, an array, not JSON. The client posts them directly because
    // setLatency would throw on the 400.
    for (const Refused& r : std::vector<Refused>{{R"({"ms":-1})"},
                                                 {R"({"ms":10001})"},
                                                 {R"({"ms":"20"})"},
                                                 {R"({"ms":2.5})"},
                                                 {R"({})"},
                                                 {R"([20])"},
                                                 {"dua puluh"}}) {
        SCOPED_TRACE(r.body);
        EXPECT_EQ(client.postJson("/control/latency", r.body).status, 400);
    }
}

TEST(LatencyTest, AnUnusableValueIsRefusedAtStart) {
    for (const char* value : {"-1", "abc", "", "20ms", "10001", "99999999999999999999"}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(sumberlaras::testing::Standin({}, false, 0, {"--latency-ms", value}),
                     std::runtime_error);
    }
    // The option with no value after it.
    EXPECT_THROW(sumberlaras::testing::Standin({}, false, 0, {"--latency-ms"}), std::runtime_error);
}

} // namespace
} // namespace standin::testing
