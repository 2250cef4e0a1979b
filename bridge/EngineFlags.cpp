/*
 * Adds the flags this program needs to the web engine's Chromium flags, keeping whatever the
 * environment already gives.
 */
#include "bridge/EngineFlags.h"

#include <sstream>
#include <vector>

#include <QByteArray>
#include <QtGlobal>

namespace sumberlaras::bridge {

namespace {
const std::vector<std::string> kOwnFlags = {"--process-per-site"};
} // namespace

std::string engineFlags(const std::string& given) {
    std::vector<std::string> words;
    std::istringstream in(given);
    for (std::string word; in >> word;)
        words.push_back(word);
    std::string out = given;
    for (const std::string& flag : kOwnFlags) {
        bool present = false;
        for (const std::string& word : words)
            present = present || word == flag;
        // A flag counts as present only as a whole word, and a space is added only when needed:
        // "--foo" becomes "--foo --process-per-site", while "" or "--foo " get the flag with no
        // extra space.
        if (!present)
            out += (out.empty() || out.back() == ' ' ? "" : " ") + flag;
    }
    return out;
}

void applyEngineFlags() {
    const std::string flags = engineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").toStdString());
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray::fromStdString(flags));
}

} // namespace sumberlaras::bridge
