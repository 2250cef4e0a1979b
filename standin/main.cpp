// sumberlaras-standin: a stand-in for the lending service, on loopback only.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

#include "standin/Catalogue.h"
#include "standin/Certificates.h"
#include "standin/Control.h"
#include "standin/Media.h"
#include "standin/Service.h"
#include "standin/Store.h"
#include "standin/TlsServer.h"

namespace fs = std::filesystem;

namespace {

// Used when --port is absent; an explicit 0 instead asks the server for a free port.
constexpr int kDefaultPort = 47443;

// Filled by parse; with accounts set, stateDir may stay empty because main prints and exits before
// touching any state.
struct Options {
    std::string stateDir;
    int port = kDefaultPort;
    bool reset = false;
    bool accounts = false;
    int latencyMs = 0;
};

void usage(std::ostream& out) {
    out << "usage: sumberlaras-standin --state DIR [--port N] [--latency-ms N] [--reset]\n"
           "       sumberlaras-standin --accounts\n"
           "  --state DIR  folder for the database, certificates and generated files\n"
           "  --port N     port on 127.0.0.1 (0 picks a free one; default "
        << kDefaultPort
        << ")\n"
           "  --latency-ms N  every answer waits N ms (0 to "
        << standin::kMaxLatencyMs
        << "), as over a network\n"
           "  --reset      start from freshly seeded data\n"
           "  --accounts   print the demo accounts and exit\n";
}

// Walks argv once and gives up at the first unknown flag, missing value or out-of-range number,
// e.g. "--port 8080x" fails because strtol stops at 'x' and leaves end there. Returns false when
// neither --accounts nor --state was given.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances i past the consumed value so the loop does not read it again as a flag; gives
        // nullptr when the flag is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--state") {
            const char* dir = value();
            if (!dir) {
                return false;
            }
            options.stateDir = dir;
        } else if (arg == "--port") {
            const char* port = value();
            char* end = nullptr;
            // A missing value becomes -1 so strtol is never handed a null pointer and the range
            // check fails.
            const long number = port ? std::strtol(port, &end, 10) : -1;
            if (!port || *end != '\0' || number < 0 || number > 65535) {
                return false;
            }
            options.port = static_cast<int>(number);
        } else if (arg == "--latency-ms") {
            const char* ms = value();
            char* end = nullptr;
            const long number = ms ? std::strtol(ms, &end, 10) : -1;
            // The empty string is refused explicitly because strtol reads "" as 0 with end already
            // at the terminator.
            if (!ms || *ms == '\0' || *end != '\0' || number < 0 ||
                number > standin::kMaxLatencyMs) {
                return false;
            }
            options.latencyMs = static_cast<int>(number);
        } else if (arg == "--reset") {
            options.reset = true;
        } else if (arg == "--accounts") {
            options.accounts = true;
        } else {
            return false;
        }
    }
    return options.accounts || !options.stateDir.empty();
}

void printAccounts() {
    std::cout << "Demo accounts (e-mail / password):\n";
    for (const auto& member : standin::demoCatalogue().members) {
        std::cout << "  " << member.username << " / " << member.password << "  (" << member.nama
                  << ")\n";
    }
}

// Written to a temporary name first, so that a reader never sees half a file.
void writeAtomically(const fs::path& path, const std::string& text) {
    // The temporary sits beside the target, so the rename stays within one directory and replaces
    // any old file in one step.
    const fs::path partial = path.string() + ".part";
    {
        // The inner scope closes the stream, flushing the text, before the rename makes it
        // visible.
        std::ofstream out(partial, std::ios::trunc);
        out << text << "\n";
    }
    fs::rename(partial, path);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage(std::cerr);
        // Exit code 2 marks bad arguments; runtime failures below return 1.
        return 2;
    }
    if (options.accounts) {
        printAccounts();
        return 0;
    }

    // Signals are taken by one thread with sigwait; the others never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocking happens before any thread is created, so every thread started later inherits the
    // mask and only the sigwait call below can take SIGTERM or SIGINT.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a client that has gone away then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        const fs::path state = fs::absolute(options.stateDir);
        fs::create_directories(state);
        // Stale files from an earlier run are cleared first, so nothing watching the folder sees
        // them before this run writes its own.
        fs::remove(state / "ready");
        fs::remove(state / "port");
        if (options.reset) {
            fs::remove_all(state / "media");
            fs::remove_all(state / "uploads");
        }

        const standin::TlsMaterial tls = standin::ensureCertificates(state.string());
        standin::Store store((state / "standin.sqlite").string(), options.reset);
        standin::MediaStore media((state / "media").string());
        standin::ControlState control;
        control.setLatencyMs(options.latencyMs);
        standin::TlsServer server(tls.certificatePem, tls.keyPem);
        if (!server.is_valid()) {
            std::cerr << "standin: the TLS certificate could not be loaded\n";
            return 1;
        }

        int port = options.port;
        // With port 0 the chosen port is returned; either bind path that fails leaves port not
        // positive and ends in exit 1.
        if (port == 0) {
            port = server.bind_to_any_port("127.0.0.1");
        } else if (!server.bind_to_port("127.0.0.1", port)) {
            port = -1;
        }
        if (port <= 0) {
            std::cerr << "standin: cannot listen on 127.0.0.1:" << options.port << "\n";
            return 1;
        }
        // Built from the bound port, so with --port 0 it names the port actually chosen.
        const std::string baseUrl = "https://127.0.0.1:" + std::to_string(port);
        standin::Service service(store, media, control, server, {baseUrl, state.string()});
        service.install();

        // Waits for the first stop signal, then shuts the server down, which makes
        // listen_after_bind return on the main thread.
        std::thread signalWatcher([&server, stopSignals] {
            int received = 0;
            sigwait(&stopSignals, &received);
            server.beginShutdown();
            server.stop();
        });

        // port is written before ready, and ready comes last after the banner, so once ready
        // exists the port file and the bound socket already do.
        writeAtomically(state / "port", std::to_string(port));
        std::cout << "Sumberlaras stand-in listening on " << baseUrl << "\n"
                  << "Trust this CA file: " << (state / "ca.pem").string() << "\n";
        printAccounts();
        std::cout.flush();
        writeAtomically(state / "ready", baseUrl);

        server.listen_after_bind();

        // listen_after_bind also returns when accepting fails; make the
        // watcher finish in every case.
        if (!server.stopping()) {
            server.beginShutdown();
            // SIGTERM is blocked in the watcher too, so it stays pending until its sigwait takes
            // it and the thread can be joined.
            pthread_kill(signalWatcher.native_handle(), SIGTERM);
        }
        signalWatcher.join();
        std::error_code ignored;
        // The error_code overloads keep a failed cleanup from throwing after a normal stop.
        fs::remove(state / "ready", ignored);
        fs::remove(state / "port", ignored);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "standin: " << error.what() << "\n";
        return 1;
    }
}
