/*
 * Wraps one page of an open document. PDFium's page, text page, search and web-link objects are
 * opened on demand through handle classes and kept in members until ReleaseResources or
 * destruction. Every public method takes the PDFium lock; page(), text() and charBoxes() take none
 * and are called only from methods that hold it. The text page handle shares ownership of the page
 * handle, and the search and link handles share the text page, so dropping a member leaves any
 * object still held elsewhere open. Character boxes are read once into a cache that a release
 * clears.
 */
#include "reader/engine/PdfPage.h"

#include "reader/engine/PageStructureReader.h"

#include <algorithm>

namespace sumberlaras {

using pdfium::Lock;
using pdfium::mutex;

namespace {

// The enum's value is passed unchanged as PDFium's rotate argument, so its enumerators must hold
// PDFium's quarter-turn counts.
int rotateValue(TPdfRotation r) {
    return static_cast<int>(r);
}

// Zero flags search without regard to case and match any substring.
unsigned long findFlags(bool matchCase, bool matchWholeWord) {
    unsigned long flags = 0;
    if (matchCase)
        flags |= pdfium::FPDF_MATCHCASE;
    if (matchWholeWord)
        flags |= pdfium::FPDF_MATCHWHOLEWORD;
    return flags;
}

} // namespace

TPdfPage::TPdfPage(std::shared_ptr<pdfium::DocumentHandle> doc, int index, double width,
                   double height)
    : doc_(std::move(doc)), index_(index), width_(width), height_(height) {}

// Drops the references in dependency order under the lock: the search and links before the text
// page, and the text page before the page.
TPdfPage::~TPdfPage() {
    Lock lock(mutex());
    find_.reset();
    links_.reset();
    text_.reset();
    page_.reset();
}

// A failing open returns null and leaves page_ empty, because make_shared throws before the
// assignment, so the next call tries again.
pdfium::FPDF_PAGE TPdfPage::page() {
    try {
        if (!page_)
            page_ = std::make_shared<pdfium::PageHandle>(doc_, index_);
    } catch (const EPdfError&) {
        return nullptr;
    }
    return page_->get();
}

// Null when either the page or its text page cannot be opened; both are retried on the next call.
pdfium::FPDF_TEXTPAGE TPdfPage::text() {
    try {
        if (!text_ && page())
            text_ = std::make_shared<pdfium::TextPageHandle>(page_);
    } catch (const EPdfError&) {
        return nullptr;
    }
    return text_ ? text_->get() : nullptr;
}

int TPdfPage::GetCharCount() {
    Lock lock(mutex());
    if (!text())
        return 0;
    // A negative count from PDFium reads as zero characters.
    return std::max(0, pdfium::api().FPDFText_CountChars(text()));
}

std::u16string TPdfPage::ReadText(int CharIndex, int Count) {
    Lock lock(mutex());
    // Example: with 100 characters, CharIndex -5 and Count 200 become 0 and 100; CharIndex 120
    // gives Count -20 and an empty result.
    const int total = GetCharCount();
    CharIndex = std::max(0, CharIndex);
    Count = std::min(Count, total - CharIndex);
    if (Count <= 0)
        return {};
    // One extra unit for the terminator PDFium writes; its returned count includes it, so written
    // - 1 is the text length, clamped for a short or failed read.
    std::u16string out(static_cast<size_t>(Count) + 1, u'\0');
    const int written = pdfium::api().FPDFText_GetText(
        text(), CharIndex, Count, reinterpret_cast<unsigned short*>(out.data()));
    out.resize(static_cast<size_t>(std::clamp(written - 1, 0, Count))); // drops the terminator
    return out;
}

int TPdfPage::GetTextRectCount(int CharIndex, int Count) {
    Lock lock(mutex());
    // A negative start or empty range returns before CountRects, so PDFium's last rectangle set
    // stays as it was.
    if (Count <= 0 || CharIndex < 0 || !text())
        return 0;
    return std::max(0, pdfium::api().FPDFText_CountRects(text(), CharIndex, Count));
}

TPdfRect TPdfPage::GetTextRect(int RectIndex) {
    Lock lock(mutex());
    TPdfRect r;
    // A failing read gives a default rectangle rather than an error.
    if (!text() ||
        !pdfium::api().FPDFText_GetRect(text(), RectIndex, &r.Left, &r.Top, &r.Right, &r.Bottom))
        return {};
    return r;
}

// Counts and then reads the rectangles; every caller holds the lock, so no other count can replace
// PDFium's rectangle set between the two steps.
std::vector<TPdfRect> TPdfPage::rectsOf(int charIndex, int count) {
    std::vector<TPdfRect> rects;
    const int n = GetTextRectCount(charIndex, count);
    rects.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rects.push_back(GetTextRect(i));
    return rects;
}

std::vector<TPdfRect> TPdfPage::TextRects(int CharIndex, int Count) {
    Lock lock(mutex()); // the rectangles belong to this count
    return rectsOf(CharIndex, Count);
}

std::u16string TPdfPage::GetTextAt(const TPdfRect& Rect) {
    Lock lock(mutex());
    // The corners may come in any order; boundedText sorts them.
    return pdfium::boundedText(text(), Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

std::vector<TPdfMatch> TPdfPage::FindAll(const std::u16string& Text, bool MatchCase,
                                         bool MatchWholeWord) {
    Lock lock(mutex());
    std::vector<TPdfMatch> matches;
    if (Text.empty() || !text())
        return matches;
    // Its own search, so a match-by-match search of another caller is left where it was.
    const pdfium::FindHandle find(text_, Text, findFlags(MatchCase, MatchWholeWord), 0);
    // A search PDFium could not start yields no matches.
    if (!find.get())
        return matches;
    const auto& a = pdfium::api();
    // Index and count are read before rectsOf, which makes PDFium compute the rectangle set for
    // that range.
    while (a.FPDFText_FindNext(find.get())) {
        TPdfMatch m;
        m.CharIndex = a.FPDFText_GetSchResultIndex(find.get());
        m.Count = a.FPDFText_GetSchCount(find.get());
        m.Rects = rectsOf(m.CharIndex, m.Count);
        matches.push_back(std::move(m));
    }
    return matches;
}

bool TPdfPage::BeginFind(const std::u16string& Text, bool MatchCase, bool MatchWholeWord,
                         bool FromEnd) {
    Lock lock(mutex());
    // Any earlier search is dropped first, so after a failed start FindNext and FindPrev return
    // false.
    find_.reset();
    if (Text.empty() || !text())
        return false;
    // A start index of -1 begins at the end, so FindPrev walks backwards; 0 begins at the first
    // character.
    find_ = std::make_unique<pdfium::FindHandle>(text_, Text, findFlags(MatchCase, MatchWholeWord),
                                                 FromEnd ? -1 : 0);
    return find_->get() != nullptr;
}

bool TPdfPage::FindNext(int& CharIndex, int& Count) {
    Lock lock(mutex());
    const auto& a = pdfium::api();
    // The outputs are written only on a match; on false they keep the caller's values.
    if (!find_ || !find_->get() || !a.FPDFText_FindNext(find_->get()))
        return false;
    CharIndex = a.FPDFText_GetSchResultIndex(find_->get());
    Count = a.FPDFText_GetSchCount(find_->get());
    return true;
}

bool TPdfPage::FindPrev(int& CharIndex, int& Count) {
    Lock lock(mutex());
    const auto& a = pdfium::api();
    if (!find_ || !find_->get() || !a.FPDFText_FindPrev(find_->get()))
        return false;
    CharIndex = a.FPDFText_GetSchResultIndex(find_->get());
    Count = a.FPDFText_GetSchCount(find_->get());
    return true;
}

void TPdfPage::EndFind() {
    Lock lock(mutex());
    find_.reset();
}

TPdfPoint TPdfPage::DeviceToPage(const TPdfDeviceArea& area, int x, int y) {
    Lock lock(mutex());
    // A page that cannot be opened or a failed transform gives a default point.
    TPdfPoint p;
    if (!page() || !pdfium::api().FPDF_DeviceToPage(page(), area.X, area.Y, area.Width, area.Height,
                                                    rotateValue(area.Rotation), x, y, &p.X, &p.Y))
        return {};
    return p;
}

void TPdfPage::PageToDevice(const TPdfDeviceArea& area, double x, double y, int& deviceX,
                            int& deviceY) {
    Lock lock(mutex());
    // Zeroed first, so a failing page or transform leaves (0, 0).
    deviceX = deviceY = 0;
    if (!page() ||
        !pdfium::api().FPDF_PageToDevice(page(), area.X, area.Y, area.Width, area.Height,
                                         rotateValue(area.Rotation), x, y, &deviceX, &deviceY))
        deviceX = deviceY = 0;
}

pdfium::RenderOutcome TPdfPage::Render(void* buffer, int width, int height, int stride,
                                       int startX, int startY, int sizeX, int sizeY,
                                       TPdfRotation rotation, int flags, uint32_t fillArgb,
                                       PageTheme theme) {
    // An empty target draws nothing and returns before the lock is taken or the buffer wrapped.
    if (width <= 0 || height <= 0)
        return pdfium::RenderOutcome::AsPrinted;
    Lock lock(mutex());
    const auto& a = pdfium::api();
    // Wraps the caller's buffer so PDFium draws straight into it.
    pdfium::BitmapHandle bitmap(width, height, buffer, stride);
    if (!page()) { // a damaged page stays blank
        a.FPDFBitmap_FillRect(bitmap.get(), 0, 0, width, height, fillArgb);
        return pdfium::RenderOutcome::AsPrinted;
    }
    const pdfium::RenderTarget target{.bitmap = bitmap.get(),
                                      .pixels = static_cast<uint8_t*>(buffer),
                                      .width = width,
                                      .height = height,
                                      .stride = stride,
                                      .startX = startX,
                                      .startY = startY,
                                      .sizeX = sizeX,
                                      .sizeY = sizeY,
                                      .rotate = rotateValue(rotation),
                                      .flags = flags,
                                      .paper = fillArgb};
    return pdfium::renderInTheme(a, target, page(), width_, height_, theme);
}

// boxesRead_ is set before reading, so a page without text is not read again until
// ReleaseResources clears the flag.
const std::vector<std::optional<TPdfRect>>& TPdfPage::charBoxes() {
    if (boxesRead_)
        return boxes_;
    const auto& a = pdfium::api();
    boxesRead_ = true;
    boxes_.clear();
    const auto textPage = text();
    if (!textPage)
        return boxes_;
    const int n = std::max(0, a.FPDFText_CountChars(textPage));
    // One slot per character index; line breaks and characters without a box stay empty.
    boxes_.assign(static_cast<size_t>(n), std::nullopt);
    for (int i = 0; i < n; ++i) {
        const unsigned int ch = a.FPDFText_GetUnicode(textPage, i);
        if (ch == '\r' || ch == '\n')
            continue;
        TPdfRect r;
        // PDFium's order here is left, right, bottom, top, unlike FPDFText_GetRect's left, top,
        // right, bottom.
        if (!a.FPDFText_GetCharBox(textPage, i, &r.Left, &r.Right, &r.Bottom, &r.Top))
            continue;
        if (r.Left == r.Right && r.Top == r.Bottom)
            continue; // generated, not placed on the page
        boxes_[static_cast<size_t>(i)] = r;
    }
    return boxes_;
}

std::optional<TPdfRect> TPdfPage::CharBox(int CharIndex) {
    Lock lock(mutex());
    const auto& boxes = charBoxes();
    if (CharIndex < 0 || CharIndex >= static_cast<int>(boxes.size()))
        return std::nullopt;
    return boxes[static_cast<size_t>(CharIndex)];
}

int TPdfPage::NearestChar(const TPdfPoint& point, double* distance) {
    Lock lock(mutex());
    return nearestChar(charBoxes(), point, distance);
}

PageChars TPdfPage::Chars() {
    Lock lock(mutex());
    PageChars chars;
    // Text and boxes are read under one lock, so they come from the same text page; ReadText takes
    // the lock again on this thread.
    chars.text = ReadText(0, GetCharCount());
    chars.boxes = charBoxes();
    return chars;
}

PageStructure TPdfPage::Structure() {
    Lock lock(mutex());
    return readPageStructure(page(), text());
}

std::u16string TPdfPage::WebLinkAt(const TPdfPoint& point) {
    Lock lock(mutex());
    const auto& a = pdfium::api();
    if (!text())
        return {};
    // The link list is built once per text page and kept until ReleaseResources.
    if (!links_)
        links_ = std::make_unique<pdfium::WebLinksHandle>(text_);
    if (!links_->get())
        return {};
    const int count = a.FPDFLink_CountWebLinks(links_->get());
    for (int link = 0; link < count; ++link) {
        const int rects = a.FPDFLink_CountRects(links_->get(), link);
        for (int i = 0; i < rects; ++i) {
            TPdfRect r;
            if (!a.FPDFLink_GetRect(links_->get(), link, i, &r.Left, &r.Top, &r.Right, &r.Bottom))
                continue;
            if (!rectContains(r, point))
                continue;
            // A call without a buffer gives the length in UTF-16 units with the terminator; 1 or
            // less means an empty URL, and the search ends at this link even if another link also
            // covers the point.
            const int length = a.FPDFLink_GetURL(links_->get(), link, nullptr, 0);
            if (length <= 1)
                return {};
            std::u16string url(static_cast<size_t>(length), u'\0');
            a.FPDFLink_GetURL(links_->get(), link, reinterpret_cast<unsigned short*>(url.data()),
                              length);
            // Drops the terminator: a length of 12 holds 11 characters and the zero.
            url.resize(static_cast<size_t>(length - 1));
            return url;
        }
    }
    return {};
}

void TPdfPage::Prepare() {
    Lock lock(mutex());
    // A failed open is ignored here; the paint tries again.
    page();
}

void TPdfPage::ReleaseResources() {
    Lock lock(mutex());
    // EndFind must run before a release takes effect; meanwhile nothing is released, not even the
    // links or the box cache.
    if (find_)
        return; // a search is still walking this page's text
    links_.reset();
    text_.reset();
    page_.reset();
    // The cache is cleared with the text page it was read from.
    boxes_.clear();
    boxesRead_ = false;
}

} // namespace sumberlaras
