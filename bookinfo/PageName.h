#pragma once

#include <cstdint>
#include <string>

namespace sumberlaras::bookinfo {

// What a screen reader hears for the page shown: "Halaman 5 dari 240 —
// <title>". Front matter (below "halaman_romawi") speaks its Roman label, as
// a copy is labelled; other pages their number as the toolbar shows it. A
// page without text says so instead of the title.
// The label the reader shows for a page: front matter (below
// "halaman_romawi") by its Roman label, other pages by their number as the
// toolbar shows it.
std::string shownPageLabel(int pageIndex, int32_t halamanRomawi);

std::string spokenPageName(int pageIndex, int32_t halamanRomawi, int32_t pageCount,
                           const std::string& title, bool hasText);

} // namespace sumberlaras::bookinfo
