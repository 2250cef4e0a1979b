/*
 * Checks the reading-time logic held in TReaderSettings. TimerTick counts idle or status ticks and
 * answers what the tab should do. readingOnPage restarts the idle count. statusReportParams builds
 * the report sent through UpdateReadStatus. reportCompleted decides, once the report is done,
 * whether to return the book or restart the timer. PendingReport never reports finished, so each
 * test chooses when completion happens by calling reportCompleted itself. timerName and
 * splitTimerName turn a tab and a timer kind into one name and back.
 */
#include "reader/session/ReadingTime.h"

#include <memory>

#include <gtest/gtest.h>

#include "reader/session/LoanWork.h"
#include "tests/reader/session/FakeLoanService.h"

namespace sumberlaras::reader {
namespace {

// A report that is only ever in flight: the test says when it completes.
class PendingReport : public TaskControl {
public:
    // The control calls do nothing. Only finished() and label() are answered.
    void stop() override {}
    void cancel() override {}
    void wait() override {}
    bool finished() const override { return false; }
    const std::string& label() const override { return label_; }

private:
    std::string label_ = "Update";
};

class ReadingTime : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so every test starts from default settings.
    TReaderSettings s;

    // Ticks the timer `count` times; every tick but the last must answer None.
    TickAction tick(TimerKind kind, int count) {
        // The loop makes count-1 ticks that must answer None, and stops at the first that does
        // not. A count of 0 or 1 still ticks once, below.
        for (int i = 1; i < count; ++i) {
            const TickAction action = TimerTick(s, kind);
            if (action != TickAction::None) {
                ADD_FAILURE() << "tick " << i << " answered " << static_cast<int>(action);
                return action;
            }
        }
        return TimerTick(s, kind);
    }

