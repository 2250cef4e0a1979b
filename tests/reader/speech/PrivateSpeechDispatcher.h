/*
 * Runs a speech-dispatcher that belongs to one test. The constructor builds configuration, runtime
 * and log folders in a TempFolder and writes speechd.conf. It then spawns the daemon with its own
 * socket path and an environment whose XDG_RUNTIME_DIR and HOME point into that folder. Last, it
 * polls the socket until a connection succeeds or the daemon ends. ready() reports the outcome of
 * that wait, and address() gives the socket in the "unix_socket:" form the engine takes. Callers
 * check installed() first, and the destructor ends the daemon, first with SIGTERM and then, after
 * a bound, with SIGKILL.
 */
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"

// The current environment is the base of the one passed to posix_spawn.
extern char** environ;

namespace sumberlaras::testing {

// A speech-dispatcher of the test's own: its configuration, runtime and log
// folders in a temporary folder, the espeak-ng module speaking Indonesian,
// libao as its output, so that no sound card is needed. Started by the
// constructor, which waits (with a bound) until it answers on its socket.
class PrivateSpeechDispatcher {
public:
    static constexpr const char* kProgram = "/usr/bin/speech-dispatcher";
    static constexpr const char* kModule = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng";

    // The daemon and its espeak-ng module are installed here.
    static bool installed() {
        // Both the daemon and its espeak-ng module must exist at these fixed paths.
        return std::filesystem::exists(kProgram) && std::filesystem::exists(kModule);
    }

    PrivateSpeechDispatcher() {
        namespace fs = std::filesystem;
        // folder_ is the first member, so it exists before this body runs and outlives the wait in
        // the destructor.
        const fs::path root = folder_.path();
        fs::create_directories(root / "conf/modules");
        fs::create_directories(root / "run");
        fs::create_directories(root / "log");
        std::error_code ec;
        fs::copy_file("/etc/speech-dispatcher/modules/espeak-ng.conf",
                      root / "conf/modules/espeak-ng.conf", ec);
        // If the system module configuration is missing or cannot be copied, an empty file is
        // written instead, so the file named by AddModule always exists.
        if (ec)
            std::ofstream(root / "conf/modules/espeak-ng.conf") << "";
        std::ofstream(root / "conf/speechd.conf")
            << "AudioOutputMethod \"libao\"\n"
               "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
               "DefaultModule espeak-ng\n"
               "DefaultLanguage \"id\"\n"
               "LogLevel 2\n";
        socket_ = (root / "run/speechd.sock").string();
        std::vector<std::string> args = {kProgram,
                                         "--run-single",
                                         "--timeout",
                                         "0",
                                         "--communication-method",
                                         "unix_socket",
                                         "--socket-path",
                                         socket_,
                                         "--config-dir",
                                         (root / "conf").string(),
                                         "--log-dir",
                                         (root / "log").string(),
                                         "--pid-file",
                                         (root / "run/speechd.pid").string()};
        std::vector<std::string> env;
        // Every variable is kept except XDG_RUNTIME_DIR and HOME. Those are replaced below, so the
        // daemon's files stay inside the temporary folder. rfind(prefix, 0) == 0 tests for the
        // prefix.
        for (char** e = environ; *e; ++e) {
            const std::string var(*e);
            if (var.rfind("XDG_RUNTIME_DIR=", 0) != 0 && var.rfind("HOME=", 0) != 0)
                env.push_back(var);
        }
        env.push_back("XDG_RUNTIME_DIR=" + (root / "run").string());
        env.push_back("HOME=" + root.string());
        // argv and envp point into the strings of args and env, so those vectors must stay
        // unchanged until posix_spawn has returned.
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The daemon's stdout and stderr go to /dev/null, and its log goes to the log folder.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // posix_spawn returns an error number. With pid_ at -1, ready() stays false and the
        // destructor does nothing.
        if (posix_spawn(&pid_, kProgram, &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (pid_ > 0)
            ready_ = waitUntilAnswering();
    }

    // The destructor polls every 10 ms for up to 10 s after SIGTERM. If the daemon is still
    // running, SIGKILL follows, and a blocking waitpid reaps it.
    ~PrivateSpeechDispatcher() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // waitpid with WNOHANG answers 0 while the child is still running.
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Each object owns one child process and one folder, so copies are not allowed.
    PrivateSpeechDispatcher(const PrivateSpeechDispatcher&) = delete;
    PrivateSpeechDispatcher& operator=(const PrivateSpeechDispatcher&) = delete;

    bool ready() const { return ready_; }
    std::string address() const { return "unix_socket:" + socket_; }

private:
    // One connection attempt. The descriptor is closed whether or not the connection succeeded.
    bool answers() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        // At most one byte less than sun_path is copied, and the zeroed address keeps the path
        // terminated.
        socket_.copy(a.sun_path, sizeof a.sun_path - 1);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return ok;
    }

    // The socket is polled every 20 ms for up to 30 s. The wait gives up at once if the daemon has
    // already exited.
    bool waitUntilAnswering() const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            if (answers())
                return true;
            if (waitpid(pid_, nullptr, WNOHANG) != 0)
                return false; // it ended
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    TempFolder folder_;
    std::string socket_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace sumberlaras::testing
