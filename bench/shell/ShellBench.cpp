// Timed comparisons of the catalogue face against bare Qt WebEngine, in one run:
//   startup: process start to the login page shown (loaded), against a process that
//            shows one local page in a bare view (each in a fresh process):
//            a one-line page, and the login page the program wrote, with its
//            style sheets, scripts and fonts;
//   memory:  PSS of all processes once signed in with the home page shown and
//            settled, against a bare view showing the same login page (each in
//            a fresh process, in alternating rounds);
//   detail:  a click on a book card to the detail page shown, against the
//            bare detail request plus loading the same page file in a view.
// Prints medians with their spread, and their ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "base/LargeBlocks.h"
#include "bench/support/BenchLoop.h"
#include "bench/support/ProcessMemory.h"
#include "bridge/EngineFlags.h"
#include "shell/MainWindow.h"
#include "shell/Splash.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Standin.h"

using namespace sumberlaras;
using namespace sumberlaras::bench;
using Steady = std::chrono::steady_clock;

namespace {

bool pageReady(QWebEngineView* v, const QString& file) {
    return v->url().fileName() == file &&
           js(v, "document.readyState === 'complete' && typeof app === 'object'").toBool();
}

// Child: a bare view showing one local page.
int bareStartup(const std::string& page) {
    const auto start = Steady::now();
    QApplication app(
        *new int(1), new char* [1] { const_cast<char*>("bench") });
    QWebEngineView view;
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view.resize(1200, 800);
    view.show();
    view.load(QUrl::fromLocalFile(QString::fromStdString(page)));
    spinUntil([&] { return loaded; });
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    return 0;
}

void runEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Every picture of the page in `v` has arrived (or failed).
bool picturesSettled(QWebEngineView* v) {
    return js(v, "Array.prototype.every.call(document.images, function (i) { return i.complete; })")
        .toBool();
}

// The footprint of this process once its pages have settled, as a line for the parent;
// with SHELL_BENCH_SMAPS set, each process's mappings are kept in files that start so,
// for a look at what the memory is.
void printSettledFootprint() {
    const Footprint f = settledFootprint(runEventLoopFor);
    std::printf("%s\n", f.line().c_str());
    if (const QByteArray smaps = qgetenv("SHELL_BENCH_SMAPS"); !smaps.isEmpty()) {
        std::vector<pid_t> all = webProcesses(::getpid());
        all.insert(all.begin(), ::getpid());
        for (const pid_t pid : all) {
            std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
            std::ofstream(smaps.toStdString() + "." + processKind(pid) + "." + std::to_string(pid))
                << in.rdbuf();
        }
    }
}

// The whole screen, as the program's entry shows its window: what the views draw
// into grows with it.
void showFullScreenArea(QWidget& w) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w.setGeometry(screen->availableGeometry());
    w.showMaximized();
}

// Child: a bare view showing one local page, its memory once settled.
int bareMemory(const std::string& page) {
    QApplication app(
        *new int(1), new char* [1] { const_cast<char*>("bench") });
    QWebEngineView view;
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    showFullScreenArea(view);
    view.load(QUrl::fromLocalFile(QString::fromStdString(page)));
    spinUntil([&] { return loaded && picturesSettled(&view); });
    printSettledFootprint();
    return 0;
}

struct Program {
    testing::ScriptedDialogs dialogs;
    // As the program's entry makes it: one named profile with its cache on disk.
    QWebEngineProfile profile{QStringLiteral("Sumberlaras")};
    QPointer<TFormSplash> splash;
    std::unique_ptr<TFormMain> main;

