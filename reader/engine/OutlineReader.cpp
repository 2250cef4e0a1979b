#include "reader/engine/OutlineReader.h"

#include <cstdint>
#include <vector>

namespace sumberlaras {
namespace {

constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxEntries = 100000;
constexpr unsigned long kGoToAction = 1; // PDFACTION_GOTO

// The entries met so far, to stop an outline that comes back on itself: open
// addressing over one table, with no allocation per entry (a node-based set
// made the walk half as slow again).
class SeenEntries {
public:
    // False when `entry` was met before.
    bool insert(const void* entry) {
        if (2 * (count_ + 1) > slots_.size())
            grow();
        const auto key = reinterpret_cast<std::uintptr_t>(entry);
        for (std::size_t i = slot(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == key)
                return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++count_;
                return true;
            }
        }
    }

private:
    std::size_t slot(std::uintptr_t key) const {
        return static_cast<std::size_t>((key >> 4) * 0x9E3779B97F4A7C15ull) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<std::uintptr_t> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
        count_ = 0;
        for (std::uintptr_t key : old)
            if (key)
                insert(reinterpret_cast<const void*>(key));
    }

    std::vector<std::uintptr_t> slots_;
    std::size_t count_ = 0;
};

class OutlineWalk {
public:
    OutlineWalk(pdfium::FPDF_DOCUMENT doc, int pageCount)
        : a_(pdfium::api()), doc_(doc), pageCount_(pageCount) {}

    void walk(pdfium::FPDF_BOOKMARK first, int depth, int parent) {
        for (auto* b = first; b && items.size() < kMaxEntries;
             b = a_.FPDFBookmark_GetNextSibling(doc_, b)) {
            if (!seen_.insert(b))
                return; // an entry seen before: the outline loops
            OutlineItem item;
            item.title = titleOf(b);
            item.page = pageOf(b);
            item.depth = depth;
            item.parent = parent;
            pdfium::FPDF_BOOKMARK child =
                depth + 1 < kMaxDepth ? a_.FPDFBookmark_GetFirstChild(doc_, b) : nullptr;
            item.openAtFirst = child && a_.FPDFBookmark_GetCount(b) > 0;
            items.push_back(std::move(item));
            if (child)
                walk(child, depth + 1, static_cast<int>(items.size()) - 1);
        }
    }

    std::vector<OutlineItem> items;

private:
    std::u16string titleOf(pdfium::FPDF_BOOKMARK b) {
        // One call for the titles that fit, as nearly all do; a second for longer ones.
        unsigned long bytes =
            a_.FPDFBookmark_GetTitle(b, buffer_.data(), sizeof(char16_t) * buffer_.size());
        if (bytes > sizeof(char16_t) * buffer_.size()) {
            buffer_.resize(bytes / 2 + 1);
            bytes = a_.FPDFBookmark_GetTitle(b, buffer_.data(), sizeof(char16_t) * buffer_.size());
        }
        if (bytes < 2)
            return {};
        std::u16string title(buffer_.data(), bytes / 2);
        while (!title.empty() && title.back() == u'\0')
            title.pop_back();
        // Line breaks and other controls in a title read as spaces.
        for (char16_t& c : title)
            if (c < 0x20)
                c = u' ';
        return title;
    }

    int pageOf(pdfium::FPDF_BOOKMARK b) const {
        pdfium::FPDF_DEST dest = a_.FPDFBookmark_GetDest(doc_, b);
        if (!dest) {
            pdfium::FPDF_ACTION action = a_.FPDFBookmark_GetAction(b);
            if (action && a_.FPDFAction_GetType(action) == kGoToAction)
                dest = a_.FPDFAction_GetDest(doc_, action);
        }
        if (!dest)
            return -1;
        const int page = a_.FPDFDest_GetDestPageIndex(doc_, dest);
        return page >= 0 && page < pageCount_ ? page : -1;
    }

    const pdfium::Api& a_;
    pdfium::FPDF_DOCUMENT doc_;
    int pageCount_;
    SeenEntries seen_;
    std::vector<char16_t> buffer_ = std::vector<char16_t>(256);
};

} // namespace

std::vector<OutlineItem> readOutline(pdfium::FPDF_DOCUMENT doc, int pageCount) {
    if (!doc)
        return {};
    OutlineWalk walk(doc, pageCount);
    walk.walk(pdfium::api().FPDFBookmark_GetFirstChild(doc, nullptr), 0, -1);
    return std::move(walk.items);
}

} // namespace sumberlaras
