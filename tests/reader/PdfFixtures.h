#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace sumberlaras::testing {

// A line of text placed on a page: `baseline` is its left end on the baseline,
// in points from the page's top-left corner.
struct FixtureLine {
    QString text;
    QPointF baseline;
    double fontSize = 12;
};

// A picture placed on a page, in points from the page's top-left corner.
struct FixtureImage {
    QImage image;
    QRectF rect;
};

// A rectangle of vector art: filled, outlined, or both (an invalid colour: not).
struct FixtureBox {
    QRectF rect;
    QColor fill;
    QColor stroke;
    double strokeWidth = 1;
};

struct FixturePage {
    QList<FixtureLine> lines;
    QSizeF size = {612, 792}; // points
    QList<FixtureImage> images = {};
    QList<FixtureBox> boxes = {}; // drawn before the pictures and the text
};

// A PDF written by Qt with exactly these lines on these pages.
QByteArray makePdf(const QList<FixturePage>& pages);

// Starts like a PDF, then breaks off.
QByteArray brokenPdf();
// A PDF whose standard security handler wants a password we do not have.
QByteArray passwordProtectedPdf();
// A PDF encrypted with a security handler PDFium does not know.
QByteArray unknownSecurityPdf();

} // namespace sumberlaras::testing