    explicit Program(const std::string& dataRoot, bool fullScreen = false) {
        profile.setCachePath(QString::fromStdString(dataRoot + "/cache"));
        profile.setPersistentStoragePath(QString::fromStdString(dataRoot + "/storage"));
        profile.setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        SawiraLibOptions o;
        o.dataRoot = dataRoot;
        o.deviceId = "0B0B0B0B";
        // The order of the program's entry: the main window is made while the
        // version check runs, and shown once it has passed.
        splash = new TFormSplash(dialogs, o);
        if (fullScreen)
            showFullScreenArea(*splash);
        else
            splash->show();
        main = std::make_unique<TFormMain>(*splash,
                                           ShellEnvironment{dialogs, nullptr, nullptr, &profile});
        spinUntil([&] { return splash->completed(); });
        splash->putAway();
        if (fullScreen) {
            showFullScreenArea(*main);
        } else {
            main->resize(1200, 800);
            main->show();
        }
        main->FormShow();
    }
    ~Program() {
        main.reset();
        delete splash.data();
    }
    QWebEngineView* web(bridge::ViewId id) { return main->webView(id); }
    // A copy of the data folder as it stands: its pages and assets.
    void keepDataFolder(const std::string& to) {
        std::error_code ec;
        std::filesystem::copy(splash->SawiraLib()->FPath, to,
                              std::filesystem::copy_options::recursive, ec);
    }

    bool signIn() {
        if (!spinUntil([&] { return pageReady(web(bridge::Chromium1), "login.html"); }))
            return false;
        js(web(bridge::Chromium1),
           "document.getElementById('email').value='siti@sumberlaras.id';"
           "document.getElementById('kata_sandi').value='baca1234'; login();");
        return spinUntil([&] {
            return pageReady(web(bridge::Chromium1), "index.html") &&
                   !main->catalogue().FTaskControl;
        });
    }
};

// Every view of the catalogue shown once, from the home page, and the home page again.
bool tour(Program& p) {
    using namespace bridge;
    auto shown = [&](ViewId id, const QString& file) {
        return spinUntil(
            [&] { return pageReady(p.web(id), file) && !p.main->catalogue().FTaskControl; });
    };
    auto firstCall = [&](ViewId id, const char* call) {
        return js(p.web(id),
                  QString("(function(){var a=document.querySelector(\"[onClick^='%1']\");"
                          "return a ? a.getAttribute('onClick') : ''})()")
                      .arg(call))
            .toString();
    };
    js(p.web(Chromium1), "app.topChart()");
    if (!shown(Chromium6, "topChart.html"))
        return false;
    js(p.web(Chromium1), firstCall(Chromium1, "app.homeDetail"));
    if (!shown(Chromium2, "index_detail.html"))
        return false;
    js(p.web(Chromium1), firstCall(Chromium1, "app.detail("));
    if (!shown(Chromium3, "detail.html"))
        return false;
    js(p.web(Chromium1), "app.loadKategori()");
    if (!shown(Chromium4, "category.html"))
        return false;
    js(p.web(Chromium4), firstCall(Chromium4, "app.kategoriKonten"));
    if (!shown(Chromium5, "category_detail.html"))
        return false;
    js(p.web(Chromium1), "app.searching('sejarah', 'Semua')");
    if (!shown(Chromium7, "search_result.html"))
        return false;
    p.main->bringBrowserToFront(Chromium1);
    return true;
}

// Child: the program signed in with its home page shown (after a tour of every view
// with `touring`), its memory once settled.
int programMemory(const std::string& dataRoot, bool touring) {
    QApplication app(
        *new int(1), new char* [1] { const_cast<char*>("bench") });
    Program p(dataRoot, true);
    if (!p.signIn()) {
        std::fprintf(stderr, "the program did not reach its home page\n");
        return 1;
    }
    if (touring && !tour(p)) {
        std::fprintf(stderr, "the tour of the views did not end\n");
        return 1;
    }
    spinUntil([&] { return picturesSettled(p.web(bridge::Chromium1)); });
    printSettledFootprint();
    // With SHELL_BENCH_PAGES set, the data folder as it stands is copied there, for
    // loading its pages in a bare view to see what each piece costs.
    if (const QByteArray keep = qgetenv("SHELL_BENCH_PAGES"); !keep.isEmpty())
        p.keepDataFolder(keep.toStdString());
    return 0;
}

