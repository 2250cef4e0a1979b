#include "reader/engine/ThemedRender.h"

namespace sumberlaras::pdfium {

namespace {

// A picture covering this share of the page makes it a scan, margins allowed for.
constexpr double kScanCover = 0.9;

// The page is rendered in one go under the lock the caller holds; PDFium asks
// for a pause interface all the same.
FPDF_BOOL neverPause(IFSDK_PAUSE*) {
    return 0;
}

void renderAsPrinted(const Api& a, const RenderTarget& t, FPDF_PAGE page) {
    a.FPDFBitmap_FillRect(t.bitmap, 0, 0, t.width, t.height, t.paper);
    a.FPDF_RenderPageBitmap(t.bitmap, page, t.startX, t.startY, t.sizeX, t.sizeY, t.rotate,
                            t.flags);
}

} // namespace

bool isScannedPage(const Api& a, FPDF_PAGE page, double widthPt, double heightPt) {
    if (!page || a.FPDFPage_CountObjects(page) != 1)
        return false;
    FPDF_PAGEOBJECT object = a.FPDFPage_GetObject(page, 0);
    if (!object || a.FPDFPageObj_GetType(object) != FPDF_PAGEOBJ_IMAGE)
        return false;
    float left = 0, bottom = 0, right = 0, top = 0;
    if (!a.FPDFPageObj_GetBounds(object, &left, &bottom, &right, &top))
        return false;
    const double area = widthPt * heightPt;
    return area > 0 && double(right - left) * double(top - bottom) >= kScanCover * area;
}

RenderOutcome renderInTheme(const Api& a, const RenderTarget& t, FPDF_PAGE page, double widthPt,
                            double heightPt, PageTheme theme) {
    if (theme == PageTheme::Normal) {
        renderAsPrinted(a, t, page);
        return RenderOutcome::AsPrinted;
    }
    if (isScannedPage(a, page, widthPt, heightPt)) {
        renderAsPrinted(a, t, page);
        recolourScan(theme, t.pixels, t.width, t.height, t.stride);
        return RenderOutcome::ScanRecoloured;
    }
    if (!a.FPDF_RenderPageBitmapWithColorScheme_Start || !a.FPDF_RenderPage_Continue ||
        !a.FPDF_RenderPage_Close) {
        renderAsPrinted(a, t, page);
        return RenderOutcome::FellBack;
    }
    const PageThemeColours& colours = pageThemeColours(theme);
    // Filled shapes would otherwise become solid blocks of one colour over the
    // text they frame: they are drawn as their outlines.
    const FPDF_COLORSCHEME scheme{colours.paper, colours.ink, colours.ink, colours.ink};
    IFSDK_PAUSE pause{1, &neverPause, nullptr};
    a.FPDFBitmap_FillRect(t.bitmap, 0, 0, t.width, t.height, colours.paper);
    int status = a.FPDF_RenderPageBitmapWithColorScheme_Start(
        t.bitmap, page, t.startX, t.startY, t.sizeX, t.sizeY, t.rotate,
        t.flags | FPDF_CONVERT_FILL_TO_STROKE, &scheme, &pause);
    while (status == FPDF_RENDER_TOBECONTINUED)
        status = a.FPDF_RenderPage_Continue(page, &pause);
    a.FPDF_RenderPage_Close(page);
    if (status != FPDF_RENDER_DONE) {
        renderAsPrinted(a, t, page);
        return RenderOutcome::FellBack;
    }
    return RenderOutcome::Themed;
}

} // namespace sumberlaras::pdfium
