/*
 * Paints one frame: the scroll-bar corner, the background around the page, the page itself, and
 * then the three overlays, each later one drawn over the earlier. drawPage chooses between a kept
 * bitmap from the shared PageBitmapCache and a render of just the visible part. The key it returns
 * tells the caller how the page was drawn.
 */
#include "reader/view/PagePainter.h"

#include "reader/engine/PageLayout.h"
#include "reader/view/PdfCanvas.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

namespace sumberlaras {

std::optional<PageKey> PagePainter::paint(QPainter& p, const Frame& f) {
    if (f.corner)
        p.fillRect(*f.corner, f.cornerBrush);
    // With no page, or an empty page rectangle, the whole view is background and no key is
    // returned.
    if (!f.page || f.pageRect.isEmpty()) {
        p.fillRect(f.view, f.background);
        return std::nullopt;
    }
    p.save();
    p.setClipRect(f.view, Qt::IntersectClip);
    // Subtracting the page from the view leaves only the bands around it, so the page area is not
    // filled and then painted again.
    for (const QRect& r : QRegion(f.view).subtracted(f.pageRect))
        p.fillRect(r, f.background);
    const std::optional<PageKey> shown = drawPage(p, f);
    if (f.overlay) {
        blendRects(p, f.overlay->selectionDevice(), f.selectionColor);
        blendRects(p, f.overlay->marksDevice(), f.highlightColor);
        // Drawn in this order, the word read aloud lands over both the marks and the selection.
        blendRects(p, f.overlay->spokenDevice(), f.spokenColor);
    }
    p.restore();
    return shown;
}

std::optional<PageKey> PagePainter::drawPage(QPainter& p, const Frame& f) {
    const PageKey& key = f.key;
    const QRect& pageRect = f.pageRect;
    // An unbuffered frame always renders directly; otherwise rendersDirectly decides from the page
    // and view sizes.
    const bool direct = !f.buffered || rendersDirectly(pageRect.width(), pageRect.height(),
                                                       f.view.width(), f.view.height());
    if (!direct) {
        p.drawImage(pageRect.topLeft(), bitmaps_.bitmapFor(*f.page, key));
        return key;
    }
    // Only the visible part, straight from PDFium.
    const QRect visible = pageRect & f.view & p.clipBoundingRect().toAlignedRect();
    // With nothing visible there is no key, so nothing is rendered ahead from this frame.
    if (visible.isEmpty())
        return std::nullopt;
    const qreal ratio = key.ratio;
    QImage image(QSize(std::lround(visible.width() * ratio), std::lround(visible.height() * ratio)),
                 QImage::Format_RGB32);
    bool fellBack = false;
    // The start offset is negative when the page begins left of or above the visible part. With
    // pageRect.x at -200, visible.x at 0 and ratio 2, PDFium draws the page from -400, so the
    // visible part lands at the image's origin. sizeX stays the whole page's width times 2.
    renderPage(*f.page, image, static_cast<int>(std::lround((pageRect.x() - visible.x()) * ratio)),
               static_cast<int>(std::lround((pageRect.y() - visible.y()) * ratio)),
               static_cast<int>(std::lround(pageRect.width() * ratio)),
               static_cast<int>(std::lround(pageRect.height() * ratio)), key, fellBack);
    // A direct render has no cache buffer, so its fallback is passed to the cache to be reported
    // with the others.
    if (fellBack)
        bitmaps_.noteThemeFallback();
    image.setDevicePixelRatio(ratio);
    p.drawImage(visible.topLeft(), image);
    return key;
}

void PagePainter::blendRects(QPainter& p, const std::vector<TRect>& rects, QRgb color) {
    if (rects.empty())
        return;
    // One area, so that line rectangles that touch are not blended twice where they meet.
    QRegion area;
    for (const TRect& r : rects)
        area += toQRect(r);
    // The area's rectangles never overlap: filled one by one, with no clip region to
    // test each pixel against.
    p.save();
    // 127 of 255 is close to half opacity.
    p.setOpacity(MarkOpacity / 255.0);
    const QColor fill = QColor::fromRgb(color);
    for (const QRect& r : area)
        p.fillRect(r, fill);
    p.restore();
}

void PagePainter::drawFocusRect(QPainter& p, const QRect& box) {
    p.setRenderHint(QPainter::Antialiasing, false);
    // XOR with white inverts the pixels it touches, which is why drawing it a second time restores
    // them.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(Qt::white, 0); // cosmetic: one device pixel whatever the scale
    pen.setDashPattern({1, 1});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
}

} // namespace sumberlaras
