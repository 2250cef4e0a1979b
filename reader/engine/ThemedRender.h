#pragma once

#include <cstdint>

#include "reader/engine/PageTheme.h"
#include "reader/engine/PdfiumLibrary.h"

namespace sumberlaras::pdfium {

// Where a page is rendered: a PDFium bitmap over a BGRx buffer, and the
// page's place and turn in it, as FPDF_RenderPageBitmap takes them.
struct RenderTarget {
    FPDF_BITMAP bitmap = nullptr;
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    int startX = 0;
    int startY = 0;
    int sizeX = 0;
    int sizeY = 0;
    int rotate = 0;
    int flags = 0;
    uint32_t paper = 0xFFFFFFFF; // the normal theme's, 0xAARRGGBB
};

// How a page came out.
enum class RenderOutcome {
    AsPrinted, // the normal theme
    Themed,    // text and vector art in the theme's colours
    ScanRecoloured,
    FellBack, // the library cannot render in colours: as printed
};

// A page without text that is one picture over (nearly) all of it.
bool isScannedPage(const Api& a, FPDF_PAGE page, double widthPt, double heightPt);

// Fills the target and renders the page into it in the theme. The caller holds
// the engine's lock.
RenderOutcome renderInTheme(const Api& a, const RenderTarget& target, FPDF_PAGE page,
                            double widthPt, double heightPt, PageTheme theme);

} // namespace sumberlaras::pdfium
