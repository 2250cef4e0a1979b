#include "reader/engine/PageTheme.h"

#include <algorithm>
#include <cmath>

namespace sumberlaras {

namespace {

// Text keeps at least 12:1 against the paper, and text under a selection or a
// search mark or the spoken word's (blended at half opacity) at least 4:1
// against the marked paper. The spoken word is green, apart from the blue
// selection and the orange matches.
constexpr PageThemeColours kNormal{0xFFFFFFFF, 0xFF000000, 0xFF808080,
                                   0xFF328EFE, 0xFFFE8E32, 0xFF2EB85C};
constexpr PageThemeColours kSepia{0xFFF4ECD8, 0xFF2E2418, 0xFFA8987A,
                                  0xFF2D5586, 0xFF6E411C, 0xFF256B35};
constexpr PageThemeColours kNight{0xFF121212, 0xFFF0ECE4, 0xFF3A3A3C,
                                  0xFF689BD9, 0xFFD18547, 0xFF3F9452};

double channelLuminance(uint32_t c8) {
    const double c = c8 / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(uint32_t argb) {
    return 0.2126 * channelLuminance((argb >> 16) & 0xFF) +
           0.7152 * channelLuminance((argb >> 8) & 0xFF) + 0.0722 * channelLuminance(argb & 0xFF);
}

} // namespace

const PageThemeColours& pageThemeColours(PageTheme theme) {
    switch (theme) {
    case PageTheme::Sepia:
        return kSepia;
    case PageTheme::Night:
        return kNight;
    case PageTheme::Normal:
        break;
    }
    return kNormal;
}

double contrastRatio(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void recolourScan(PageTheme theme, uint8_t* bgrx, int width, int height, int stride) {
    if (theme == PageTheme::Normal || !bgrx)
        return;
    const uint32_t paper = pageThemeColours(theme).paper;
    const int paperBgr[3] = {int(paper & 0xFF), int((paper >> 8) & 0xFF),
                             int((paper >> 16) & 0xFF)};
    for (int y = 0; y < height; ++y) {
        uint8_t* px = bgrx + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x, px += 4) {
            if (theme == PageTheme::Night) {
                // Moving every channel by the same step keeps hue and saturation,
                // and 255 - max - min puts the lightness at 255 minus its own.
                const int hi = std::max({px[0], px[1], px[2]});
                const int lo = std::min({px[0], px[1], px[2]});
                const int shift = 255 - hi - lo;
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<uint8_t>(px[c] + shift);
            } else {
                // White paper takes the sepia; black stays black.
                for (int c = 0; c < 3; ++c)
                    px[c] = static_cast<uint8_t>((px[c] * paperBgr[c] + 127) / 255);
            }
        }
    }
}

} // namespace sumberlaras
