#pragma once

#include <string>

namespace sumberlaras::bridge {

// The Chromium command line of the program's web engine: the flags `given` (by
// QTWEBENGINE_CHROMIUM_FLAGS) and the program's own. All catalogue pages are
// pages of one site, the data folder: with a process per site they share one
// renderer instead of one for each view.
std::string engineFlags(const std::string& given);

// Sets QTWEBENGINE_CHROMIUM_FLAGS to engineFlags() of its value; before the
// web engine starts, so before the application object is made.
void applyEngineFlags();

} // namespace sumberlaras::bridge
