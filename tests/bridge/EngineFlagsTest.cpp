/*
 * Checks that engineFlags keeps the flags it is given and appends --process-per-site only when
 * that exact flag is missing.
 */
#include <gtest/gtest.h>

#include "bridge/EngineFlags.h"

using namespace sumberlaras::bridge;

namespace {

struct FlagCase {
    std::string given;
    std::string expected;
};

TEST(EngineFlags, KeepWhatTheEnvironmentGivesAndAddTheProcessModelOnce) {
    const FlagCase cases[] = {
        {"", "--process-per-site"},
        {"--enable-logging", "--enable-logging --process-per-site"},
        {"--enable-logging ", "--enable-logging --process-per-site"},
        {"--process-per-site", "--process-per-site"},
        {"--v=1 --process-per-site --enable-logging", "--v=1 --process-per-site --enable-logging"},
        // Another flag that merely starts alike is not ours.
        {"--process-per-site-x", "--process-per-site-x --process-per-site"},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(engineFlags(c.given), c.expected);
        // Feeding the result back in must give the same string. For example, "--enable-logging"
        // becomes "--enable-logging --process-per-site" on both passes, so the flag is never added
        // twice.
        EXPECT_EQ(engineFlags(engineFlags(c.given)), c.expected) << "applied twice";
    }
}

} // namespace
