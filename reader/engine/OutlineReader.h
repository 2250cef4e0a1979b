#pragma once

#include <vector>

#include "reader/engine/BookOutline.h"
#include "reader/engine/PdfiumLibrary.h"

namespace sumberlaras {

// Walks a document's bookmarks in order; the caller holds the engine's lock.
// An entry without a destination in the book gets page -1; an outline that
// comes back on itself, or runs deeper or longer than any book's, is read up
// to where it does.
std::vector<OutlineItem> readOutline(pdfium::FPDF_DOCUMENT doc, int pageCount);

} // namespace sumberlaras
