/*
 * Checks the Sepia and Night page themes against the Normal rendering of the same pages. The
 * PageThemes fixture loads a two-page makePdf document: text with a photo, a shaded panel and a
 * red rule, then a page that is nothing but a picture of printed lines. render() draws a page at
 * 612×792 pixels, one pixel per point, and can report the RenderOutcome. Pixels are compared with
 * channelDistance and palettes with contrastRatio and hue; the last test drives renderInTheme
 * through altered pdfium::Api tables.
 */
#include "reader/engine/PageTheme.h"

#include <algorithm>
#include <cstdlib>

#include <QColor>
#include <QImage>

#include "reader/engine/PdfDocument.h"
#include "reader/engine/ThemedRender.h"
#include "tests/reader/PdfFixtures.h"
#include "tests/reader/engine/BookFixture.h"

namespace sumberlaras {
namespace {

using testing::bytesOf;
using testing::FixtureBox;
using testing::FixtureImage;
using testing::FixturePage;

// Used both as the picture's size and as its place on the page; since render maps 612 points to
// 612 pixels, point coordinates are pixel coordinates.
const QRect kPhoto(72, 300, 200, 150); // points, one pixel each at the scale rendered
// The 48-point word sits on baseline 200, inside this 150–210 band.
const QRect kWord(72, 150, 200, 60);   // around "Malam" on its baseline at 200

// A photograph's worth of colours: every pixel differs from its neighbours.
QImage photo() {
    QImage image(kPhoto.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y * 255 / image.height(), (x * 7 + y * 3) % 256));
    return image;
}

FixturePage photoAndTextPage() {
    FixturePage page{{{QStringLiteral("Malam"), {72, 200}, 48},
                      {QStringLiteral("Membaca buku di malam hari."), {72, 520}, 14}}};
    page.images = {{photo(), kPhoto}};
    // A shaded panel behind text, and a coloured rule.
    page.boxes = {FixtureBox{QRectF(320, 300, 220, 100), QColor(0xDD, 0xDD, 0xDD), QColor()},
                  FixtureBox{QRectF(320, 450, 220, 0), QColor(), QColor(Qt::red), 4}};
    page.lines.append({QStringLiteral("Catatan"), {330, 350}, 14});
    return page;
}

FixturePage scanPage() {
    QImage scan(612, 792, QImage::Format_RGB32);
    scan.fill(QColor(250, 248, 240));
    for (int y = 100; y < 700; y += 20)
        for (int x = 72; x < 540; ++x)
            for (int t = 0; t < 6; ++t)
                scan.setPixel(x, y + t, qRgb(30, 30, 40)); // lines of "print"
    FixturePage page;
    // The picture covers the whole page and the page has no text, which is why it is rendered as a
    // scan.
    page.images = {{scan, QRectF(0, 0, 612, 792)}};
    return page;
}

class PageThemes : public ::testing::Test {
protected:
    void SetUp() override {
        doc.LoadFromMemory(bytesOf(testing::makePdf({photoAndTextPage(), scanPage()})));
    }
    QImage render(int index, PageTheme theme, pdfium::RenderOutcome* outcome = nullptr) {
        QImage image(612, 792, QImage::Format_RGB32);
        const pdfium::RenderOutcome o = doc.Pages(index)->Render(
            image.bits(), image.width(), image.height(), static_cast<int>(image.bytesPerLine()), 0,
            0, 612, 792, TPdfRotation::prNone, 0, 0xFFFFFFFF, theme);
        if (outcome)
            *outcome = o;
        return image;
    }
    TPdfDocument doc;
};

// The largest single-channel difference, 0 to 255; for example, (10, 20, 30) against (12, 25, 29)
// gives 5.
int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

const PageTheme kThemes[] = {PageTheme::Sepia, PageTheme::Night};

const char* nameOf(PageTheme t) {
    return t == PageTheme::Night ? "night" : t == PageTheme::Sepia ? "sepia" : "normal";
}

TEST_F(PageThemes, PicturesKeepTheirPixelsAndTextTakesTheInk) {
    const QImage normal = render(0, PageTheme::Normal);
    for (const PageTheme theme : kThemes) {
        SCOPED_TRACE(nameOf(theme));
        const PageThemeColours& c = pageThemeColours(theme);
        pdfium::RenderOutcome outcome{};
        const QImage themed = render(0, theme, &outcome);
        EXPECT_EQ(outcome, pdfium::RenderOutcome::Themed);

        // The photograph, inside its edges, as printed.
        int worst = 0;
        // QRect's right() and bottom() are the last pixel, so this stays at least two pixels
        // inside the photo, away from edges where resampling blends.
        for (int y = kPhoto.top() + 2; y < kPhoto.bottom() - 1; ++y)
            for (int x = kPhoto.left() + 2; x < kPhoto.right() - 1; ++x)
                worst = std::max(worst, channelDistance(themed.pixel(x, y), normal.pixel(x, y)));
        EXPECT_LE(worst, 1);

        // The paper, and the word's strokes in the ink.
        const QRgb paper = themed.pixel(20, 20);
        EXPECT_LE(channelDistance(paper, c.paper), 1);
        int inked = 0;
        QRgb farthest = paper;
        for (int y = kWord.top(); y < kWord.bottom(); ++y)
            for (int x = kWord.left(); x < kWord.right(); ++x) {
                const QRgb p = themed.pixel(x, y);
                // Counts pixels within 2 of the ink; at least 300 is needed, so the stroke cores
                // must be inked, not only anti-aliased edges.
                inked += channelDistance(p, c.ink) <= 2;
                if (channelDistance(p, paper) > channelDistance(farthest, paper))
                    farthest = p;
            }
        EXPECT_GT(inked, 300); // the cores of the strokes, not their edges alone
        EXPECT_LE(channelDistance(farthest, c.ink), 2);
        EXPECT_GE(contrastRatio(farthest, paper), 7.0);

        // Vector art: the red rule in the ink, the shaded panel no solid block.
        EXPECT_LE(channelDistance(themed.pixel(430, 450), c.ink), 2);
        EXPECT_LE(channelDistance(themed.pixel(500, 385), paper), 1);
    }
}

TEST_F(PageThemes, AScanHasItsLightnessInverted) {
    QImage normal = render(1, PageTheme::Normal);
    struct Case {
        PageTheme theme;
        QRgb paper; // the scan's paper, (250, 248, 240) as printed
        QRgb print; // its print, (30, 30, 40)
    };
    // Night inverts HSL lightness: the print (30, 30, 40) has lightness 35, which becomes 220, and
    // the channels shift by 185 to (215, 215, 225).
    const Case cases[] = {
        {PageTheme::Night, qRgb(15, 13, 5), qRgb(215, 215, 225)},
        {PageTheme::Sepia, qRgb(239, 230, 203), qRgb(29, 28, 34)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(nameOf(k.theme));
        pdfium::RenderOutcome outcome{};
        const QImage themed = render(1, k.theme, &outcome);
        EXPECT_EQ(outcome, pdfium::RenderOutcome::ScanRecoloured);
        EXPECT_LE(channelDistance(themed.pixel(300, 50), k.paper), 3);
        EXPECT_LE(channelDistance(themed.pixel(300, 102), k.print), 3);
        // The themed scan must match, pixel for pixel, recolourScan applied to the Normal render.
        QImage expected = normal.copy();
        recolourScan(k.theme, expected.bits(), expected.width(), expected.height(),
                     static_cast<int>(expected.bytesPerLine()));
        EXPECT_EQ(themed, expected);
    }
    // A page with text is no scan, whatever its pictures.
    pdfium::RenderOutcome outcome{};
    render(0, PageTheme::Night, &outcome);
    EXPECT_NE(outcome, pdfium::RenderOutcome::ScanRecoloured);
}

// Night maps lightness L to 255 − L. For (200, 100, 50), L = 125 becomes 130, so every channel
// rises by 5 to (205, 105, 55); pure red, with L = 127, comes back unchanged.
TEST(PageThemeColours, InvertingLightnessKeepsHueAndSaturation) {
    const struct {
        QRgb in, night;
    } cases[] = {
        {qRgb(255, 255, 255), qRgb(0, 0, 0)},     {qRgb(0, 0, 0), qRgb(255, 255, 255)},
        {qRgb(30, 30, 40), qRgb(215, 215, 225)},  {qRgb(255, 0, 0), qRgb(255, 0, 0)},
        {qRgb(200, 100, 50), qRgb(205, 105, 55)}, {qRgb(10, 200, 30), qRgb(55, 245, 75)},
    };
    for (const auto& c : cases) {
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.setPixel(0, 0, c.in);
        recolourScan(PageTheme::Night, pixel.bits(), 1, 1, 4);
        EXPECT_EQ(pixel.pixel(0, 0), c.night) << QColor(c.in).name().toStdString();
        QColor before(c.in), after(pixel.pixel(0, 0));
        EXPECT_EQ(after.hslHue(), before.hslHue());
        EXPECT_NEAR(after.lightness(), 255 - before.lightness(), 1);
    }
}

QRgb blendedAtHalf(uint32_t under, uint32_t mark) {
    // The base colour is weighted 128 and the mark 127, with +127 to round. Paper 255 under a mark
    // of 0 gives (32640 + 127) / 255 = 128.
    const auto mix = [](int a, int b) { return (a * 128 + b * 127 + 127) / 255; };
    return qRgb(mix(qRed(under), qRed(mark)), mix(qGreen(under), qGreen(mark)),
                mix(qBlue(under), qBlue(mark)));
}

// Each theme keeps its page readable: text on the paper, text under a
// selection, a search mark or the spoken word's, the marks on the paper, the
// page on its surround.
TEST(PageThemeColours, EveryThemeStaysReadable) {
    for (const PageTheme theme : {PageTheme::Normal, PageTheme::Sepia, PageTheme::Night}) {
        SCOPED_TRACE(nameOf(theme));
        const PageThemeColours& c = pageThemeColours(theme);
        // Ink on paper needs 7:1, text under a half-blended mark 4:1, a mark on paper 1.4:1, and
        // the page against its surround 1.3:1.
        EXPECT_GE(contrastRatio(c.ink, c.paper), 7.0);
        for (const uint32_t mark : {c.selection, c.highlight, c.spoken}) {
            const QRgb markedPaper = blendedAtHalf(c.paper, mark);
            EXPECT_GE(contrastRatio(blendedAtHalf(c.ink, mark), markedPaper), 4.0);
            EXPECT_GE(contrastRatio(markedPaper, c.paper), 1.4);
        }
        EXPECT_GE(contrastRatio(c.surround, c.paper), 1.3);
    }
}

// The word read aloud is told apart from a selection and a search match
// by its hue on the paper, in every theme.
TEST(PageThemeColours, TheSpokenWordHasAHueOfItsOwn) {
    for (const PageTheme theme : {PageTheme::Normal, PageTheme::Sepia, PageTheme::Night}) {
        SCOPED_TRACE(nameOf(theme));
        const PageThemeColours& c = pageThemeColours(theme);
        const int spoken = QColor(blendedAtHalf(c.paper, c.spoken)).hslHue();
        for (const uint32_t other : {c.selection, c.highlight}) {
            const int hue = QColor(blendedAtHalf(c.paper, other)).hslHue();
            // The distance is measured around the colour circle: hues 350 and 20 are 30 apart, not
            // 330.
            const int apart = std::abs(spoken - hue);
            EXPECT_GE(std::min(apart, 360 - apart), 60) << std::hex << other;
        }
    }
}

// A library that cannot render in colours: the page as printed, and said.
TEST_F(PageThemes, WithoutColourRenderingThePageComesAsPrinted) {
    const QImage normal = render(0, PageTheme::Normal);
    // Copies of the live API table: one with no colour-scheme start function, and one whose start
    // returns 3. Both must give FellBack.
    pdfium::Api missing = pdfium::api();
    missing.FPDF_RenderPageBitmapWithColorScheme_Start = nullptr;
    pdfium::Api failing = pdfium::api();
    failing.FPDF_RenderPageBitmapWithColorScheme_Start =
        [](pdfium::FPDF_BITMAP, pdfium::FPDF_PAGE, int, int, int, int, int, int,
           const pdfium::FPDF_COLORSCHEME*, pdfium::IFSDK_PAUSE*) { return 3; }; // failed
    const struct {
        const char* name;
        const pdfium::Api* api;
    } cases[] = {{"missing", &missing}, {"failing", &failing}};
    const pdfium::PageHandle page(std::make_shared<pdfium::DocumentHandle>(
                                      bytesOf(testing::makePdf({photoAndTextPage()})), ""),
                                  0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(612, 792, QImage::Format_RGB32);
        image.fill(Qt::magenta); // a start that drew anything is drawn over
        // renderInTheme is called directly here, not through render(), so the test takes
        // pdfium::mutex() itself for the bitmap and the call.
        pdfium::Lock lock(pdfium::mutex());
        const pdfium::BitmapHandle bitmap(image.width(), image.height(), image.bits(),
                                          static_cast<int>(image.bytesPerLine()));
        const pdfium::RenderTarget target{.bitmap = bitmap.get(),
                                          .pixels = image.bits(),
                                          .width = 612,
                                          .height = 792,
                                          .stride = static_cast<int>(image.bytesPerLine()),
                                          .sizeX = 612,
                                          .sizeY = 792};
        EXPECT_EQ(pdfium::renderInTheme(*c.api, target, page.get(), 612, 792, PageTheme::Night),
                  pdfium::RenderOutcome::FellBack);
        // Equality with the Normal render proves the fallback drew the page as printed, covering
        // all of the magenta.
        EXPECT_EQ(image, normal);
    }
}

} // namespace
} // namespace sumberlaras
