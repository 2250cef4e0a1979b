/*
 * Checks spokenPageName from one table: with romawi 5, index 2 is spoken as "II" while index 0
 * (the cover) and index 7 use index plus one; with hasText false the title gives way to "tanpa
 * teks".
 */
#include "bookinfo/PageName.h"

#include <gtest/gtest.h>

namespace sumberlaras::bookinfo {
namespace {

TEST(PageName, FrontMatterSpeaksItsRomanLabelAndOtherPagesTheirNumber) {
    const struct {
        int pageIndex;
        int32_t romawi;
        bool hasText;
        const char* name;
    } cases[] = {
        {4, 0, true, "Halaman 5 dari 240 \u2014 Laskar Pelangi"},
        {2, 5, true, "Halaman II dari 240 \u2014 Laskar Pelangi"},
        {0, 5, true, "Halaman 1 dari 240 \u2014 Laskar Pelangi"}, // the cover has no numeral
        {7, 5, true, "Halaman 8 dari 240 \u2014 Laskar Pelangi"},
        {4, 0, false, "Halaman 5 dari 240 \u2014 tanpa teks"},
    };
    // The trace names the expected string, so a failure shows which case broke.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spokenPageName(c.pageIndex, c.romawi, 240, "Laskar Pelangi", c.hasText), c.name);
    }
}

} // namespace
} // namespace sumberlaras::bookinfo
