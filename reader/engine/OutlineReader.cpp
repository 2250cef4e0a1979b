#include "reader/engine/OutlineReader.h"

#include <unordered_set>

namespace sumberlaras {
namespace {

constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxEntries = 100000;
constexpr unsigned long kGoToAction = 1; // PDFACTION_GOTO

class OutlineWalk {
public:
    OutlineWalk(pdfium::FPDF_DOCUMENT doc, int pageCount)
        : a_(pdfium::api()), doc_(doc), pageCount_(pageCount) {}

    void walk(pdfium::FPDF_BOOKMARK first, int depth, int parent) {
        for (auto* b = first; b && items.size() < kMaxEntries;
             b = a_.FPDFBookmark_GetNextSibling(doc_, b)) {
            if (!seen_.insert(b).second)
                return; // an entry seen before: the outline loops
            OutlineItem item;
            item.title = titleOf(b);
            item.page = pageOf(b);
            item.depth = depth;
            item.parent = parent;
            item.openAtFirst = a_.FPDFBookmark_GetCount(b) > 0;
            items.push_back(std::move(item));
            if (depth + 1 < kMaxDepth)
                walk(a_.FPDFBookmark_GetFirstChild(doc_, b), depth + 1,
                     static_cast<int>(items.size()) - 1);
        }
    }

    std::vector<OutlineItem> items;

private:
    std::u16string titleOf(pdfium::FPDF_BOOKMARK b) const {
        const unsigned long bytes = a_.FPDFBookmark_GetTitle(b, nullptr, 0);
        if (bytes < 2)
            return {};
        std::u16string title(bytes / 2, u'\0');
        a_.FPDFBookmark_GetTitle(b, title.data(), bytes);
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
    std::unordered_set<pdfium::FPDF_BOOKMARK> seen_;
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
