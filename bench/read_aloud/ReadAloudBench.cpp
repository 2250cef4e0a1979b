// read_aloud_bench: the three goals of reading aloud, each against a baseline
// measured in the same run.
//  1. A mark's arrival to its word painted, against a bare repaint of the
//     same region of the page (goal: at most 1.2).
//  2. Pause and resume on a private speech-dispatcher: the first word spoken
//     after the resume is the word marked at the pause (goal: every time).
//  3. Play to the first mark on a warm speech-dispatcher, against the same
//     SSML spoken by a bare client of libspeechd (goal: at most 1.5).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <speech-dispatcher/libspeechd.h>

#include "bench/support/Median.h"
#include "reader/engine/RectMerge.h"
#include "reader/face/ReadAloud.h"
#include "reader/face/ReadAloudBar.h"
#include "reader/face/ReaderPreferences.h"
#include "reader/face/ReaderShelf.h"
#include "reader/speech/ReadingCursor.h"
#include "reader/speech/SpeechChoices.h"
#include "reader/speech/SpeechDispatcher.h"
#include "reader/view/PdfControl.h"
#include "tests/reader/PdfFixtures.h"
#include "tests/reader/speech/OwnerQueue.h"
#include "tests/reader/speech/PrivateSpeechDispatcher.h"
#include "tests/reader/speech/ScriptedSpeech.h"
#include "tests/support/ScriptedDialogs.h"

using namespace sumberlaras;
using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

