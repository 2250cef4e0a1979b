#pragma once

// The memory and CPU time of this process and its Qt WebEngine helpers, from /proc.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace sumberlaras::bench {

inline double mib(double kib) {
    return kib / 1024.0;
}

struct ProcStat {
    pid_t ppid = 0;
    std::string comm;
    long long cpuTicks = 0; // utime + stime
};

inline std::optional<ProcStat> readStat(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all;
    if (!std::getline(in, all))
        return std::nullopt;
    // The name is in parentheses and may itself hold spaces or parentheses.
    const auto open = all.find('('), close = all.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 > all.size())
        return std::nullopt;
    ProcStat s;
    s.comm = all.substr(open + 1, close - open - 1);
    std::istringstream rest(all.substr(close + 2));
    std::string state, skip;
    long long ppid = 0, utime = 0, stime = 0;
    rest >> state >> ppid;
    for (int field = 5; field <= 13; ++field)
        rest >> skip;
    rest >> utime >> stime;
    if (!rest)
        return std::nullopt;
    s.ppid = static_cast<pid_t>(ppid);
    s.cpuTicks = utime + stime;
    return s;
}

// The Qt WebEngine processes below `root`: its helpers and theirs (renderers are
// children of the zygote). Other children, such as the stand-in, are not the program's.
inline std::vector<pid_t> webProcesses(pid_t root) {
    std::multimap<pid_t, std::pair<pid_t, std::string>> children;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(c); }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (const auto s = readStat(pid))
            children.emplace(s->ppid, std::make_pair(pid, s->comm));
    }
    std::vector<pid_t> out;
    std::vector<pid_t> parents{root};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto it = first; it != last; ++it) {
            // The kernel keeps 15 characters of "QtWebEngineProcess".
            if (it->second.second.rfind("QtWebEngineProc", 0) != 0)
                continue;
            out.push_back(it->second.first);
            parents.push_back(it->second.first);
        }
    }
    return out;
}

// Proportional set size in KiB; 0 when the process is gone.
inline double pssKib(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Pss:", 0) == 0)
            return std::strtod(line.c_str() + 4, nullptr);
    return 0;
}

inline std::string processKind(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    std::string arg, kind = "browser";
    while (std::getline(in, arg, '\0'))
        if (arg.rfind("--type=", 0) == 0)
            kind = arg.substr(7);
    return kind;
}

// Each web process by its kind and PSS. Renderers keep the command line of the zygote
// they were forked from.
inline std::string webSplit() {
    std::string out;
    for (pid_t pid : webProcesses(::getpid())) {
        std::string kind = processKind(pid);
        if (const auto s = readStat(pid); s && kind == "zygote" && processKind(s->ppid) == "zygote")
            kind = "renderer";
        char figure[32];
        std::snprintf(figure, sizeof figure, " %.1f", mib(pssKib(pid)));
        out += (out.empty() ? "" : ", ") + kind + figure;
    }
    return out;
}

struct Footprint {
    double mainKib = 0;
    double webKib = 0;
    size_t webCount = 0;
    std::string webSplit; // MiB of each, by kind
    double total() const { return mainKib + webKib; }

    // One line for a parent process to read back with `parse`.
    std::string line() const {
        char text[96];
        std::snprintf(text, sizeof text, "%.0f %.0f %zu ", mainKib, webKib, webCount);
        return text + webSplit;
    }
    static Footprint parse(const std::string& text) {
        std::istringstream in(text);
        Footprint f;
        in >> f.mainKib >> f.webKib >> f.webCount >> std::ws;
        std::getline(in, f.webSplit);
        return f;
    }
};

inline Footprint footprint() {
    Footprint f;
    f.mainKib = pssKib(::getpid());
    for (pid_t pid : webProcesses(::getpid())) {
        f.webKib += pssKib(pid);
        ++f.webCount;
    }
    f.webSplit = webSplit();
    return f;
}

// The footprint once it holds still: read every `stepMs` (the event loop turning in
// between, through `wait`) until two readings in a row differ by less than 1 %, or
// `limitMs` has passed.
inline Footprint settledFootprint(const std::function<void(int ms)>& wait, int stepMs = 500,
                                  int limitMs = 15000) {
    Footprint last = footprint();
    for (int waited = 0; waited < limitMs; waited += stepMs) {
        wait(stepMs);
        const Footprint now = footprint();
        const bool still = std::abs(now.total() - last.total()) < 0.01 * last.total() &&
                           now.webCount == last.webCount;
        last = now;
        if (still)
            break;
    }
    return last;
}

// Median, lowest and highest of a series, for "median (low to high)".
struct Spread {
    double median = 0, low = 0, high = 0;
};
inline Spread spreadOf(std::vector<double> v) {
    if (v.empty())
        return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

} // namespace sumberlaras::bench
