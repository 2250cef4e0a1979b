/*
 * Draws onto the view's canvas in device pixels. Each drawing call works out a dirty box around
 * what it draws, grown by the pen width plus one where a pen is used. draw() cuts that box to the
 * clip rectangle, drops it when empty, and hands the target a painter clipped to the same
 * rectangle. penPos_ holds the point LineTo draws from, and Polyline leaves it at its last point.
 */
#include "reader/view/PdfCanvas.h"

#include "base/qt/ColorRef.h"
#include "reader/view/PagePainter.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace sumberlaras {

QRect toQRect(const TRect& r) {
    // TRect's right and bottom edges are exclusive, while QRect's are inclusive. TRect 10,20,30,40
    // becomes a QRect from (10,20) to (29,39), 20 by 20, with swapped corners put in order first.
    return QRect(QPoint(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom)),
                 QPoint(std::max(r.Left, r.Right) - 1, std::max(r.Top, r.Bottom) - 1));
}

void TPdfCanvas::draw(QRect dirty, const std::function<void(QPainter&)>& fn) {
    if (clip_)
        dirty &= toQRect(*clip_);
    if (dirty.isEmpty())
        return;
    target_.drawOnCanvas(dirty, [&](QPainter& p) {
        // Saving and restoring keeps the clip and whatever fn sets from outlasting this call.
        p.save();
        if (clip_)
            p.setClipRect(toQRect(*clip_), Qt::IntersectClip);
        fn(p);
        p.restore();
    });
}

void TPdfCanvas::LineTo(int X, int Y) {
    const QPoint from(penPos_.X, penPos_.Y), to(X, Y);
    penPos_ = {X, Y};
    // The margin covers the pen's width plus the antialiased edges around the round caps.
    const int m = penWidth_ + 1;
    draw(QRect(from, to).normalized().adjusted(-m, -m, m, m), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(penColor_, penWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(from, to);
    });
}

void TPdfCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty())
        return;
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& p : points)
        polygon << QPoint(p.X, p.Y);
    penPos_ = points.back();
    const int m = penWidth_ + 1;
    draw(polygon.boundingRect().adjusted(-m, -m, m, m), [&](QPainter& p) {
        // Antialiasing is off here, unlike in LineTo.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(penColor_, penWidth_, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.drawPolyline(polygon);
    });
}

void TPdfCanvas::Rectangle(const TRect& r) {
    const QRect box = toQRect(r);
    const int m = penWidth_ + 1;
    draw(box.adjusted(-m, -m, m, m), [&](QPainter& p) {
        p.setPen(QPen(penColor_, penWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // bsClear draws the outline only; any other style also fills with brushColor_.
        p.setBrush(brushStyle_ == TBrushStyle::bsClear ? QBrush(Qt::NoBrush) : QBrush(brushColor_));
        p.drawRect(box);
    });
}

void TPdfCanvas::DrawFocusRect(const TRect& r) {
    const QRect box = toQRect(r);
    // One pixel of margin is enough for the focus outline drawn on the box's edge.
    draw(box.adjusted(-1, -1, 1, 1), [&](QPainter& p) { PagePainter::drawFocusRect(p, box); });
}

void TPdfCanvas::Draw(int X, int Y, const QImage& image) {
    // The box uses the device-independent size, so a bitmap at ratio 2 covers half its pixel count
    // each way.
    const QRect box(QPoint(X, Y), image.deviceIndependentSize().toSize());
    draw(box, [&](QPainter& p) { p.drawImage(QPoint(X, Y), image); });
}

void TPdfCanvas::BlendRect(const TRect& r, const QColor& color, int opacity) {
    const QRect box = toQRect(r);
    draw(box, [&](QPainter& p) {
        // Opacity is given on a 0 to 255 scale and clamped to it.
        p.setOpacity(std::clamp(opacity, 0, 255) / 255.0);
        p.fillRect(box, color);
    });
}

QColor TPdfCanvas::fromColorRef(uint32_t bgr) {
    // Only the low 24 bits are passed on; the top byte is dropped.
    return colorOfRef(static_cast<int32_t>(bgr & 0x00FFFFFFu));
}

} // namespace sumberlaras
