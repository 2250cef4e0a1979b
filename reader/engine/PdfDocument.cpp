/*
 * Holds one open PDFium document and one slot per page, each filled on first request with a shared
 * page object. Loading closes any previous document, opens a DocumentHandle from the bytes and
 * sizes the slots from PDFium's page count. Close drops the pages before the document handle.
 * Every public method takes the process-wide PDFium lock, and each page and text reader is given
 * its own reference to the document handle, so the handle stays open while they hold it.
 */
#include "reader/engine/PdfDocument.h"

#include "reader/engine/OutlineReader.h"

namespace sumberlaras {

using pdfium::Lock;
using pdfium::mutex;

TPdfDocument::TPdfDocument() {
    pdfium::api();
}

TPdfDocument::~TPdfDocument() {
    Close();
}

void TPdfDocument::LoadFromMemory(std::vector<uint8_t> bytes, const std::string& password) {
    Close();
    adopt(std::make_shared<pdfium::DocumentHandle>(std::move(bytes), password));
}

void TPdfDocument::LoadFromMemory(std::shared_ptr<const std::string> bytes,
                                  const std::string& password) {
    Close();
    adopt(std::make_shared<pdfium::DocumentHandle>(std::move(bytes), password));
}

void TPdfDocument::adopt(std::shared_ptr<pdfium::DocumentHandle> doc) {
    Lock lock(mutex());
    // A negative count from PDFium becomes zero pages, so every index is then out of range.
    const int count = std::max(0, pdfium::api().FPDF_GetPageCount(doc->get()));
    doc_ = std::move(doc);
    // Every slot starts null, and SharedPage creates the page when it is first asked for.
    pages_.assign(static_cast<size_t>(count), nullptr);
}

void TPdfDocument::Close() {
    Lock lock(mutex());
    pages_.clear();
    doc_.reset();
}

bool TPdfDocument::Active() const {
    Lock lock(mutex());
    return doc_ != nullptr;
}

int TPdfDocument::PageCount() const {
    Lock lock(mutex());
    return static_cast<int>(pages_.size());
}

TPdfPage* TPdfDocument::Pages(int Index) {
    return SharedPage(Index).get();
}

std::shared_ptr<TPdfPage> TPdfDocument::SharedPage(int Index) {
    Lock lock(mutex());
    if (Index < 0 || Index >= static_cast<int>(pages_.size()))
        return nullptr;
    auto& slot = pages_[static_cast<size_t>(Index)];
    // The size is read once per page, and the slot keeps the page so later calls share the same
    // object.
    if (!slot) {
        double width = 0, height = 0;
        pdfium::api().FPDF_GetPageSizeByIndex(doc_->get(), Index, &width, &height);
        slot = std::make_shared<TPdfPage>(doc_, Index, width, height);
    }
    return slot;
}

BookOutline TPdfDocument::Outline() const {
    Lock lock(mutex());
    if (!doc_)
        return {};
    // PageCount takes the same lock again while this call holds it.
    return BookOutline(readOutline(doc_->get(), PageCount()));
}

std::shared_ptr<const TPdfTextReader> TPdfDocument::TextReader() const {
    Lock lock(mutex());
    if (!doc_)
        return nullptr;
    return std::make_shared<const TPdfTextReader>(doc_);
}

} // namespace sumberlaras