// Child: the program up to its login page.
// Keeps a copy of its data folder (the login page and the assets it uses) for the
// second baseline: a bare view showing that same page.
int programStartup(const std::string& dataRoot, const std::string& keepPagesIn) {
    const auto start = Steady::now();
    QApplication app(
        *new int(1), new char* [1] { const_cast<char*>("bench") });
    Program p(dataRoot);
    // Shown when its load has finished, as the bare view's page is; usable once the
    // page's bridge object is there too.
    std::optional<Steady::time_point> shown;
    QWebEnginePage* page = p.web(bridge::Chromium1)->page();
    QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool ok) {
        if (ok && !shown && page->url().fileName() == "login.html")
            shown = Steady::now();
    });
    spinUntil([&] { return pageReady(p.web(bridge::Chromium1), "login.html"); });
    const auto usable = Steady::now();
    const auto ms = [&](Steady::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    std::printf("%.1f %.1f\n", ms(shown.value_or(usable)), ms(usable));
    std::error_code ec;
    if (!std::filesystem::exists(keepPagesIn, ec))
        p.keepDataFolder(keepPagesIn);
    return 0;
}

std::string childOutput(const QString& self, const QStringList& args) {
    QProcess child;
    child.start(self, args);
    child.waitForFinished(120000);
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed().toStdString();
}

double runChild(const QString& self, const QStringList& args) {
    return QString::fromStdString(childOutput(self, args)).toDouble();
}

void printMemory(const char* what, const std::vector<Footprint>& runs) {
    std::vector<double> total, main, web, count;
    for (const Footprint& f : runs) {
        total.push_back(mib(f.total()));
        main.push_back(mib(f.mainKib));
        web.push_back(mib(f.webKib));
        count.push_back(static_cast<double>(f.webCount));
    }
    const Spread t = spreadOf(total);
    std::printf("memory   %s %.1f MiB (%.1f to %.1f): main %.1f, %.0f web processes %.1f\n", what,
                t.median, t.low, t.high, median(main), median(count), median(web));
    std::vector<Footprint> byTotal = runs;
    std::sort(byTotal.begin(), byTotal.end(),
              [](const Footprint& a, const Footprint& b) { return a.total() < b.total(); });
    std::printf("         %s, the median run's web processes (MiB): %s\n", what,
                byTotal[byTotal.size() / 2].webSplit.c_str());
}

} // namespace

