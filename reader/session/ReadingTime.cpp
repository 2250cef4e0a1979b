/*
 * Keeps one tab's reading-time counters, driven by two one-second timers, Idle and Checking, whose
 * names carry the tab's name. TimerTick counts ticks in TReaderSettings and tells the caller when
 * to stop the idle timer or start a status report. readingOnPage resets the idle count.
 * reportCompleted decides after each report whether to keep timing or to return the book.
 */
#include "reader/session/ReadingTime.h"

namespace sumberlaras::reader {

std::string timerName(const std::string& tab, TimerKind kind) {
    return tab + (kind == TimerKind::Idle ? "_TimerIdle" : "_TimerChecking");
}

TimerOwner splitTimerName(const std::string& name) {
    const auto cut = name.find('_');
    // A name without "_" becomes the tab name with no kind. A tab name that itself holds "_" also
    // yields no kind.
    if (cut == std::string::npos)
        return {name, std::nullopt};
    TimerOwner owner{name.substr(0, cut), std::nullopt};
    const std::string kind = name.substr(cut + 1);
    if (kind == "TimerIdle")
        owner.kind = TimerKind::Idle;
    else if (kind == "TimerChecking")
        owner.kind = TimerKind::Checking;
    return owner;
}

TickAction TimerTick(TReaderSettings& s, TimerKind kind) {
    if (kind == TimerKind::Idle) {
        // Example: starting from 0, 1800 ticks raise IdleTime to kIdleLimit, and the 1801st tick
        // sets ReadStatus to 0.
        if (s.IdleTime < kIdleLimit) {
            ++s.IdleTime;
            return TickAction::None;
        }
        s.ReadStatus = 0;
        return TickAction::StopIdleTimer;
    }
    if (s.CheckingTime < kStatusPeriod) {
        ++s.CheckingTime;
        return TickAction::None;
    }
    // The status count restarts from 0, so reports come every kStatusPeriod + 1 ticks.
    s.CheckingTime = 0;
    return TickAction::StartReport;
}

void readingOnPage(TReaderSettings& s) {
    s.IdleTime = 0;
}

ReportEnd reportCompleted(TReaderSettings& s) {
    s.TimerTask.reset();
    // A ReadStatus of 0, set by the idle limit, returns the book; any other value keeps the timers
    // going.
    return s.ReadStatus != 0 ? ReportEnd::RestartTimer : ReportEnd::ReturnBook;
}

} // namespace sumberlaras::reader
