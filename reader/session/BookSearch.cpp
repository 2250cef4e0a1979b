/*
 * Searches a book for a keyword by case-folded matching and reports the first hit through a task's
 * messages. The scan moves forwards or backwards from the shown page. The overloads that take page
 * text wrap it in a page test that folds each page and looks for the already folded keyword.
 * scanPages folds the keyword once, walks the pages and asks the stop callback before each one.
 * SearchWorker reads its inputs from the parameters that searchParams builds and turns the way the
 * scan ended into a message.
 */
#include "reader/session/BookSearch.h"

#include <stdexcept>

namespace sumberlaras::reader {

bool containsFolded(std::u16string_view text, std::u16string_view foldedKeyword) {
    // An empty keyword matches no page, because find of an empty string would otherwise succeed at
    // position 0.
    if (foldedKeyword.empty())
        return false;
    // The page text is folded again on every call, so the caller must pass a keyword that is
    // already folded.
    return foldCase(text).find(foldedKeyword) != std::u16string::npos;
}

ScanResult scanPages(const std::u16string& keyword, bool forwards, int shownPage, int pageCount,
                     const PageTextSource& pageText, const std::function<bool()>& stopRequested) {
    return scanPages(
        keyword, forwards, shownPage, pageCount,
        [&pageText](int page, std::u16string_view folded) {
            return containsFolded(pageText(page), folded);
        },
        stopRequested);
}

ScanResult scanPages(const std::u16string& keyword, bool forwards, int shownPage, int pageCount,
                     const PageTest& pageHolds, const std::function<bool()>& stopRequested) {
    const std::u16string folded = foldCase(keyword);
    const int step = forwards ? 1 : -1;
    // The scan starts one page past the shown page. Example: shown page 4 of 10, backwards, reads
    // pages 3, 2, 1, 0. Forwards from page 9 gives first = 10, which is out of range and ends with
    // NoPages.
    const int first = shownPage + step;
    if (first < 0 || first >= pageCount || folded.empty())
        return {ScanEnd::NoPages, -1};
    for (int page = first; page >= 0 && page < pageCount; page += step) {
        // The stop callback may be empty. It is checked before each page, so a stop takes effect
        // between pages and not in the middle of a page test.
        if (stopRequested && stopRequested())
            return {ScanEnd::Stopped, -1};
        if (pageHolds(page, folded))
            return {ScanEnd::Found, page};
    }
    return {ScanEnd::NotFound, -1};
}

TaskParams searchParams(const std::string& keyword, int direction, int shownPage, int pageCount,
                        const std::string& tabName, const std::string& idBaca) {
    TaskParams p;
    p.set("keyword", keyword)
        .set("direction", direction)
        .set("page", shownPage)
        .set("count", pageCount)
        .set("key", tabName)
        .set("id_baca", idBaca);
    return p;
}

void SearchWorker(Task& task, const PageTextSource& pageText) {
    SearchWorker(task, [&pageText](int page, std::u16string_view folded) {
        return containsFolded(pageText(page), folded);
    });
}

void SearchWorker(Task& task, const PageTest& pageHolds) {
    try {
        const TaskParams& p = task.params();
        const ScanResult r =
            scanPages(utf16(p.text("keyword")), p.integer("direction") == 1, p.integer("page"),
                      p.integer("count"), pageHolds, [&task] { return task.stopRequested(); });
        // NoPages and Stopped post no message at all.
        if (r.end == ScanEnd::Found)
            task.postMessage(kSearchFound, std::to_string(r.page));
        else if (r.end == ScanEnd::NotFound)
            task.postMessage(kSearchNotFound, kSearchNotFoundText);
    } catch (const std::exception& e) {
        // Exceptions from reading the parameters, from the UTF-16 conversion or from the page test
        // all end up here as one kSearchFailed message.
        task.postMessage(kSearchFailed, std::string("Error Exception #1338 : ") + e.what());
    }
}

} // namespace sumberlaras::reader
