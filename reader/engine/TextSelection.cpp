/*
 * Maps points on a page to character indices through the characters' boxes, and keeps a selection
 * as a start index, a stop index and an active flag. press selects one character, a word on a
 * double click, or a line on a further press inside that word within the double-click time; drag
 * and release then move the stop end. Word and line selections grow from their far end rather than
 * shrinking. Presses select nothing until setChars has supplied the page's characters, since
 * nearest returns -1 without them.
 */
#include "reader/engine/TextSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sumberlaras {

namespace {

// Corners may come in either order. A point inside gives 0. Example: a box spanning x 0..10 and y
// 0..5 with the point (13, 9) gives dx 3, dy 4, and a distance of 5.
double distanceToRect(const TPdfPoint& p, const TPdfRect& r) {
    const double left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
    const double bottom = std::min(r.Bottom, r.Top), top = std::max(r.Bottom, r.Top);
    const double dx = p.X < left ? left - p.X : (p.X > right ? p.X - right : 0);
    const double dy = p.Y < bottom ? bottom - p.Y : (p.Y > top ? p.Y - top : 0);
    return std::hypot(dx, dy);
}

} // namespace

bool rectContains(const TPdfRect& r, const TPdfPoint& p) {
    return p.X >= std::min(r.Left, r.Right) && p.X <= std::max(r.Left, r.Right) &&
           p.Y >= std::min(r.Bottom, r.Top) && p.Y <= std::max(r.Bottom, r.Top);
}

// The first pass finds the smallest distance; the second picks, among boxes within 0.75 points of
// it, the one whose centre is nearest by |dx|+|dy|. The reported distance is the chosen box's own,
// which can exceed the minimum by up to the slack. Null boxes are skipped; with none left, the
// result is -1 and infinity.
int nearestChar(const std::vector<std::optional<TPdfRect>>& boxes, const TPdfPoint& point,
                double* distance) {
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& box : boxes)
        if (box)
            bestDistance = std::min(bestDistance, distanceToRect(point, *box));
    // Glyph boxes overlap ("k" reaches over a narrow "i"), and a point given
    // in whole pixels may fall just outside the glyph it was the centre of:
    // of the boxes about as near as the nearest, the one whose centre is.
    constexpr double kSlack = 0.75; // points
    int best = -1;
    double bestCentre = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i] || distanceToRect(point, *boxes[i]) > bestDistance + kSlack)
            continue;
        const TPdfRect& box = *boxes[i];
        const double centre = std::abs(point.X - (box.Left + box.Right) / 2) +
                              std::abs(point.Y - (box.Top + box.Bottom) / 2);
        if (centre < bestCentre) {
            bestCentre = centre;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0)
        bestDistance = distanceToRect(point, *boxes[static_cast<size_t>(best)]);
    if (distance)
        *distance = bestDistance;
    return best;
}

void TextSelection::setChars(PageChars chars) {
    chars_ = std::move(chars);
}

int TextSelection::nearest(const TPdfPoint& point, double* distance) const {
    if (!chars_) {
        if (distance)
            *distance = std::numeric_limits<double>::infinity();
        return -1;
    }
    return nearestChar(chars_->boxes, point, distance);
}

void TextSelection::press(const TPdfPoint& point, bool doubleClick, Millis now,
                          Millis doubleClickTime) {
    const int index = nearest(point);
    if (index < 0)
        return;
    if (doubleClick) {
        const CharRange word = wordAround(chars_->text, index);
        range_ = {word.first, word.last, true};
        lineWindowWord_ = word;
        lineWindowEnd_ = now + doubleClickTime;
        extendByRange_ = true;
    } else if (lineWindowEnd_ && now <= *lineWindowEnd_ && insideRange(point, lineWindowWord_)) {
        const CharRange line = lineAround(chars_->text, index);
        range_ = {line.first, line.last, true};
        lineWindowEnd_.reset();
        extendByRange_ = true;
    } else {
        lineWindowEnd_.reset();
        extendByRange_ = false;
        pressPoint_ = point;
        range_ = {index, index, false};
    }
    selecting_ = true;
}

void TextSelection::drag(const TPdfPoint& point) {
    if (!selecting_)
        return;
    const int index = nearest(point);
    if (index < 0)
        return;
    if (extendByRange_) {
        // A word or line stays selected whole; dragging past it extends from its far end.
        const int low = std::min(range_.start, range_.stop);
        const int high = std::max(range_.start, range_.stop);
        if (index < low)
            range_ = {high, index, true};
        else if (index > high)
            range_ = {low, index, true};
        return;
    }
    // Back on the pressed character, the selection becomes active only when one of the press point
    // and the current point lies inside that character's box and the other outside. A click
    // without moving, or a drag within one box, selects nothing.
    bool active = true;
    if (index == range_.start)
        active = insideChar(pressPoint_, index) != insideChar(point, index);
    range_ = {range_.start, index, active};
}

// Applies the final position through drag before ending the selection.
void TextSelection::release(const TPdfPoint& point) {
    if (!selecting_)
        return;
    drag(point);
    selecting_ = false;
}

void TextSelection::cancel() {
    selecting_ = false;
    range_ = {};
}

// A count of zero or less leaves the range unchanged.
void TextSelection::selectAll(int charCount) {
    if (charCount > 0)
        range_ = {0, charCount - 1, true};
}

// Invalid arguments clear the range but leave selecting_ as it was; a valid range ends any
// selection in progress.
void TextSelection::selectRange(int first, int length) {
    if (first < 0 || length <= 0) {
        range_ = {};
        return;
    }
    selecting_ = false;
    range_ = {first, first + length - 1, true};
}

void TextSelection::clear() {
    range_ = {};
}

// An inactive range reports first 0 and length 0. Otherwise both ends count: start 7, stop 3 gives
// first 3, length 5.
int TextSelection::first() const {
    return range_.active ? std::min(range_.start, range_.stop) : 0;
}

int TextSelection::length() const {
    return range_.active ? std::abs(range_.stop - range_.start) + 1 : 0;
}

bool TextSelection::insideChar(const TPdfPoint& point, int index) const {
    if (!chars_ || index < 0 || index >= static_cast<int>(chars_->boxes.size()))
        return false;
    const auto& box = chars_->boxes[static_cast<size_t>(index)];
    return box && rectContains(*box, point);
}

// A range whose last index is below its first contains no point.
bool TextSelection::insideRange(const TPdfPoint& point, const CharRange& range) const {
    for (int i = range.first; i <= range.last; ++i)
        if (insideChar(point, i))
            return true;
    return false;
}

} // namespace sumberlaras