int main(int argc, char** argv) {
    // The program's own allocator setting and flags, for the bare views too.
    allocateLargeBlocksApart();
    bridge::applyEngineFlags();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (argc == 3 && std::string(argv[1]) == "--bare")
        return bareStartup(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--program")
        return programStartup(argv[2], argv[3]);
    if (argc == 3 && std::string(argv[1]) == "--bare-memory")
        return bareMemory(argv[2]);
    if (argc >= 3 && std::string(argv[1]) == "--program-memory")
        return programMemory(argv[2], argc == 4 && std::string(argv[3]) == "tour");
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // "memory" after the rounds: that figure alone.
    const bool memoryOnly = argc > 2 && std::string(argv[2]) == "memory";

    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("shell-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    testing::Standin standin;
    standin.exportEnvironment();
    const std::string barePage = (root / "one.html").string();
    std::ofstream(barePage) << "<!DOCTYPE html><html><body><p>Perpustakaan</p></body></html>";

    const QString self = QString::fromLocal8Bit(argv[0]);
    const fs::path keptPages = root / "kept";
    std::vector<double> bare, bareLogin, program, programUsable;
    if (memoryOnly) // one start, for the copy of the login page
        runChild(self, {"--program", QString::fromStdString((root / "p").string()),
                        QString::fromStdString(keptPages.string())});
    for (int i = 0; i < rounds && !memoryOnly; ++i) {
        const QStringList times =
            QString::fromStdString(
                childOutput(self, {"--program", QString::fromStdString((root / "p").string()),
                                   QString::fromStdString(keptPages.string())}))
                .split(' ');
        program.push_back(times.value(0).toDouble());
        programUsable.push_back(times.value(1).toDouble());
        bare.push_back(runChild(self, {"--bare", QString::fromStdString(barePage)}));
        bareLogin.push_back(runChild(
            self, {"--bare", QString::fromStdString((keptPages / "login.html").string())}));
    }
    if (!memoryOnly) {
        std::printf("startup  bare view %.0f ms, program %.0f ms, ratio %.2f (median of %d)\n",
                    median(bare), median(program), median(program) / median(bare), rounds);
        std::printf("startup  bare view with the same login page %.0f ms (%.0f to %.0f), program "
                    "%.0f to %.0f, ratio %.2f (goal 1.15)\n",
                    median(bareLogin), spreadOf(bareLogin).low, spreadOf(bareLogin).high,
                    spreadOf(program).low, spreadOf(program).high,
                    median(program) / median(bareLogin));
        std::printf("startup  the program's login page usable (its bridge there) %.0f ms\n",
                    median(programUsable));
        std::fflush(stdout);
    }

    // Memory: each in a fresh process, in alternating rounds.
    std::vector<Footprint> programMemory, touredMemory, bareMemory;
    std::vector<double> memoryRatios;
    for (int i = 0; i < rounds; ++i) {
        const fs::path data = root / ("m" + std::to_string(i));
        programMemory.push_back(Footprint::parse(
            childOutput(self, {"--program-memory", QString::fromStdString(data.string())})));
        touredMemory.push_back(Footprint::parse(childOutput(
            self, {"--program-memory", QString::fromStdString((data / "t").string()), "tour"})));
        bareMemory.push_back(Footprint::parse(childOutput(
            self, {"--bare-memory", QString::fromStdString((keptPages / "login.html").string())})));
        memoryRatios.push_back(programMemory.back().total() / bareMemory.back().total());
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    printMemory("signed in, home page shown", programMemory);
    printMemory("bare view with the same login page", bareMemory);
    printMemory("home page again after every view was shown", touredMemory);
    double programTotal = 0, bareTotal = 0;
    {
        std::vector<double> p, b;
        for (size_t i = 0; i < programMemory.size(); ++i) {
            p.push_back(programMemory[i].total());
            b.push_back(bareMemory[i].total());
        }
        programTotal = median(p);
        bareTotal = median(b);
    }
    const Spread r = spreadOf(memoryRatios);
    std::printf("memory   ratio %.2f (rounds %.2f to %.2f; goal 1.30, median of %d)\n",
                programTotal / bareTotal, r.low, r.high, rounds);
    if (memoryOnly) {
        standin.stop();
        std::error_code ec;
        fs::remove_all(root, ec);
        return 0;
    }
    std::fflush(stdout);

    // Detail: one signed-in program, and one bare view beside it.
    QApplication app(argc, argv);
    std::vector<double> click, baseline;
    {
        Program p((root / "d").string());
        p.signIn();
        const QString card =
            js(p.web(bridge::Chromium1),
               "(function(){var a=document.querySelector(\"[onClick^='app.detail(']\");"
               "return a ? a.getAttribute('onClick') : ''})()")
                .toString();
        const std::string id = card.section('\'', 1, 1).toStdString();
        TSawiraLib& lib = *p.splash->SawiraLib();
        QWebEngineView bareView;
        bareView.resize(1200, 800);
        bareView.show();
        for (int i = 0; i < rounds * 2; ++i) {
            // The program: click to the detail page shown.
            p.web(bridge::Chromium3)->setUrl(QUrl("about:blank"));
            spinUntil([&] { return p.web(bridge::Chromium3)->url().toString() == "about:blank"; });
            auto start = Steady::now();
            js(p.web(bridge::Chromium1), card);
            spinUntil([&] { return pageReady(p.web(bridge::Chromium3), "detail.html"); });
            click.push_back(
                std::chrono::duration<double, std::milli>(Steady::now() - start).count());

            // The baseline: the request, then the same file in a bare view.
            bool loaded = false;
            auto c = QObject::connect(&bareView, &QWebEngineView::loadFinished,
                                      [&](bool) { loaded = true; });
            start = Steady::now();
            lib.DetailContentRequest(id);
            bareView.load(QUrl::fromLocalFile(QString::fromStdString(lib.FPath + "/detail.html")));
            spinUntil([&] { return loaded; });
            baseline.push_back(
                std::chrono::duration<double, std::milli>(Steady::now() - start).count());
            QObject::disconnect(c);
        }
    }
    std::printf(
        "detail   bare request+load %.0f ms, program click %.0f ms, ratio %.2f (median of %d)\n",
        median(baseline), median(click), median(click) / median(baseline), rounds * 2);
    standin.stop();
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