    // A status tick that starts the report, as the tab would.
    void startReport() {
        // After kStatusPeriod checking ticks the count stands at 300, and the next tick starts the
        // report.
        ASSERT_EQ(tick(TimerKind::Checking, kStatusPeriod + 1), TickAction::StartReport);
        // The report is set as TimerTask, as the tab does after StartReport, so that
        // reportCompleted has a report to clear.
        s.TimerTask = std::make_shared<PendingReport>();
    }
};

TEST_F(ReadingTime, IdleLimitIsReachedOnTick1801) {
    EXPECT_EQ(tick(TimerKind::Idle, kIdleLimit), TickAction::None);
    // After kIdleLimit ticks the count is 1800 and the book is still read. Only tick 1801 stops
    // the timer.
    EXPECT_EQ(s.IdleTime, 1800);
    EXPECT_EQ(s.ReadStatus, 1);
    EXPECT_EQ(TimerTick(s, TimerKind::Idle), TickAction::StopIdleTimer);
    EXPECT_EQ(s.ReadStatus, 0);
}

TEST_F(ReadingTime, ReportStartsOnEvery301stStatusTick) {
    for (int report = 0; report < 3; ++report) {
        SCOPED_TRACE(report);
        EXPECT_EQ(tick(TimerKind::Checking, kStatusPeriod), TickAction::None);
        EXPECT_EQ(s.CheckingTime, 300);
        EXPECT_EQ(TimerTick(s, TimerKind::Checking), TickAction::StartReport);
        EXPECT_EQ(s.CheckingTime, 0);
    }
    // Status ticks leave the idle count and the read status alone.
    EXPECT_EQ(s.IdleTime, 0);
    EXPECT_EQ(s.ReadStatus, 1);
}

TEST_F(ReadingTime, MoveJustBeforeTheLimitStartsTheCountAgain) {
    EXPECT_EQ(tick(TimerKind::Idle, 1799), TickAction::None);
    readingOnPage(s);
    EXPECT_EQ(s.IdleTime, 0);
    EXPECT_EQ(s.ReadStatus, 1);
    EXPECT_EQ(tick(TimerKind::Idle, 5), TickAction::None);
    EXPECT_EQ(s.IdleTime, 5);
    // The full limit again from the move, not what is left of the first one.
    EXPECT_EQ(tick(TimerKind::Idle, kIdleLimit - 5), TickAction::None);
    EXPECT_EQ(TimerTick(s, TimerKind::Idle), TickAction::StopIdleTimer);
}

TEST_F(ReadingTime, IdleBookReportsStatusZeroAndIsReturned) {
    s.IdBaca = "981";
    ASSERT_EQ(tick(TimerKind::Idle, kIdleLimit + 1), TickAction::StopIdleTimer);
    // Once the idle timer has stopped, a move no longer restores ReadStatus to 1.
    readingOnPage(s); // too late to keep the book
    EXPECT_EQ(s.ReadStatus, 0);

    startReport();
    const TaskParams params = statusReportParams(s, "TabSheet2");
    EXPECT_EQ(params.integer("status"), 0);
    EXPECT_EQ(params.text("id_baca"), "981");
    EXPECT_EQ(params.text("key"), "TabSheet2");
    testing::TempFolder folder;
    testing::FakeLoanService service(folder.path());
    UpdateReadStatus(service, params);
    // The fake loan service records the report as "status", the id and the status sent.
    EXPECT_EQ(service.calls, std::vector<std::string>{"status 981 0"});

    EXPECT_EQ(reportCompleted(s), ReportEnd::ReturnBook);
    EXPECT_EQ(s.TimerTask, nullptr);
}

TEST_F(ReadingTime, LimitPassedWhileReportInFlightReturnsTheBook) {
    ASSERT_EQ(tick(TimerKind::Idle, kStatusPeriod + 1), TickAction::None);
    startReport();
    EXPECT_EQ(statusReportParams(s, "TabSheet1").integer("status"), 1);
    // The idle count stands at 301 from the first ticks, since status ticks do not add to it. So
    // 1800 - 301 + 1 = 1500 more ticks reach tick 1801, after the report was sent with status 1.
    ASSERT_EQ(tick(TimerKind::Idle, kIdleLimit - s.IdleTime + 1), TickAction::StopIdleTimer);
    // The book is returned by the idle limit that passed while the report was in flight, not by
    // the status the report carried.
    EXPECT_EQ(reportCompleted(s), ReportEnd::ReturnBook);
    EXPECT_EQ(s.TimerTask, nullptr);
}

TEST_F(ReadingTime, ReportWithBookInUseRestartsTheTimer) {
    startReport();
    EXPECT_EQ(reportCompleted(s), ReportEnd::RestartTimer);
    EXPECT_EQ(s.TimerTask, nullptr);
    EXPECT_EQ(s.ReadStatus, 1);
}

TEST(TimerNames, TabAndKindBothWays) {
    const struct {
        const char* tab;
        TimerKind kind;
        const char* name;
    } cases[] = {
        {"TabSheet3", TimerKind::Idle, "TabSheet3_TimerIdle"},
        {"TabSheet1", TimerKind::Checking, "TabSheet1_TimerChecking"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A name is the tab, then "_Timer", then the kind.
        EXPECT_EQ(timerName(c.tab, c.kind), c.name);
        const TimerOwner owner = splitTimerName(c.name);
        EXPECT_EQ(owner.tab, c.tab);
        EXPECT_EQ(owner.kind, c.kind);
    }
}

// Only an exact, case-sensitive "_TimerIdle" or "_TimerChecking" suffix gives a kind. The tab is
// the text before the first underscore, or the whole name when it has none.
TEST(TimerNames, NamesOfNeitherKind) {
    const struct {
        const char* name;
        const char* tab;
    } cases[] = {
        {"TabSheet2", "TabSheet2"},           {"TabSheet2_", "TabSheet2"},
        {"TabSheet2_Timer", "TabSheet2"},     {"TabSheet2_TimerIdle_x", "TabSheet2"},
        {"TabSheet2_timeridle", "TabSheet2"}, {"_TimerIdleX", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TimerOwner owner = splitTimerName(c.name);
        EXPECT_EQ(owner.tab, c.tab);
        EXPECT_FALSE(owner.kind.has_value());
    }
}

} // namespace
} // namespace sumberlaras::reader
