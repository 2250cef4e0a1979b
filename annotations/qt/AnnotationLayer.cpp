/*
 * Caches the annotation marks of the visible page as one transparent image and lays it over the
 * page on each paint. paint rebuilds the image only when its key (document revision, page,
 * rotation, page rectangle, view size or pixel ratio) differs from the last key, or after clear.
 * LayerTarget gathers the union of the areas drawn, so only that part is kept and drawn.
 */
#include "annotations/qt/AnnotationLayer.h"

#include <QPainter>

#include <cmath>

#include "annotations/Paint.h"
#include "annotations/qt/ViewAnnotations.h"
#include "reader/view/PdfControl.h"

namespace sumberlaras::annotations {

namespace {

// A transparent image as a canvas target, remembering what was drawn on it.
class LayerTarget final : public TPdfCanvasTarget {
public:
    // Holds a reference to the image, so it must not outlive the image it draws into.
    explicit LayerTarget(QImage& image) : image_(image) {}
    void drawOnCanvas(const QRect& dirty, const std::function<void(QPainter&)>& draw) override {
        QPainter p(&image_);
        draw(p);
        // Accumulates each draw's dirty rectangle in view coordinates, giving the bounds of
        // everything painted.
        used |= dirty;
    }
    QRect used;

private:
    QImage& image_;
};

} // namespace

void AnnotationLayer::paint(TPdfControl& view, Json& document, uint64_t revision,
                            const QImage& noteIcon) {
    const QSize viewSize(view.ClientViewWidth(), view.ClientViewHeight());
    const Key key{revision,           view.PageIndex(), view.Rotation(),
                  view.GetPageRect(), viewSize,         view.devicePixelRatioF()};
    drew_ = !valid_ || !(key == key_);
    if (drew_) {
        // The image has the view's size in device pixels and the matching pixel ratio, so marks
        // are drawn at full screen resolution.
        QImage layer((QSizeF(viewSize) * key.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(key.ratio);
        layer.fill(Qt::transparent);
        LayerTarget target(layer);
        TPdfCanvas canvas(target);
        ViewCanvas marks(canvas, noteIcon);
        paintPage(document, ViewTransform(view), marks);
        QRect used = target.used & QRect(QPoint(0, 0), viewSize);
        // Only what the marks cover is laid over the page on each repaint; at a
        // fractional pixel ratio the part would not fall on whole pixels.
        if (key.ratio != std::floor(key.ratio) && !used.isEmpty())
            used = QRect(QPoint(0, 0), viewSize);
        // Copies in device pixels: at ratio 2, used (10,10,20,20) becomes (20,20,40,40). At
        // fractional ratios used already covers the whole view, and the next step keeps the full
        // layer.
        marks_ = used.isEmpty() ? QImage()
                                : layer.copy(QRect(used.topLeft() * static_cast<int>(key.ratio),
                                                   used.size() * static_cast<int>(key.ratio)));
        // When the marks cover the whole view, the full layer is kept as is.
        if (used == QRect(QPoint(0, 0), viewSize) && !used.isEmpty())
            marks_ = layer;
        marks_.setDevicePixelRatio(key.ratio);
        at_ = used.topLeft();
        key_ = key;
        valid_ = true;
    }
    // A null image means nothing was drawn, so nothing is laid over the page.
    if (!marks_.isNull())
        view.Canvas().Draw(at_.x(), at_.y(), marks_);
}

// Forces the next paint to rebuild the image even when the key has not changed.
void AnnotationLayer::clear() {
    valid_ = false;
    marks_ = QImage();
}

} // namespace sumberlaras::annotations
