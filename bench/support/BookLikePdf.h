#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include "tests/reader/PdfFixtures.h"

namespace sumberlaras::bench {

// Book-like pages: a heading and forty lines of running Indonesian text each.
inline QByteArray bookLikePdf(int pageCount) {
    QList<testing::FixturePage> pages;
    const QString words = "pustaka membaca buku ekonomi rakyat desa kota sungai "
                          "gunung pasar sekolah guru murid cerita sejarah ";
    for (int p = 0; p < pageCount; ++p) {
        testing::FixturePage page;
        page.lines.append({QString("Bab %1").arg(p + 1), {72, 80}, 20});
        for (int line = 0; line < 40; ++line) {
            QString text;
            for (int w = 0; text.size() < 80; ++w)
                text +=
                    words.section(' ', (p * 7 + line * 3 + w) % 14, (p * 7 + line * 3 + w) % 14) +
                    ' ';
            page.lines.append({text, {72, 120.0 + line * 16}, 10.5});
        }
        pages.append(page);
    }
    return testing::makePdf(pages);
}

// The book-like PDF of `pageCount` pages, with a line saying its size and how
// long writing it took, as the long benchmarks print before they measure.
inline QByteArray announcedBookLikePdf(int pageCount) {
    const auto made = std::chrono::steady_clock::now();
    QByteArray bytes = bookLikePdf(pageCount);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - made;
    std::printf("book: %d pages, %.1f MB, written in %.1f s\n", pageCount, bytes.size() / 1e6,
                took.count());
    return bytes;
}

// A photograph's worth of pixels: smooth colour with a fine grain that does not compress.
inline QImage grainyPhotograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    uint32_t grain = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            grain = grain * 1103515245u + 12345u;
            const int n = int(grain >> 28);
            image.setPixel(x, y,
                           qRgb((x * 255 / width + n) & 0xFF, (y * 255 / height + n) & 0xFF,
                                ((x + y) * 128 / (width + height) + 64 + n) & 0xFF));
        }
    return image;
}

// Textbook pages: a heading, a photograph with its caption, a shaded panel and
// fifty-six lines of small running text around them, as a school book's page.
inline QByteArray textbookPdf(int pageCount) {
    const QImage photo = grainyPhotograph(900, 600);
    QList<testing::FixturePage> pages;
    const QString words = "pustaka membaca buku ekonomi rakyat desa kota sungai gunung pasar "
                          "sekolah guru murid cerita sejarah pertanian nelayan ";
    auto line = [&](int p, int n, int length) {
        QString text;
        for (int w = 0; text.size() < length; ++w)
            text += words.section(' ', (p * 5 + n * 3 + w) % 16, (p * 5 + n * 3 + w) % 16) + ' ';
        return text;
    };
    for (int p = 0; p < pageCount; ++p) {
        testing::FixturePage page;
        page.lines.append({QString("Bab %1 Kehidupan di Desa").arg(p + 1), {54, 62}, 18});
        page.images = {{photo, QRectF(54, 80, 300, 200)}};
        page.lines.append(
            {QString("Gambar %1. Pasar pagi di tepi sungai").arg(p + 1), {54, 294}, 8});
        // Beside the photograph, then below it, across the page.
        for (int n = 0; n < 18; ++n)
            page.lines.append({line(p, n, 36), {366, 90.0 + n * 11}, 8.5});
        page.boxes = {testing::FixtureBox{QRectF(54, 660, 504, 96), QColor(0xE8, 0xF0, 0xE0),
                                          QColor(0x60, 0x80, 0x50), 1.5}};
        for (int n = 0; n < 30; ++n)
            page.lines.append({line(p, 18 + n, 100), {54, 316.0 + n * 11}, 8.5});
        for (int n = 0; n < 8; ++n)
            page.lines.append({line(p, 48 + n, 92), {64, 676.0 + n * 10}, 8});
        pages.append(page);
    }
    return testing::makePdf(pages);
}

} // namespace sumberlaras::bench
