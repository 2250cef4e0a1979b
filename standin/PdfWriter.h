#pragma once

#include <string>
#include <vector>

namespace standin {

// A minimal PDF 1.4 writer: text only, in the standard Type 1 fonts
// Helvetica and Helvetica-Bold with WinAnsiEncoding, so that every viewer
// can show and search the pages without embedded fonts. A tagged document
// also gets a structure tree: its pages' elements in reading order, each
// holding its lines' marked content; lines outside every element are drawn
// as artifacts (page numbers).
struct PdfTextLine {
    double x = 0, y = 0; // baseline start, PDF points from the lower-left corner
    double size = 11;
    bool bold = false;
    std::string text; // UTF-8; characters outside WinAnsi become "?"
    int element = -1; // the page's element the line belongs to, when tagged
};

// A structure element of a page: its role ("H1" to "H6", "P").
struct PdfElement {
    std::string role;
};

struct PdfPage {
    double width = 420, height = 595;
    std::vector<PdfTextLine> lines;   // in drawing order
    std::vector<PdfElement> elements; // in reading order, when tagged
};

// An entry of the document's outline: a title going to a page, with the
// entries under it.
struct PdfOutlineEntry {
    std::string title;
    int page = 0;          // an index past the last page goes outside the document
    bool open = false;     // its entries shown at first
    bool asAction = false; // a GoTo action rather than a destination of its own
    std::vector<PdfOutlineEntry> children;
};

struct PdfDocument {
    std::string title, author;
    std::vector<PdfPage> pages;
    bool tagged = false;
    std::string language = "id-ID";
    std::vector<PdfOutlineEntry> outline;
};

std::string writePdf(const PdfDocument& document);

// UTF-8 to WinAnsi (Windows-1252) bytes.
std::string toWinAnsi(const std::string& utf8);

// Wraps text into lines of at most `width` points for Helvetica of `size`.
std::vector<std::string> wrapText(const std::string& text, double width, double size);

} // namespace standin
