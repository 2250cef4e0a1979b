#include "standin/Media.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "standin/PdfWriter.h"
#include "standin/Png.h"

namespace standin {
namespace {

namespace fs = std::filesystem;

// Scans the catalogue's books in order and returns the first match or nullptr. match is a plain
// function pointer, so only captureless lambdas can be passed.
const Book* bookWhere(bool (*match)(const Book&, const std::string&), const std::string& key) {
    for (const Book& book : demoCatalogue().books) {
        if (match(book, key)) {
            return &book;
        }
    }
    return nullptr;
}

// The structure role of a page's paragraph: its first is a heading.
std::string roleOf(const std::string& paragraph, bool first, bool titlePage) {
    // rfind at position 0 is a prefix test: a first paragraph that begins with "Bab " becomes H2,
    // and any other first paragraph on a body page becomes H3.
    if (!first)
        return "P";
    if (titlePage)
        return "H1";
    return paragraph.rfind("Bab ", 0) == 0 ? "H2" : "H3";
}

PdfPage textPage(const std::string& text, const std::string& footer, bool titlePage, bool tagged) {
    PdfPage page;
    constexpr double margin = 50;
    // y is a baseline in PDF points counted up from the bottom; the title page starts 180 below
    // the top, other pages 70 below it.
    double y = titlePage ? page.height - 180 : page.height - 70;
    bool first = true;
    std::istringstream paragraphs(text);
    std::string paragraph;
    std::vector<PdfTextLine> headingLines;
    while (std::getline(paragraphs, paragraph)) {
        // A blank line only adds 10 points of space and does not use up the heading slot.
        if (paragraph.empty()) {
            y -= 10;
            continue;
        }
        const bool heading = first;
        const double size = titlePage && heading ? 20 : heading ? 14 : 11;
        // On a tagged page each paragraph gets one structure element, and all its wrapped lines
        // carry that element's index; on an untagged page they carry -1.
        const int element = tagged ? static_cast<int>(page.elements.size()) : -1;
        if (tagged)
            page.elements.push_back({roleOf(paragraph, first, titlePage)});
        // A paragraph of only spaces wraps to no lines, yet it still takes the heading slot and,
        // when tagged, an element.
        for (const std::string& line : wrapText(paragraph, page.width - 2 * margin, size)) {
            PdfTextLine placed{margin, y, size, heading, line, element};
            // A tagged page draws its heading after the body, as some layout
            // programs do: only the structure tree reads it first.
            (tagged && heading ? headingLines : page.lines).push_back(std::move(placed));
            // The line pitch is 1.45 times the size, so 11-point body text steps 15.95 points
            // down.
            y -= size * 1.45;
        }
        first = false;
    }
    // Heading lines keep the y they were given in the loop, so they still sit at the top of the
    // page even though they are drawn last.
    page.lines.insert(page.lines.end(), headingLines.begin(), headingLines.end());
    if (!footer.empty()) {
        // The page label sits 8 points left of the page's middle and 36 points above the bottom,
        // at 10 points and not bold.
        page.lines.push_back({page.width / 2 - 8, 36, 10, false, footer});
    }
    return page;
}

std::optional<std::string> makeCover(const std::string& name) {
    const Book* book =
        bookWhere([](const Book& b, const std::string& key) { return b.coverFile() == key; }, name);
    if (!book) {
        return std::nullopt;
    }
    return coverImage(*book);
}

std::optional<std::string> makeBanner(const std::string& name) {
    for (const Banner& banner : demoCatalogue().banners) {
        if (banner.img == name) {
            // Only names listed among the catalogue's banners reach stoi, which reads the number
            // after the name's first seven characters.
            return bannerImage(std::stoi(name.substr(7)));
        }
    }
    return std::nullopt;
}

std::optional<std::string> makeLogo(const std::string& name) {
    const Catalogue& catalogue = demoCatalogue();
    if (name == catalogue.logoFile) {
        return logoImage(false);
    }
    if (name == catalogue.loginLogoFile) {
        return logoImage(true);
    }
    if (name == catalogue.introFile) {
        return introImage();
    }
    for (const Member& member : catalogue.members) {
        // Avatars are named by member id: member 3 is avatar-3.png.
        if (name == "avatar-" + std::to_string(member.id) + ".png") {
            return avatarImage(member.id);
        }
    }
    return std::nullopt;
}

std::optional<std::string> makeDocument(const std::string& name) {
    const Book* book = bookWhere(
        [](const Book& b, const std::string& key) { return b.documentFile() == key; }, name);
    if (!book) {
        return std::nullopt;
    }
    return bookDocument(*book);
}

bool safeName(const std::string& name) {
    // Accepts 1 to 100 letters, digits, '-', '_' and '.', with no "..", so the name stays a single
    // path component inside the cache folder.
    if (name.empty() || name.size() > 100) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return name.find("..") == std::string::npos;
}

// The page index of body page `p` (1-based), after the title page, the front
// matter and its "Bagian Pertama" page.
int bodyPageIndex(const Book& book, int p) {
    // With halamanRomawi 4, body page 1 is index 5; without front matter it is index 1, right
    // after the title page at index 0.
    return book.halamanRomawi > 0 ? book.halamanRomawi + p : p;
}

// The long book's outline, four deep: parts, chapters, sections and their
// summaries; the second part closed. Every third entry goes by an action.
std::vector<PdfOutlineEntry> deepOutline(const Book& book) {
    // Rounds the pages after the title up to whole chapters of three: 49 pages give (48 + 2) / 3 =
    // 16 chapters.
    const int chapters = (static_cast<int>(book.pages.size()) - 1 + 2) / 3;
    std::vector<PdfOutlineEntry> parts = {{"Bagian Satu", 1, true, false, {}},
                                          {"Bagian Dua", 0, false, false, {}}};
    int made = 0;
    for (int c = 1; c <= chapters; ++c) {
        const int first = bodyPageIndex(book, 3 * c - 2);
        // made counts every entry as it is created (chapter, section, summary), and every third
        // entry is written as a GoTo action, the first summary (3) and the second chapter (6)
        // among them.
        PdfOutlineEntry chapter{"Bab " + std::to_string(c), first, c == 1, ++made % 3 == 0, {}};
        // A chapter's sections sit on the two pages after its first page and stop at the last page
        // of the book.
        for (int k = 1; k <= 2 && first + k < static_cast<int>(book.pages.size()); ++k) {
            const std::string number = std::to_string(c) + "." + std::to_string(k);
            PdfOutlineEntry section{"Subbab " + number, first + k, false, ++made % 3 == 0, {}};
            section.children.push_back(
                {"Rangkuman " + number, first + k, false, ++made % 3 == 0, {}});
            chapter.children.push_back(std::move(section));
        }
        // The first half of the chapters, rounded up, goes into part one: 16 chapters give (16 +
        // 1) / 2 = 8, so chapters 1 to 8 and 9 to 16. Each part's page is replaced by the page of
        // its first chapter.
        PdfOutlineEntry& part = parts[c <= (chapters + 1) / 2 ? 0 : 1];
        if (part.children.empty())
            part.page = first;
        part.children.push_back(std::move(chapter));
    }
    return parts;
}

// The dictionary's outline: 26 letters holding 974 terms, 1,000 entries,
// spread over the body pages in order; the letters closed.
std::vector<PdfOutlineEntry> dictionaryOutline(const Book& book) {
    constexpr int kLetters = 26, kTerms = 974;
    const int bodyPages = static_cast<int>(book.pages.size()) - 1;
    std::vector<PdfOutlineEntry> letters;
    int term = 0;
    for (int l = 0; l < kLetters; ++l) {
        const std::string letter(1, static_cast<char>('A' + l));
        // 974 = 26 * 37 + 12, so letters A to L get 38 terms each and the other 14 letters get 37.
        const int count = kTerms / kLetters + (l < kTerms % kLetters ? 1 : 0);
        PdfOutlineEntry entry{"Huruf " + letter, 0, false, false, {}};
        for (int t = 0; t < count; ++t, ++term) {
            // Integer division spreads the terms evenly without running past the body: with 20
            // body pages, term 0 lands on body page 1 and term 973 on 1 + 19460 / 974 = 20.
            const int page = bodyPageIndex(book, 1 + term * bodyPages / kTerms);
            if (t == 0)
                entry.page = page;
            entry.children.push_back(
                {"Istilah " + letter + "-" + std::to_string(t + 1), page, false, false, {}});
        }
        letters.push_back(std::move(entry));
    }
    return letters;
}

// A book's front matter and its chapters, for labels in Roman numerals.
std::vector<PdfOutlineEntry> frontMatterOutline(const Book& book) {
    // The first two entries point at front matter pages 1 and 2, and "Bagian Pertama" at page
    // halamanRomawi, the unnumbered page before the body.
    std::vector<PdfOutlineEntry> entries = {
        {"Kata Pengantar", 1, false, false, {}},
        {"Daftar Isi", 2, false, false, {}},
        {"Bagian Pertama", book.halamanRomawi, true, false, {}}};
    const int bodyPages = static_cast<int>(book.pages.size()) - 1 - book.halamanRomawi;
    // Chapters start every third body page and are all written as actions: p = 1, 4 and 7 give Bab
    // 1, 2 and 3.
    for (int p = 1; p <= bodyPages; p += 3)
        entries.back().children.push_back(
            {"Bab " + std::to_string(p / 3 + 1), bodyPageIndex(book, p), false, true, {}});
    return entries;
}

// The tagged book's outline follows its headings: each chapter with its
// sections, the first chapter open.
std::vector<PdfOutlineEntry> headingsOutline(const Book& book) {
    std::vector<PdfOutlineEntry> chapters;
    const int bodyPages = static_cast<int>(book.pages.size()) - 1;
    for (int p = 1; p <= bodyPages; ++p) {
        // Each chapter spans three body pages: body page 5 is chapter 2, section 1, giving "Subbab
        // 2.1". Page 1 always opens a chapter, so back() exists when the first section arrives.
        const int chapter = (p - 1) / 3 + 1, section = (p - 1) % 3;
        if (section == 0) {
            chapters.push_back({"Bab " + std::to_string(chapter),
                                bodyPageIndex(book, p),
                                chapter == 1,
                                false,
                                {}});
            continue;
        }
        chapters.back().children.push_back(
            {"Subbab " + std::to_string(chapter) + "." + std::to_string(section),
             bodyPageIndex(book, p),
             false,
             false,
             {}});
    }
    return chapters;
}

std::vector<PdfOutlineEntry> outlineOf(const Book& book) {
    // The checks run in this order, so the long book gets the deep outline even if it is tagged; a
    // book that matches none gets no outline.
    if (book.id == kLongBookId)
        return deepOutline(book);
    if (book.tagged)
        return headingsOutline(book);
    if (book.id == kDictionaryBookId)
        return dictionaryOutline(book);
    if (book.id == kFrontMatterOutlineBookId && book.halamanRomawi > 2)
        return frontMatterOutline(book);
    return {};
}

} // namespace

std::string bookDocument(const Book& book) {
    PdfDocument document{book.judul, book.penulis, {}};
    document.tagged = book.tagged;
    document.outline = outlineOf(book);
    for (size_t i = 0; i < book.pages.size(); ++i) {
        const int index = static_cast<int>(i);
        // The title page and the page at halamanRomawi carry no footer. With halamanRomawi 4,
        // pages 1 to 3 show Roman numerals and page 5 shows 1.
        const bool numbered = index != 0 && index != book.halamanRomawi;
        const std::string footer = numbered ? pageLabel(index, book.halamanRomawi) : "";
        document.pages.push_back(textPage(book.pages[i], footer, index == 0, book.tagged));
    }
    return writePdf(document);
}

std::string coverImage(const Book& book) {
    // Book 121 gets hue 5687 % 360 = 287 and variant 1.
    const double hue = (book.id * 47) % 360;
    Canvas canvas(240, 340);
    canvas.verticalGradient(fromHsv(hue, 0.55, 0.95), fromHsv(hue + 25, 0.75, 0.55));
    // variant moves and shrinks the big circle, moves the small one and sets 3 to 6 stripes.
    const int variant = book.id % 4;
    canvas.circle(120 + (variant - 2) * 30, 120, 70 - variant * 8, fromHsv(hue + 180, 0.35, 1.0),
                  150);
    canvas.circle(60 + variant * 40, 200, 30, fromHsv(hue + 90, 0.4, 1.0), 110);
    for (int stripe = 0; stripe < 3 + variant; ++stripe) {
        canvas.rect(24, 250 + stripe * 14, 192 - stripe * 30, 6, fromHsv(hue, 0.1, 1.0));
    }
    canvas.rect(0, 0, 14, 340, fromHsv(hue + 25, 0.8, 0.4)); // the spine
    return canvas.png();
}

std::string bannerImage(int number) {
    const double hue = 30 + number * 64;
    Canvas canvas(1200, 400);
    canvas.verticalGradient(fromHsv(hue, 0.45, 0.98), fromHsv(hue + 30, 0.7, 0.7));
    for (int k = 0; k < 6; ++k) {
        // The circles sit 190 apart, and (k + number) % 3 - 1 lifts, keeps or drops each one by
        // 70, so banners with different numbers differ.
        canvas.circle(150 + k * 190, 200 + ((k + number) % 3 - 1) * 70, 60 + (k * 23 % 50),
                      fromHsv(hue + 150 + k * 10, 0.3, 1.0), 90);
    }
    canvas.rect(80, 300, 520, 18, fromHsv(hue, 0.05, 1.0));
    canvas.rect(80, 330, 360, 12, fromHsv(hue, 0.05, 1.0));
    return canvas.png();
}

std::string logoImage(bool forLogin) {
    const int width = forLogin ? 360 : 240, height = forLogin ? 120 : 60;
    Canvas canvas(width, height, {255, 255, 255});
    // At the plain logo's height of 60, r is 20, the circles centre at x 30 and x 50, and the bars
    // start at x 90.
    const int r = height / 3;
    canvas.circle(height / 2, height / 2, r, {23, 105, 170});
    canvas.circle(height / 2 + r, height / 2, r, {245, 166, 35}, 200);
    for (int bar = 0; bar < 3; ++bar) {
        canvas.rect(height + r + 10, height / 4 + bar * (height / 5),
                    width - height - r - 30 - bar * 40, height / 10 + 1, {40, 60, 80});
    }
    return canvas.png();
}

std::string introImage() {
    Canvas canvas(600, 400);
    canvas.verticalGradient({135, 196, 235}, {230, 244, 250});
    canvas.circle(470, 110, 55, {255, 204, 77});
    // Both green circles centre below the 400-pixel canvas, so only their tops show.
    canvas.circle(150, 520, 260, {88, 160, 90});
    canvas.circle(470, 560, 280, {60, 130, 70});
    canvas.rect(250, 250, 100, 80, {190, 90, 60});
    canvas.rect(280, 290, 30, 40, {90, 50, 30});
    return canvas.png();
}

std::string avatarImage(int memberId) {
    // The hue steps 120 degrees per member id.
    const double hue = memberId * 120.0;
    Canvas canvas(128, 128, fromHsv(hue, 0.25, 0.95));
    canvas.circle(64, 48, 24, fromHsv(hue, 0.5, 0.6));
    // This circle centres at y 130, below the 128-pixel canvas, so only its upper part shows.
    canvas.circle(64, 130, 48, fromHsv(hue, 0.5, 0.6));
    return canvas.png();
}

MediaStore::MediaStore(std::string folder) : folder_(std::move(folder)) {
    // Folder creation here passes no error_code, so a failure leaves the constructor as a
    // filesystem_error.
    fs::create_directories(folder_);
}

std::optional<std::string> MediaStore::image(const std::string& folder, const std::string& name) {
    // A rejected name, like an unknown folder, answers nothing, which the endpoints turn into 404.
    if (!safeName(name)) {
        return std::nullopt;
    }
    if (folder == "cover") {
        return cached(name, makeCover);
    }
    if (folder == "banner") {
        return cached(name, makeBanner);
    }
    if (folder == "logo") {
        return cached(name, makeLogo);
    }
    return std::nullopt;
}

std::optional<std::string> MediaStore::document(const std::string& name) {
    if (!safeName(name)) {
        return std::nullopt;
    }
    return cached(name, makeDocument);
}

std::optional<std::string>
MediaStore::cached(const std::string& key, std::optional<std::string> (*make)(const std::string&)) {
    // One lock covers reading, making and writing, so two calls for the same name never write its
    // file at the same time; it also serialises unrelated calls.
    std::lock_guard lock(mutex_);
    // The files' generation is the folder they are kept in: what an older
    // stand-in made (documents before the tagged book, say) is made again,
    // not served.
    const fs::path path = fs::path(folder_) / "g2" / key;
    // Errors from creating folders and from renaming are ignored, so a failed cache write still
    // returns the bytes that were made.
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    if (fs::exists(path)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // When reading fails, control falls through and the file is made again.
        if (in || in.eof()) {
            return bytes.str();
        }
    }
    auto made = make(key);
    if (made) {
        // Writing to a .part file and then renaming means the real name never holds a half-written
        // file; when the write fails, the partial file is removed.
        const fs::path partial = path.string() + ".part";
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << *made;
        out.close();
        if (out) {
            fs::rename(partial, path, ignored);
        } else {
            fs::remove(partial, ignored);
        }
    }
    // When the maker returns nullopt, nothing is written and the nullopt is passed on.
    return made;
}

} // namespace standin
