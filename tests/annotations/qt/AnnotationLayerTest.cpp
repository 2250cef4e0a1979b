// The marks laid over the page from a layer, against the same marks drawn on
// the page itself, at the pixel ratio the test runs at (1, 1.5 and 2).
#include "annotations/qt/AnnotationLayer.h"

#include <QApplication>

#include "annotations/Document.h"
#include "annotations/Note.h"
#include "annotations/Paint.h"
#include "annotations/qt/NoteAnnotationImage.h"
#include "annotations/qt/ViewAnnotations.h"
#include "tests/reader/view/ControlFixture.h"

namespace sumberlaras::annotations {
namespace {

using sumberlaras::testing::ControlTest;

// A page rectangle in JSON; the calls below pass top above bottom, e.g. top 700 and bottom 600.
Json box(double l, double t, double r, double b) {
    return {{"left", l}, {"top", t}, {"right", r}, {"bottom", b}};
}

// Starts each test with one page-0 document holding a rectangle, a two-part highlight, a note and
// an ink stroke in three colours.
class AnnotationLayerTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        document = {{"id_konten", "1"}, {"data", Json::array()}};
        append(document, {{"page", 0},
                          {"type", "RECTANGLE"},
                          {"color", 255},
                          {"point", box(100, 700, 300, 600)}});
        append(document, {{"page", 0},
                          {"type", "HIGHLIGHT"},
                          {"color", 65535},
                          {"point_data", {box(90, 650, 400, 630), box(120, 660, 200, 560)}},
                          {"point", box(90, 660, 400, 560)}});
        append(document, noteItem(0, {}, box(350, 500, 380, 470)));
        append(document,
               {{"page", 0},
                {"type", "INK"},
                {"color", 16711680},
                {"point", {{"x", 100.0}, {"y", 400.0}}},
                {"draw_data", {{{"x", 150.0}, {"y", 380.0}}, {{"x", 260.0}, {"y", 420.0}}}}});
    }

    // The frame with the marks drawn through the layer or straight on the page.
    QImage painted(bool throughLayer) {
        // Both paths draw into the same view, so any pixel difference comes only from how the
        // marks are laid on.
        view.OnPaint = [&](TPdfControl* v) {
            if (throughLayer) {
                layer.paint(*v, document, revision, icon);
            } else {
                ViewCanvas canvas(v->Canvas(), icon);
                paintPage(document, ViewTransform(*v), canvas);
            }
        };
        // The repaint runs the handler just set; frame then captures what it produced.
        view.Repaint();
        return frame();
    }

    // Worst per-channel difference over all pixels, alpha ignored; it walks a's size, so callers
    // compare frames of equal size.
    static int largestDifference(const QImage& a, const QImage& b) {
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)),
                                  std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            }
        return worst;
    }

    Json document;
    AnnotationLayer layer;
    // Passed to layer.paint; the layer redraws its marks only when this or the view's mapping
    // changes, as the second test shows.
    uint64_t revision = 1;
    // One icon serves both paths so note icons cannot differ between them.
    const QImage icon = loadNoteAnnotationImage();
};

// At zoom 100 and 150 a difference of at most 1 per channel allows for rounding; the third paint
// must match the cached frame exactly and report that nothing was redrawn.
TEST_F(AnnotationLayerTest, TheLayerGivesThePixelsOfDrawingOnThePage) {
    for (int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        view.setScaleMode(TPdfControlScaleMode::smZoom);
        view.setZoomPercentage(zoom);
        QApplication::processEvents();
        const QImage direct = painted(false);
        const QImage layered = painted(true);
        ASSERT_EQ(direct.size(), layered.size());
        EXPECT_LE(largestDifference(direct, layered), 1);
        // Painted again unchanged, from the layer as it was.
        EXPECT_EQ(painted(true), layered);
        EXPECT_FALSE(layer.lastPaintDrew());
    }
}

TEST_F(AnnotationLayerTest, AChangeOrAMoveDrawsTheMarksAfresh) {
    painted(true);
    // Removes the first item, the rectangle; with revision unchanged the layer still shows it, so
    // the frames differ by more than 1.
    deleteAt(document, 0);
    // The document's revision says whether it changed: the same one keeps the
    // layer as it was, the rectangle still on it.
    EXPECT_GT(largestDifference(painted(true), painted(false)), 1);
    // A new revision makes the layer redraw without the rectangle.
    ++revision;
    EXPECT_LE(largestDifference(painted(true), painted(false)), 1);
    // Rotation and zoom change with revision unchanged, so these redraws come from the view's
    // mapping alone.
    view.setRotation(TPdfRotation::pr180);
    EXPECT_LE(largestDifference(painted(true), painted(false)), 1);
    view.setScaleMode(TPdfControlScaleMode::smZoom);
    view.setZoomPercentage(170);
    QApplication::processEvents();
    EXPECT_LE(largestDifference(painted(true), painted(false)), 1);
}

// Checks ViewTransform against the view's own mapping on a 13-by-13 grid across a 612 by 792 page
// (steps 51 and 66), at two rotations and three zooms, within one device pixel.
TEST_F(AnnotationLayerTest, PageToDeviceIsTheViewsOwnMapping) {
    for (TPdfRotation rotation : {TPdfRotation::prNone, TPdfRotation::pr90}) {
        view.setRotation(rotation);
        for (int zoom : {50, 133, 200}) {
            view.setScaleMode(TPdfControlScaleMode::smZoom);
            view.setZoomPercentage(zoom);
            QApplication::processEvents();
            const ViewTransform transform(view);
            for (double x = 0; x <= 612; x += 51)
                for (double y = 0; y <= 792; y += 66) {
                    const TPoint expected = view.PageToDevice(x, y);
                    const DevicePoint got = transform.PageToDevice(x, y);
                    ASSERT_LE(std::abs(got.x - expected.X), 1) << zoom << " " << x << "," << y;
                    ASSERT_LE(std::abs(got.y - expected.Y), 1) << zoom << " " << x << "," << y;
                }
        }
    }
}

} // namespace
} // namespace sumberlaras::annotations
