#pragma once

#include "reader/engine/PageStructure.h"
#include "reader/engine/PdfiumLibrary.h"

namespace sumberlaras {

// Reads a page's structure tree and its characters' marked content; the
// caller holds the engine's lock. An untagged page, or a tree that gives no
// block, reads as empty; deep or huge trees are read up to a bound.
PageStructure readPageStructure(pdfium::FPDF_PAGE page, pdfium::FPDF_TEXTPAGE text);

} // namespace sumberlaras
