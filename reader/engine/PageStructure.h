#pragma once

#include <vector>

namespace sumberlaras {

// A run of a page's content that reads as one: a paragraph, a heading, a list
// item. It holds the marked-content numbers of the content, in order.
struct StructureBlock {
    int headingLevel = 0; // 1 to 6 for a heading, 0 otherwise
    std::vector<int> content;
};

// A tagged page's logical structure, as far as reading it needs: its blocks in
// the structure tree's order, and the marked content of each page character.
// Empty for an untagged page.
struct PageStructure {
    static constexpr int kNoContent = -1; // drawn outside any marked content
    static constexpr int kGenerated = -2; // made up by the engine: a line end, a space

    bool tagged = false; // the document has a structure tree
    std::vector<StructureBlock> blocks;
    std::vector<int> charContent; // per page character

    bool empty() const { return blocks.empty(); }
};

} // namespace sumberlaras
