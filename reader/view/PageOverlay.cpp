/*
 * Holds the selection, the search marks and the spoken word in page space, and converts each set
 * to merged device rectangles only when that set is asked for after a change. Each setter, or
 * moved(), marks its set dirty; the matching Device getter then rebuilds the set and caches it
 * until the next change.
 */
#include "reader/view/PageOverlay.h"

#include "reader/engine/RectMerge.h"
#include "reader/view/PdfCanvas.h"

#include <algorithm>

namespace sumberlaras {

void PageOverlay::setSelection(std::vector<TPdfRect> rects) {
    selection_ = std::move(rects);
    selectionDirty_ = true;
}

void PageOverlay::setMarks(std::vector<TPdfRect> rects) {
    marks_ = std::move(rects);
    marksDirty_ = true;
}

void PageOverlay::setSpoken(std::vector<TPdfRect> rects) {
    spoken_ = std::move(rects);
    spokenDirty_ = true;
}

const std::vector<TRect>& PageOverlay::spokenDevice() {
    if (spokenDirty_) {
        spokenDevice_ = device(spoken_, 2);
        spokenDirty_ = false;
    }
    return spokenDevice_;
}

const std::vector<TRect>& PageOverlay::selectionDevice() {
    if (selectionDirty_) {
        // A selection is one run of text: it spans the spaces between its words.
        selectionDevice_ = device(selection_, LineHeightGap);
        selectionDirty_ = false;
    }
    return selectionDevice_;
}

const std::vector<TRect>& PageOverlay::marksDevice() {
    if (marksDirty_) {
        marksDevice_ = device(marks_, 2); // matches stay apart
        marksDirty_ = false;
    }
    return marksDevice_;
}

std::vector<TRect> PageOverlay::device(const std::vector<TPdfRect>& rects, int gap) const {
    std::vector<TRect> out;
    out.reserve(rects.size());
    // Each rectangle goes through the view's mapping for the page's current place before the
    // rectangles are merged. Until moved() is called, the cached device rectangles keep the old
    // place.
    for (const TPdfRect& r : rects)
        out.push_back(toDevice_(r));
    return mergeLineRects(out, gap);
}

// Compares rectangles by value, with a linear search for each one, so a rectangle present in both
// sets adds nothing. Each changed rectangle is grown by a pixel on every side.
QRegion PageOverlay::changed(const std::vector<TRect>& before, const std::vector<TRect>& after) {
    QRegion region;
    for (const TRect& r : before)
        if (std::find(after.begin(), after.end(), r) == after.end())
            region += toQRect(r).adjusted(-1, -1, 1, 1);
    for (const TRect& r : after)
        if (std::find(before.begin(), before.end(), r) == before.end())
            region += toQRect(r).adjusted(-1, -1, 1, 1);
    return region;
}

} // namespace sumberlaras
