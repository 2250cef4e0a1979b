#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "reader/speech/SpeechDispatcher.h"

namespace sumberlaras::testing {

// The owner's thread of a speech engine in a test without an event loop: what
// the engine posts waits here until the test runs it.
class OwnerQueue {
public:
    speech::PostToOwner poster() {
        return [this](std::function<void()> fn) {
            {
                std::lock_guard lock(m_);
                posted_.push_back(std::move(fn));
            }
            wake_.notify_all();
        };
    }

    // Runs what was posted until `done` holds or `bound` has passed.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            std::function<void()> fn;
            {
                std::unique_lock lock(m_);
                if (!wake_.wait_until(lock, until, [this] { return !posted_.empty(); }))
                    return done();
                fn = std::move(posted_.front());
                posted_.pop_front();
            }
            fn();
        }
        return true;
    }

private:
    std::mutex m_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> posted_;
};

} // namespace sumberlaras::testing
