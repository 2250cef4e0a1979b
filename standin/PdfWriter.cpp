/*
 * Writes a PDF 1.4 file from a PdfDocument by hand: five fixed objects, then each page and its
 * content stream, then a structure tree if the document is tagged, then the outline, the
 * cross-reference table and the trailer. Object numbers follow the order of calls to the object
 * lambda, so numbers computed in advance (6 + 2i for a page, structRoot, outlineRoot) hold only
 * while objects are written in exactly this order. Text is converted from UTF-8 to WinAnsi bytes
 * to match the fonts' encoding, and wrapText measures it with the Helvetica widths to break
 * paragraphs into lines.
 */
#include "standin/PdfWriter.h"

#include <cstdio>
#include <sstream>

namespace standin {
namespace {

// Helvetica advance widths (1/1000 em) for the printable ASCII range; other
// bytes are measured as an average glyph.
constexpr short kHelveticaWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};

// Sums per-byte advance widths and scales them by the size; any byte outside 32..126 counts as
// 556, so two such bytes at 10 points measure 2 * 556 * 10 / 1000 = 11.12 points.
double textWidth(const std::string& winAnsi, double size) {
    double units = 0;
    for (unsigned char c : winAnsi) {
        units += (c >= 32 && c < 127) ? kHelveticaWidths[c - 32] : 556;
    }
    return units * size / 1000.0;
}

std::string pdfString(const std::string& winAnsi) {
    std::string out = "(";
    for (unsigned char c : winAnsi) {
        // Parentheses and backslashes are escaped so the literal string stays balanced; control
        // bytes, newlines among them, become spaces, and bytes from 127 up pass through unchanged.
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32) {
            out += ' ';
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

std::string number(double value) {
    char text[32];
    // Always two decimals: 15.95 stays 15.95 and 2/3 becomes 0.67.
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

unsigned char winAnsiOf(unsigned codePoint) {
    // ASCII, and Latin-1 from 0xA0 up, keep the same byte in WinAnsi; a few punctuation and
    // currency code points map to their WinAnsi bytes, and every other code point, 0x80 to 0x9F
    // included, becomes '?'.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<unsigned char>(codePoint);
    }
    switch (codePoint) {
    case 0x20AC:
        return 0x80;
    case 0x201A:
        return 0x82;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    default:
        return '?';
    }
}

} // namespace

std::string toWinAnsi(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        unsigned codePoint = 0;
        size_t length = 1;
        // The lead byte gives the sequence length and its payload bits: é is C3 A9, and (0x03 <<
        // 6) | 0x29 = 0xE9, which WinAnsi keeps as byte E9.
        if (lead < 0x80) {
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            codePoint = lead & 0x1Fu;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            codePoint = lead & 0x0Fu;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            codePoint = lead & 0x07u;
            length = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input gives one '?' and ends the conversion.
        if (i + length > utf8.size()) {
            out += '?';
            break;
        }
        for (size_t k = 1; k < length; ++k) {
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        out += static_cast<char>(winAnsiOf(codePoint));
        i += length;
    }
    return out;
}

std::vector<std::string> wrapText(const std::string& text, double width, double size) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    // Greedy wrapping: words split on whitespace are added while the measured line fits. A word
    // wider than the width still gets a line of its own, because a break needs a non-empty line.
    // Text of only spaces gives no lines.
    while (words >> word) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(toWinAnsi(candidate), size) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

namespace {

// The entries shown under an entry: its children, and theirs where open.
int visibleUnder(const PdfOutlineEntry& entry) {
    // An open child adds itself plus what is visible under it, and a closed child only itself: an
    // open part with 8 chapters, only the first of them open and holding 2 closed sections, gives
    // 8 + 2 = 10.
    int n = 0;
    for (const PdfOutlineEntry& child : entry.children)
        n += 1 + (child.open ? visibleUnder(child) : 0);
    return n;
}

int entriesIn(const std::vector<PdfOutlineEntry>& entries) {
    // Counts entries at every depth, open or closed, so the dictionary's outline gives 1,000.
    int n = 0;
    for (const PdfOutlineEntry& e : entries)
        n += 1 + entriesIn(e.children);
    return n;
}

// Writes the outline's objects, numbered from `root` on in document order.
template <typename Object>
void writeOutline(const PdfDocument& document, size_t root, Object& object) {
    const size_t pageCount = document.pages.size();
    auto ref = [](size_t number) { return std::to_string(number) + " 0 R"; };
    // Page i's object is 6 + 2i, as writePdf numbers them, so page 2 is object 10.
    auto destination = [&](int page) {
        // A page outside the document is named by its number alone.
        if (page < 0 || static_cast<size_t>(page) >= pageCount)
            return "[" + std::to_string(page) + " /XYZ null null null]";
        return "[" + ref(6 + 2 * static_cast<size_t>(page)) + " /XYZ null null null]";
    };
    struct Placed {
        const PdfOutlineEntry* entry;
        size_t number, parent, prev, next, first, last;
    };
    std::vector<Placed> placed;
    // Numbers in document order: each entry, then its children.
    size_t next = root + 1;
    auto place = [&](auto& self, const std::vector<PdfOutlineEntry>& entries,
                     size_t parent) -> std::pair<size_t, size_t> {
        std::vector<size_t> mine; // indices into placed
        for (const PdfOutlineEntry& e : entries) {
            // A number is taken before the entry's children are placed, so each entry comes just
            // before its children: with root 20, the first entry is 21 and its first child 22.
            placed.push_back({&e, next++, parent, 0, 0, 0, 0});
            const size_t at = placed.size() - 1;
            mine.push_back(at);
            // placed grows during the recursion, so the entry is reached again by index instead of
            // through a reference taken before the call.
            const auto [first, last] = self(self, e.children, placed[at].number);
            placed[at].first = first;
            placed[at].last = last;
        }
        for (size_t i = 0; i < mine.size(); ++i) {
            // 0 marks a missing neighbour or child; object 0 is never handed out, because
            // numbering starts at 1.
            placed[mine[i]].prev = i > 0 ? placed[mine[i - 1]].number : 0;
            placed[mine[i]].next = i + 1 < mine.size() ? placed[mine[i + 1]].number : 0;
        }
        if (mine.empty())
            return {0, 0};
        return {placed[mine.front()].number, placed[mine.back()].number};
    };
    const auto [first, last] = place(place, document.outline, root);
    // The root is written first and so takes the number root; the caller must pass the next free
    // object number.
    object("<< /Type /Outlines /First " + ref(first) + " /Last " + ref(last) + " /Count " +
           std::to_string(entriesIn(document.outline)) + " >>");
    // Entries are written in the order they were numbered, so each object lands on its placed
    // number.
    for (const Placed& p : placed) {
        const PdfOutlineEntry& e = *p.entry;
        std::string body =
            "<< /Title " + pdfString(toWinAnsi(e.title)) + " /Parent " + ref(p.parent);
        if (p.prev)
            body += " /Prev " + ref(p.prev);
        if (p.next)
            body += " /Next " + ref(p.next);
        if (p.first) {
            const int shown = visibleUnder(e);
            // /Count is positive for an open entry and negative for a closed one: a closed letter
            // with 38 terms gets -38.
            body += " /First " + ref(p.first) + " /Last " + ref(p.last) + " /Count " +
                    std::to_string(e.open ? shown : -shown);
        }
        // An entry with asAction jumps through a GoTo action and any other through a direct
        // destination; both name the same page.
        body += e.asAction ? " /A << /S /GoTo /D " + destination(e.page) + " >>"
                           : " /Dest " + destination(e.page);
        object(body + " >>");
    }
}

} // namespace

std::string writePdf(const PdfDocument& document) {
    // The high bytes on the second comment line mark the file as binary, following the usual PDF
    // convention.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets; // offsets[n - 1] is where object n starts
    // An object's number is offsets.size() after the push, so objects are numbered from 1 in the
    // order they are written.
    auto object = [&](const std::string& body) {
        offsets.push_back(out.size());
        out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    auto ref = [](size_t number) { return std::to_string(number) + " 0 R"; };

    const size_t pageCount = document.pages.size();
    // 1 catalog, 2 page tree, 3 and 4 fonts, 5 info, then a page and its
    // content per page; a tagged document's structure follows them: its root,
    // the document element, then each page's elements. The outline comes
    // last: its root, then its entries in document order.
    const size_t structRoot = 6 + 2 * pageCount;
    // With 3 pages: page objects 6, 8 and 10, contents 7, 9 and 11, structure root 12, document
    // element 13. A tagged document with 5 elements puts the outline root at 19; an untagged one
    // puts it at 12.
    const size_t documentElement = structRoot + 1;
    size_t elementCount = 0;
    for (const PdfPage& page : document.pages)
        elementCount += page.elements.size();
    const size_t outlineRoot = structRoot + (document.tagged ? 2 + elementCount : 0);
    std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
    if (document.tagged) {
        catalog += " /MarkInfo << /Marked true >> /StructTreeRoot " + ref(structRoot) + " /Lang " +
                   pdfString(document.language);
    }
    if (!document.outline.empty())
        catalog += " /Outlines " + ref(outlineRoot) + " /PageMode /UseOutlines";
    object(catalog + " >>");
    std::string kids;
    for (size_t i = 0; i < pageCount; ++i) {
        kids += std::to_string(6 + 2 * i) + " 0 R ";
    }
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding "
           ">>");
    object("<< /Title " + pdfString(toWinAnsi(document.title)) + " /Author " +
           pdfString(toWinAnsi(document.author)) + " /Producer (Sumberlaras stand-in) >>");

    // Each tagged line is one marked-content sequence, numbered on its page in
    // drawing order.
    std::vector<size_t> firstElement(pageCount);
    // Element objects are numbered page by page from just after the document element; an untagged
    // document reserves none.
    size_t nextElement = documentElement + 1;
    for (size_t i = 0; i < pageCount; ++i) {
        const PdfPage& page = document.pages[i];
        firstElement[i] = nextElement;
        nextElement += document.tagged ? page.elements.size() : 0;
        // A page counts as tagged only when the document is tagged and the page has elements;
        // /StructParents i makes the page index its key in the parent tree.
        const bool tagged = document.tagged && !page.elements.empty();
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) + " " +
               number(page.height) + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> " +
               "/Contents " + std::to_string(7 + 2 * i) + " 0 R" +
               (tagged ? " /StructParents " + std::to_string(i) : std::string()) + " >>");
        std::string content;
        // Marked-content numbers restart at 0 on each page and count up in drawing order.
        int mcid = 0;
        for (const PdfTextLine& line : page.lines) {
            // The range check keeps a bad index from reading past the page's elements; on a tagged
            // page, lines without a valid element are marked as artifacts.
            const bool inElement = tagged && line.element >= 0 &&
                                   static_cast<size_t>(line.element) < page.elements.size();
            if (inElement) {
                content += "/" + page.elements[static_cast<size_t>(line.element)].role +
                           " << /MCID " + std::to_string(mcid++) + " >> BDC ";
            } else if (tagged) {
                content += "/Artifact BMC ";
            }
            content += "BT /" + std::string(line.bold ? "F2 " : "F1 ") + number(line.size) +
                       " Tf " + number(line.x) + " " + number(line.y) + " Td " +
                       pdfString(toWinAnsi(line.text)) + " Tj ET";
            content += tagged ? " EMC\n" : "\n";
        }
        // Length is the content's byte count, which ends with the last line's newline before
        // endstream.
        object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
               "endstream");
    }
    if (document.tagged) {
        std::string parentTree, allElements;
        for (size_t i = 0; i < pageCount; ++i) {
            const PdfPage& page = document.pages[i];
            if (page.elements.empty())
                continue;
            // Uses the same filter and order as the content loop, so the nth reference here
            // belongs to MCID n on this page.
            std::string parents; // the element of each marked-content number
            for (const PdfTextLine& line : page.lines) {
                if (line.element >= 0 && static_cast<size_t>(line.element) < page.elements.size())
                    parents += ref(firstElement[i] + static_cast<size_t>(line.element)) + " ";
            }
            parentTree += std::to_string(i) + " [" + parents + "] ";
            for (size_t e = 0; e < page.elements.size(); ++e)
                allElements += ref(firstElement[i] + e) + " ";
        }
        // The parent tree's keys are page indices, so the next free key is the page count.
        object("<< /Type /StructTreeRoot /K " + ref(documentElement) + " /ParentTree << /Nums [" +
               parentTree + "] >> /ParentTreeNextKey " + std::to_string(pageCount) + " >>");
        // The document element lists elements in paragraph order, not drawing order, so a heading
        // drawn last is still read first.
        object("<< /Type /StructElem /S /Document /P " + ref(structRoot) + " /K [" + allElements +
               "] >>");
        for (size_t i = 0; i < pageCount; ++i) {
            const PdfPage& page = document.pages[i];
            for (size_t e = 0; e < page.elements.size(); ++e) {
                std::string marks;
                int mcid = 0;
                // mcid is recounted with the content loop's filter; the two must stay in step, or
                // an element would point at another element's text.
                for (const PdfTextLine& line : page.lines) {
                    if (line.element < 0 ||
                        static_cast<size_t>(line.element) >= page.elements.size())
                        continue;
                    if (static_cast<size_t>(line.element) == e)
                        marks += std::to_string(mcid) + " ";
                    ++mcid;
                }
                object("<< /Type /StructElem /S /" + page.elements[e].role + " /P " +
                       ref(documentElement) + " /Pg " + ref(6 + 2 * i) + " /K [" + marks + "] >>");
            }
        }
    }

    // The outline is written last, so outlineRoot, computed earlier, is the next number handed
    // out.
    if (!document.outline.empty())
        writeOutline(document, outlineRoot, object);

    const size_t xref = out.size();
    // Entry 0 is the head of the free list, with generation 65535; /Size counts it, so it is one
    // more than the number of objects.
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[24];
        // Each cross-reference entry is exactly 20 bytes: a ten-digit offset, generation 00000, n,
        // and a space and newline.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
           " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace standin