namespace {

double ms(Steady::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Turns the event loop until `done` holds, or the bound has passed.
template <class Pred> bool spinUntil(Pred done, int limitMs = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

// A page of prose: twenty lines of ten words.
QByteArray prosePdf() {
    QList<testing::FixtureLine> lines;
    for (int l = 0; l < 20; ++l)
        lines.append({QStringLiteral("Anak-anak desa membaca buku cerita bersama guru di "
                                     "perpustakaan baris %1.")
                          .arg(l + 1),
                      {60, 80.0 + l * 30},
                      12});
    return testing::makePdf({testing::FixturePage{lines}, testing::FixturePage{lines}});
}

// The reader's part that reads aloud, over one page view in a tab, as the
// face wires it.
struct Reader {
    explicit Reader(speech::MakeSpeechEngine make) {
        window.resize(900, 1000);
        auto* column = new QVBoxLayout(&window);
        bar = new ReadAloudBar(&window, {[this] { aloud->playPause(); }, [this] { aloud->stop(); },
                                         [](int) {}, [](const std::string&) {}});
        column->addWidget(bar);
        shelf.pageControl = new QTabWidget(&window);
        column->addWidget(shelf.pageControl, 1);
        shelf.tabs[0].sheet = new QWidget;
        shelf.pageControl->addTab(shelf.tabs[0].sheet, QStringLiteral("Buku"));
        auto* fill = new QVBoxLayout(shelf.tabs[0].sheet);
        view = new TPdfControl(shelf.tabs[0].sheet);
        fill->addWidget(view);
        shelf.tabs[0].view = view;
        const QByteArray pdf = prosePdf();
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        view->LoadFromStream(buffer);
        view->setScaleMode(TPdfControlScaleMode::smFitWidth);
        window.show();
        aloud = std::make_unique<ReadAloud>(shelf, preferences, dialogs, *bar, std::move(make));
        spinUntil([] { return false; }, 50); // shown and painted
    }
    ~Reader() { aloud->release(); }

    QWidget window;
    ReaderShelf shelf;
    ReaderPreferences preferences{""};
    testing::ScriptedDialogs dialogs;
    ReadAloudBar* bar = nullptr;
    TPdfControl* view = nullptr;
    std::unique_ptr<ReadAloud> aloud;
};

QRegion regionOf(TPdfControl& view, const std::vector<TPdfRect>& rects) {
    QRegion r;
    for (const TPdfRect& p : rects) {
        const TRect d = view.PageToDevice(p);
        r += QRect(QPoint(std::min(d.Left, d.Right), std::min(d.Top, d.Bottom)),
                   QPoint(std::max(d.Left, d.Right), std::max(d.Top, d.Bottom)))
                 .adjusted(-1, -1, 1, 1);
    }
    return r;
}

// 1. A mark's word painted, against a bare repaint of the region it changes:
// each word's two timings in alternating order, medians over every word of
// the page, five times.
void markToPaint() {
    testing::ScriptedSpeech speech;
    Reader r(speech.factory());
    r.aloud->playPause();
    speech.becomeReady();
    // Where each word is, as the reader finds it.
    const ReadingText& text = r.view->PageReadingText();
    std::vector<std::vector<TPdfRect>> wordRects;
    for (const speech::SpokenWord& w : speech::spokenText(text.text, 0, u"").words) {
        const auto [first, last] = text.pageCharsOf(w.start, w.end);
        wordRects.push_back(
            joinMatchRects(r.view->CurrentPage()->TextRects(first, last - first + 1)));
    }
    const int words = static_cast<int>(wordRects.size());
    std::vector<double> marks, bare;
    for (int round = 0; round < 5; ++round)
        for (int w = 0; w < words; ++w) {
            // The region the mark repaints: the last word's and this one's.
            const QRegion changed =
                regionOf(*r.view, wordRects[static_cast<std::size_t>((w + words - 1) % words)]) +
                regionOf(*r.view, wordRects[static_cast<std::size_t>(w)]);
            auto markPath = [&] {
                const auto t0 = Steady::now();
                speech.markWord(w);
                QCoreApplication::processEvents();
                marks.push_back(ms(Steady::now() - t0));
            };
            auto barePath = [&] {
                const auto t0 = Steady::now();
                r.view->update(changed);
                QCoreApplication::processEvents();
                bare.push_back(ms(Steady::now() - t0));
            };
            if ((w + round) % 2) { // neither always first
                markPath();
                barePath();
            } else {
                barePath();
                markPath();
            }
        }
    const double m = bench::median(marks), b = bench::median(bare);
    std::printf("mark to word painted: %.4f ms, bare repaint of the same region %.4f ms: ratio "
                "%.2f (goal 1.2)\n",
                m, b, m / b);
}

// 2. Pause at a mark and resume, on the real daemon, as the reader does:
// stop, then speak again from the marked word.
void pauseAndResume(const std::string& address) {
    testing::OwnerQueue owner;
    speech::ReadingCursor cursor;
    std::optional<std::vector<speech::Voice>> voices;
    int pauseAt = -1;
    std::optional<speech::SpokenWord> firstAfterResume;
    int resumedId = -1;
    std::optional<Steady::time_point> firstOfPlay;
    std::unique_ptr<speech::SpeechEngine> engine;
    speech::SpeechEvents events{
        [&](std::vector<speech::Voice> v) { voices = std::move(v); }, [](std::string) {},
        [&](int id, std::string mark) {
            const std::optional<speech::SpokenWord> w = cursor.mark(id, mark);
            if (!w)
                return;
            if (!firstOfPlay)
                firstOfPlay = Steady::now();
            if (id == resumedId && !firstAfterResume)
                firstAfterResume = w;
            else if (pauseAt >= 0 && speech::markIndex(mark) == pauseAt) {
                cursor.pause();
                engine->stop();
            }
        },
        [](int) {}};
    engine = speech::makeSpeechDispatcher(events, owner.poster(), {address, false});
    owner.runUntil([&] { return voices.has_value(); }, 30s);
    std::u16string text;
    for (int l = 0; l < 20; ++l)
        text += u"Anak-anak desa membaca buku cerita bersama guru di perpustakaan baris. ";
    int matched = 0, paused = 0, tries = 0;
    std::vector<double> resumeMs, playMs;
    // Words inside sentences and words that start one (every tenth).
    for (const int k : {2, 5, 9, 10, 14, 20, 27, 30, 35, 44, 60, 80}) {
        ++tries;
        pauseAt = k;
        firstAfterResume.reset();
        firstOfPlay.reset();
        resumedId = -1;
        const auto u = cursor.start(0, text, 0);
        const auto t0 = Steady::now();
        engine->speak({u.id, u.text.ssml, "", "id", 0});
        if (!owner.runUntil([&] { return cursor.state() == speech::ReadingCursor::State::Paused; },
                            30s)) {
            engine->stop();
            cursor.stop();
            continue; // its mark never came: not paused, not counted as matched
        }
        ++paused;
        playMs.push_back(ms(*firstOfPlay - t0));
        const speech::SpokenWord atPause = cursor.markedWord().value_or(speech::SpokenWord{});
        const auto again = cursor.resume(text);
        resumedId = again.id;
        pauseAt = -1;
        const auto t2 = Steady::now();
        engine->speak({again.id, again.text.ssml, "", "id", 0});
        owner.runUntil([&] { return firstAfterResume.has_value(); }, 30s);
        const auto t3 = Steady::now();
        engine->stop();
        cursor.stop();
        matched += firstAfterResume && *firstAfterResume == atPause;
        resumeMs.push_back(ms(t3 - t2));
    }
    std::printf("pause and resume: paused at the word asked %d of %d times; the first word after "
                "the resume was the word marked at the pause %d of %d (goal: every time); resume "
                "to its first mark %.1f ms, %.2f of a play's (same run)\n",
                paused, tries, matched, paused, bench::median(resumeMs),
                bench::median(resumeMs) / bench::median(playMs));
}

// The bare client's first mark.
struct BareMarks {
    std::mutex m;
    std::condition_variable cv;
    bool marked = false;
};
BareMarks* bareMarks = nullptr;

void bareMark(size_t, size_t, SPDNotificationType, char*) {
    std::lock_guard lock(bareMarks->m);
    bareMarks->marked = true;
    bareMarks->cv.notify_all();
}

// 3. Play to the first mark painted, against a bare client's first mark.
void playToFirstMark(const std::string& address) {
    const std::string socket = address.substr(std::string("unix_socket:").size());
    SPDConnectionAddress a{};
    a.method = SPD_METHOD_UNIX_SOCKET;
    a.unix_socket_name = const_cast<char*>(socket.c_str());
    char* error = nullptr;
    SPDConnection* bare = spd_open2("bench", "bare", nullptr, SPD_MODE_THREADED, &a, 0, &error);
    std::free(error);
    if (!bare) {
        std::printf("play to first mark: the bare client could not connect\n");
        return;
    }
    BareMarks marks;
    bareMarks = &marks;
    bare->callback_im = bareMark;
    spd_set_data_mode(bare, SPD_DATA_SSML);
    spd_set_notification_on(bare, SPD_INDEX_MARKS);
    spd_set_language(bare, "id");
    spd_set_voice_rate(bare, 0);

    Reader r([&address](speech::SpeechEvents events) {
        return speech::makeSpeechDispatcher(std::move(events),
                                            [](std::function<void()> fn) {
                                                QMetaObject::invokeMethod(qApp, std::move(fn),
                                                                          Qt::QueuedConnection);
                                            },
                                            {address, false});
    });
    const std::string ssml = speech::spokenText(r.view->PageReadingText().text, 0, u"").ssml;
    auto playOurs = [&] {
        const auto t0 = Steady::now();
        r.aloud->playPause();
        spinUntil([&] { return !r.view->SpokenWordRects().empty(); });
        const auto t1 = Steady::now();
        r.aloud->stop();
        return ms(t1 - t0);
    };
    auto playBare = [&] {
        {
            std::lock_guard lock(marks.m);
            marks.marked = false;
        }
        const auto t0 = Steady::now();
        spd_say(bare, SPD_TEXT, ssml.c_str());
        std::unique_lock lock(marks.m);
        marks.cv.wait_for(lock, 20s, [&] { return marks.marked; });
        const auto t1 = Steady::now();
        lock.unlock();
        spd_cancel(bare);
        return ms(t1 - t0);
    };
    playOurs(); // warm: connected, the voice loaded
    playBare();
    std::vector<double> ours, theirs, ratios;
    for (int round = 0; round < 25; ++round) {
        // In alternating order, so that neither always comes first.
        double o = 0, b = 0;
        if (round % 2) {
            o = playOurs();
            b = playBare();
        } else {
            b = playBare();
            o = playOurs();
        }
        ours.push_back(o);
        theirs.push_back(b);
        ratios.push_back(o / b);
    }
    std::printf("play to the first mark: %.1f ms, bare libspeechd client %.1f ms: median of the "
                "paired ratios %.2f, ratio of the medians %.2f (goal 1.5)\n",
                bench::median(ours), bench::median(theirs), bench::median(ratios),
                bench::median(ours) / bench::median(theirs));
    spd_close(bare);
    bareMarks = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    markToPaint();
    if (!testing::PrivateSpeechDispatcher::installed()) {
        std::printf("speech-dispatcher with espeak-ng is not installed: goals 2 and 3 not "
                    "measured\n");
        return 0;
    }
    testing::PrivateSpeechDispatcher daemon;
    if (!daemon.ready()) {
        std::printf("the private speech-dispatcher did not start: goals 2 and 3 not measured\n");
        return 1;
    }
    pauseAndResume(daemon.address());
    playToFirstMark(daemon.address());
    return 0;
}
