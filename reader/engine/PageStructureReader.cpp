/*
 * Reads a page's tagged structure through PDFium into blocks of marked-content numbers, then
 * records which marked content each text character belongs to. readPageStructure opens the page's
 * structure tree and hands each root to TreeWalk, which descends depth first. Inline roles add
 * their content to the enclosing element's block; other elements get blocks of their own. The
 * per-character table is filled only when some block was found.
 */
#include "reader/engine/PageStructureReader.h"

#include <algorithm>
#include <memory>
#include <string>

namespace sumberlaras {
namespace {

// "H1" to "H6", and "H" taken as 1; 0 for any other type.
int headingLevelOf(const char* type) {
    // "H" gives 1 and "H3" gives 3, while "H7" and "H10" give 0.
    if (!type || type[0] != 'H')
        return 0;
    if (type[1] == '\0')
        return 1;
    if (type[1] >= '1' && type[1] <= '6' && type[2] == '\0')
        return type[1] - '0';
    return 0;
}

// Beyond these a tree is damaged or hostile: what was read so far is kept.
constexpr int kMaxDepth = 64;
constexpr int kMaxElements = 100000;

// Roles that sit inside a block's line rather than making one of their own.
bool isInline(const std::string& type) {
    static const char* const kInline[] = {"Span",  "Link",    "Em",        "Strong",
                                          "Quote", "Code",    "Reference", "Annot",
                                          "Ruby",  "Warichu", "BibEntry",  "Lbl"};
    for (const char* role : kInline)
        if (type == role)
            return true;
    return false;
}

// Deleter for the unique_ptr, so the tree is closed on every return of readPageStructure.
struct TreeCloser {
    const pdfium::Api* api;
    void operator()(pdfium::fpdf_structtree_t__* tree) const { api->FPDF_StructTree_Close(tree); }
};

class TreeWalk {
public:
    TreeWalk(const pdfium::Api& api, PageStructure& out) : api_(api), out_(out) {}

    // The block an element's own content goes to: its latest, or a new one
    // once another element's block came after it.
    struct Owner {
        int level = 0;
        int block = -1;
    };

    void walk(pdfium::FPDF_STRUCTELEMENT element, int depth, Owner* enclosing) {
        // The element count runs across the whole walk, so it caps the tree rather than one
        // branch; an element past the depth limit is not counted.
        if (depth > kMaxDepth || ++elements_ > kMaxElements)
            return;
        const std::string type = typeOf(element);
        Owner own{headingLevelOf(type.c_str()), -1};
        // A root never borrows an owner, even an inline one. A nested inline element shares its
        // parent's Owner object itself, so any block it starts belongs to the parent.
        Owner* owner = enclosing && isInline(type) ? enclosing : &own;
        const int kids = api_.FPDF_StructElement_CountChildren(element);
        for (int i = 0; i < kids; ++i) {
            if (auto* child = api_.FPDF_StructElement_GetChildAtIndex(element, i)) {
                walk(child, depth + 1, owner);
                continue;
            }
            // A child that is no element is read as marked content, and a negative number from
            // that call is skipped.
            const int content = api_.FPDF_StructElement_GetChildMarkedContentID(element, i);
            if (content >= 0)
                add(*owner, content);
        }
    }

private:
    std::string typeOf(pdfium::FPDF_STRUCTELEMENT element) const {
        // UTF-16LE with its terminator; the standard types are ASCII.
        const unsigned long bytes = api_.FPDF_StructElement_GetType(element, nullptr, 0);
        // A type reported as empty or longer than 256 bytes becomes empty text, which is neither a
        // heading nor inline.
        if (bytes < 2 || bytes > 256)
            return {};
        std::u16string wide(bytes / 2, u'\0');
        api_.FPDF_StructElement_GetType(element, wide.data(), bytes);
        std::string type;
        for (char16_t c : wide) {
            if (c == 0)
                break;
            type += c < 0x80 ? static_cast<char>(c) : '?';
        }
        return type;
    }

    void add(Owner& owner, int content) {
        const int last = static_cast<int>(out_.blocks.size()) - 1;
        // A block is reused only while nothing follows it. A P with content 1, then a nested Table
        // with 2, then P's 3, gives blocks [1], [2], [3], the last again at P's level.
        if (owner.block < 0 || owner.block != last) {
            out_.blocks.push_back({owner.level, {}});
            owner.block = last + 1;
        }
        out_.blocks[static_cast<std::size_t>(owner.block)].content.push_back(content);
    }

    const pdfium::Api& api_;
    PageStructure& out_;
    int elements_ = 0;
};

} // namespace

PageStructure readPageStructure(pdfium::FPDF_PAGE page, pdfium::FPDF_TEXTPAGE text) {
    PageStructure structure;
    if (!page || !text)
        return structure;
    const auto& a = pdfium::api();
    std::unique_ptr<pdfium::fpdf_structtree_t__, TreeCloser> tree(
        a.FPDF_StructTree_GetForPage(page), TreeCloser{&a});
    if (!tree)
        return structure; // untagged
    structure.tagged = true;
    TreeWalk walk(a, structure);
    const int roots = a.FPDF_StructTree_CountChildren(tree.get());
    for (int i = 0; i < roots; ++i)
        if (auto* element = a.FPDF_StructTree_GetChildAtIndex(tree.get(), i))
            walk.walk(element, 0, nullptr);
    if (structure.blocks.empty())
        return structure;
    // A negative count gives no characters. A character without a text object is kGenerated, and
    // any negative marked-content number is raised to kNoContent.
    const int chars = std::max(0, a.FPDFText_CountChars(text));
    structure.charContent.resize(static_cast<std::size_t>(chars));
    for (int i = 0; i < chars; ++i) {
        auto* object = a.FPDFText_GetTextObject(text, i);
        structure.charContent[static_cast<std::size_t>(i)] =
            object ? std::max(PageStructure::kNoContent, a.FPDFPageObj_GetMarkedContentID(object))
                   : PageStructure::kGenerated;
    }
    return structure;
}

} // namespace sumberlaras
