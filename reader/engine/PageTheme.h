#pragma once

#include <cstdint>

namespace sumberlaras {

// How pages are coloured for reading: as printed, on sepia paper, or light on
// dark for the night. Text and vector art take the theme's colours; pictures
// keep their own.
enum class PageTheme { Normal, Sepia, Night };

// A theme's colours, 0xAARRGGBB.
struct PageThemeColours {
    uint32_t paper;     // behind the page's content
    uint32_t ink;       // text and vector art
    uint32_t surround;  // the view around the page
    uint32_t selection; // blended over the selected text
    uint32_t highlight; // blended over the search matches
    uint32_t spoken;    // blended over the word read aloud, a hue of its own
};
const PageThemeColours& pageThemeColours(PageTheme theme);

// The contrast ratio of two colours as WCAG defines it, 1 to 21.
double contrastRatio(uint32_t a, uint32_t b);

// A scanned page in a theme, rendered as printed into a BGRx buffer: its
// lightness inverted for the night (hue and saturation kept), its white
// turned to the paper's colour for sepia; unchanged in the normal theme.
void recolourScan(PageTheme theme, uint8_t* bgrx, int width, int height, int stride);

} // namespace sumberlaras
