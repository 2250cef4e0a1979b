/*
 * Builds the label the reader shows for a page and, from it, the sentence a screen reader speaks,
 * so both name a page the same way.
 */
#include "bookinfo/PageName.h"

#include "bookinfo/CopyText.h"

namespace sumberlaras::bookinfo {

std::string shownPageLabel(int pageIndex, int32_t halamanRomawi) {
    std::string label;
    if (pageIndex < halamanRomawi)
        label = copyPageLabel(pageIndex, halamanRomawi);
    // Later pages, and front matter whose copy label is empty, show the one-based index, widened
    // first so the addition cannot overflow: index 4 shows "5".
    if (label.empty())
        label = std::to_string(static_cast<int64_t>(pageIndex) + 1);
    return label;
}

std::string spokenPageName(int pageIndex, int32_t halamanRomawi, int32_t pageCount,
                           const std::string& title, bool hasText) {
    const std::string label = shownPageLabel(pageIndex, halamanRomawi);
    return "Halaman " + label + " dari " + std::to_string(pageCount) + " \u2014 " +
           (hasText ? title : std::string("tanpa teks"));
}

} // namespace sumberlaras::bookinfo
