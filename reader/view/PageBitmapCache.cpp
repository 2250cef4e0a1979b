/*
 * Keeps up to three rendered page bitmaps and decides which buffer each page goes into. bitmapFor
 * serves the shown page from a kept buffer, or renders it into the least recently used one.
 * renderAhead, gated by claimAhead so it runs once per shown key, fills a buffer other than the
 * shown page's with the next page. The use_ counter stamps a buffer each time it is rendered or
 * used, and spare picks the lowest stamp.
 */
#include "reader/view/PageBitmapCache.h"

#include "reader/engine/PageLayout.h"

#include <cmath>
#include <exception>

namespace sumberlaras {

void renderPage(TPdfPage& page, QImage& image, int startX, int startY, int sizeX, int sizeY,
                const PageKey& key, bool& fellBack) {
    const pdfium::RenderOutcome outcome = page.Render(
        image.bits(), image.width(), image.height(), static_cast<int>(image.bytesPerLine()), startX,
        startY, sizeX, sizeY, key.rotation, key.flags, key.color, key.theme);
    // Only a fallback sets the flag, so it builds up across renders until takeThemeFallback reads
    // and clears it.
    if (outcome == pdfium::RenderOutcome::FellBack)
        fellBack = true;
}

const QImage& PageBitmapCache::bitmapFor(TPdfPage& page, const PageKey& key) {
    Bitmap* bitmap = find(key);
    if (!bitmap) {
        bitmap = &spare(nullptr);
        render(*bitmap, page, key);
        // Checked in device pixels after rendering. The emptied buffers carry a stamp of 0, so
        // they are the first spares taken later.
        if (bitmap->image.width() * qint64(bitmap->image.height()) > KeptPixelLimit)
            for (Bitmap& other : bitmaps_)
                if (&other != bitmap)
                    other = Bitmap{}; // one big page in memory is enough
    }
    bitmap->used = ++use_;
    return bitmap->image;
}

bool PageBitmapCache::holds(const PageKey& key) const {
    for (const Bitmap& b : bitmaps_)
        if (!b.image.isNull() && b.key == key)
            return true;
    return false;
}

bool PageBitmapCache::claimAhead(const PageKey& shown) {
    if (shown == aheadOf_)
        return false;
    aheadOf_ = shown;
    return true;
}

void PageBitmapCache::renderAhead(TPdfPage& next, const PageKey& key, const PageKey& shown,
                                  const QSize& view) {
    const int width = key.size.width(), height = key.size.height();
    // Big pages are rendered directly each time, and their bitmaps are not kept twice.
    if (key.size.isEmpty() || rendersDirectly(width, height, view.width(), view.height()) ||
        width * key.ratio * height * key.ratio > KeptPixelLimit || find(key))
        return;
    try {
        // Passing the shown page's buffer as the one to keep means the next page never overwrites
        // what is on screen. When the shown page is not kept, any buffer may be taken.
        render(spare(find(shown)), next, key);
    } catch (const std::exception&) {
        // Rendered, and reported, when shown.
    }
}

void PageBitmapCache::clear() {
    bitmaps_ = {};
    aheadOf_ = {};
}

PageBitmapCache::Bitmap* PageBitmapCache::find(const PageKey& key) {
    for (Bitmap& b : bitmaps_)
        if (!b.image.isNull() && b.key == key)
            return &b;
    return nullptr;
}

PageBitmapCache::Bitmap& PageBitmapCache::spare(const Bitmap* keep) {
    Bitmap* spare = nullptr;
    for (Bitmap& b : bitmaps_)
        if (&b != keep && (!spare || b.used < spare->used))
            spare = &b;
    return *spare;
}

void PageBitmapCache::render(Bitmap& b, TPdfPage& page, const PageKey& key) {
    // Device pixels are rounded: a 600 wide page at ratio 1.5 needs 900. An image that already has
    // that size is reused and drawn over.
    const QSize pixels(std::lround(key.size.width() * key.ratio),
                       std::lround(key.size.height() * key.ratio));
    if (b.image.size() != pixels)
        b.image = QImage(pixels, QImage::Format_RGB32);
    // If renderPage throws, the buffer is left under an empty key rather than the key of a
    // half-drawn image.
    b.key = PageKey{}; // until the render below is done
    renderPage(page, b.image, 0, 0, b.image.width(), b.image.height(), key, themeFellBack_);
    b.image.setDevicePixelRatio(key.ratio);
    b.key = key;
    b.used = ++use_;
}

} // namespace sumberlaras
