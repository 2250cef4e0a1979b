/*
 * Tests QtTaskRunner, which runs a TaskSpec's worker on another thread and delivers its messages,
 * completion and posted callbacks on the thread of the QCoreApplication created in main. Each test
 * builds a TaskSpec, starts it, then pumps the main event loop with spinUntil, because deliveries
 * only run while events are processed. The parameterised suite makes a task inert in three ways:
 * cancel, deleting the owner, or deleting the runner. In each case the worker still ends but no
 * callback fires. The other tests cover stop() with wait(), a throwing worker, and post() from a
 * foreign thread.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell/QtTaskRunner.h"

using namespace sumberlaras;

namespace {

// Spins the event loop until `done` holds or the loop has turned many times.
template <class Pred> bool spinUntil(Pred done) {
    // The cap of 20000 turns bounds a test whose condition never holds. Each turn processes
    // pending events, which is where queued deliveries from the worker run, then yields so the
    // worker thread can progress.
    for (int i = 0; i < 20000 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::yield();
    }
    // Checked once more so that a condition which became true on the last turn still counts.
    return done();
}

// The worker posts three messages, as n is 3. The expected sequence m0, m1, m2, done:t shows that
// messages keep posting order and that completion follows all of them.
TEST(QtTaskRunner, MessagesThenCompletionArriveOnTheMainThreadInOrder) {
    QObject owner;
    QtTaskRunner runner(&owner);
    std::vector<std::string> seen;
    // Starts true and is ANDed in every callback, so a single call off the main thread leaves it
    // false.
    bool onMain = true;
    TaskSpec spec;
    spec.label = "t";
    spec.params.set("n", int32_t{3});
    spec.worker = [](Task& t) {
        for (int i = 0; i < t.params().integer("n"); ++i)
            t.postMessage(i, "m" + std::to_string(i));
    };
    spec.onMessage = [&](Task&, int, const std::string& text) {
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
        seen.push_back(text);
    };
    spec.onCompleted = [&](Task& t) {
        onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
        seen.push_back("done:" + t.label());
    };
    runner.start(std::move(spec));
    // Four entries means three messages plus the completion. ASSERT stops the test on a timeout
    // before the comparison.
    ASSERT_TRUE(spinUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"m0", "m1", "m2", "done:t"}));
    EXPECT_TRUE(onMain);
}

// Each way of making a task inert: its worker still ends, nothing reaches the main thread.
enum class Inert { Cancel, OwnerGone, RunnerGone };
class QtTaskRunnerInert : public ::testing::TestWithParam<Inert> {};

// The worker blocks on release until the test has made the task inert, so its message is posted
// only afterward.
TEST_P(QtTaskRunnerInert, NothingIsDeliveredLate) {
    auto owner = std::make_unique<QObject>();
    auto runner = std::make_unique<QtTaskRunner>(owner.get());
    std::atomic<bool> release{false};
    std::atomic<bool> workerEnded{false};
    bool delivered = false;
    TaskSpec spec;
    spec.worker = [&](Task& t) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.postMessage(1, "late");
        workerEnded = true;
    };
    spec.onMessage = [&](Task&, int, const std::string&) { delivered = true; };
    spec.onCompleted = [&](Task&) { delivered = true; };
    TaskHandle handle = runner->start(std::move(spec));

    switch (GetParam()) {
    case Inert::Cancel:
        // cancel() comes before release, so the message posted after it must be dropped. wait()
        // then blocks until the worker has ended.
        handle->cancel();
        release = true;
        handle->wait();
        break;
    case Inert::OwnerGone:
        // Deleting the owner given to the runner's constructor must stop deliveries even though
        // the runner itself still lives.
        owner.reset();
        release = true;
        handle->wait();
        break;
    case Inert::RunnerGone:
        // release is set first, otherwise the runner's destructor would wait on a worker still
        // spinning on it.
        release = true;
        runner.reset(); // waits for the worker
        break;
    }
    EXPECT_TRUE(workerEnded);
    EXPECT_TRUE(handle->finished());
    // Events are pumped after the worker has ended, so any queued delivery gets its chance to run
    // before delivered is checked.
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

INSTANTIATE_TEST_SUITE_P(Ways, QtTaskRunnerInert,
                         ::testing::Values(Inert::Cancel, Inert::OwnerGone, Inert::RunnerGone));

TEST(QtTaskRunner, WaitBlocksUntilTheWorkerEndsAndStopIsSeen) {
    QtTaskRunner runner;
    std::atomic<bool> sawStop{false};
    TaskSpec spec;
    spec.worker = [&](Task& t) {
        // The worker can only exit once it sees stop(), so wait() returning shows both that wait
        // blocks and that the stop request reached the worker.
        while (!t.stopRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = true;
    };
    bool completed = false;
    spec.onCompleted = [&](Task&) { completed = true; };
    TaskHandle h = runner.start(std::move(spec));
    // Checked before stop(), while the worker cannot yet end on its own.
    EXPECT_FALSE(h->finished());
    h->stop();
    h->wait();
    EXPECT_TRUE(sawStop);
    EXPECT_TRUE(h->finished());
    // stop() keeps the completion.
    EXPECT_TRUE(spinUntil([&] { return completed; }));
}

TEST(QtTaskRunner, AThrowingWorkerStillCompletes) {
    QtTaskRunner runner;
    bool completed = false;
    TaskSpec spec;
    // The exception leaves the worker, and completion must still be reported on the main thread.
    spec.worker = [](Task&) { throw std::runtime_error("boom"); };
    spec.onCompleted = [&](Task&) { completed = true; };
    runner.start(std::move(spec));
    EXPECT_TRUE(spinUntil([&] { return completed; }));
}

TEST(QtTaskRunner, PostRunsOnTheMainThreadFromAnyThread) {
    QtTaskRunner runner;
    bool ran = false;
    // post() is called from a plain std::thread that is joined at once. The callback must run on
    // the main thread when events are processed, not on that thread.
    std::thread([&] {
        runner.post(
            [&] { ran = QThread::currentThread() == QCoreApplication::instance()->thread(); });
    }).join();
    EXPECT_TRUE(spinUntil([&] { return ran; }));
}

} // namespace

int main(int argc, char** argv) {
    // Created before any test runs, so that QCoreApplication::instance() and processEvents work,
    // and its thread is the main thread the tests compare against.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
