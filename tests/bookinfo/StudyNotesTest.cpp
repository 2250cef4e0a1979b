/*
 * Tests the study-notes export end to end. The Studied fixture builds one book with highlights,
 * notes, marks and copied quotes as JSON; collectEntries turns them into page-ordered entries,
 * which notesHtml and notesMarkdown render and the golden files pin down. Other tests cover
 * filtering by NotesChoice, items on impossible pages, escaping of hostile text, recording
 * exported highlight texts back into the copy list so they are not repeated, reading highlight
 * text page by page, and helpers for text cutting, citation styles, page labels, colours and month
 * names.
 */
#include "bookinfo/StudyNotes.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "bookinfo/CopyText.h"
#include "reader/session/UnicodeText.h"
#include "tests/bookinfo/CitedBook.h"

namespace sumberlaras::bookinfo {
namespace {

using sumberlaras::testing::citedBook;

// The golden file `name`; with UPDATE_GOLDEN set, `actual` is written as it.
std::string golden(const std::string& name, const std::string& actual) {
    const std::string path = std::string(BOOKINFO_GOLDEN_DIR) + "/" + name;
    // With UPDATE_GOLDEN set the file is overwritten before being read back, so the comparison
    // passes and the file holds the current output.
    if (std::getenv("UPDATE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << actual;
    // A missing file reads as an empty string, so the comparison fails rather than throwing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Json box(double l, double t, double r, double b) {
    return {{"left", l}, {"top", t}, {"right", r}, {"bottom", b}};
}

// A book with three front pages: one item of each kind on pages 0, 2 and 7,
// whose labels are "", "II" and "4".
struct Studied {
    reader::TDetailBook book = citedBook();
    Json annotations = {{"id_konten", "42"}, {"data", Json::array()}};
    Json copies = {{"id_konten", "42"}, {"data", Json::array()}};
    // Highlight text keyed by the highlight's index in annotations["data"]; the key is taken
    // before each push, so the keys are 0, 3 and 6.
    std::map<std::size_t, std::string> texts;

    Studied() {
        // Three front pages make the labels "" for page 0, "II" for page 2 and "4" for page 7 (7
        // minus 3).
        book.halaman_romawi = 3;
        for (int page : {7, 2, 0}) { // not in page order: the export sorts
            const std::string p = std::to_string(page);
            Json& data = annotations["data"];
            texts[data.size()] = "Teks sorotan halaman " + p;
            data.push_back({{"page", page},
                            {"type", "HIGHLIGHT"},
                            {"color", 0x00FFFF},
                            {"point_data", Json::array({box(72, 700, 300, 688)})}});
            data.push_back({{"page", page},
                            {"type", "NOTES"},
                            {"color", 374470},
                            {"date", page == 2 ? "11 Dec 2026" : "10/12/26"},
                            {"text", "Catatan halaman " + p + "\nbaris kedua"}});
            // The third item of each page is a mark: ink on page 7, a rectangle elsewhere.
            data.push_back(
                {{"page", page}, {"type", page == 7 ? "INK" : "RECTANGLE"}, {"color", 255}});
        }
        // Copies name their page by label rather than index, so collectEntries must map "", "II"
        // and "4" back to pages 0, 2 and 7.
        for (const char* label : {"II", "", "4"})
            copies["data"].push_back(
                {{"page", label}, {"text", std::string("Kutipan halaman ") + label}});
    }
    std::vector<NotesEntry> entries(const NotesChoice& choice = {}) const {
        return collectEntries(annotations, copies, book.halaman_romawi, texts, choice);
    }
};

TEST(StudyNotes, TheExportMatchesItsGoldenFiles) {
    const Studied s;
    const std::string citation = citationOf(s.book, CitationStyle::MLA);
    const std::string html = notesHtml(s.book, citation, s.entries());
    const std::string md = notesMarkdown(s.book, citation, s.entries());
    EXPECT_EQ(html, golden("study-notes.html", html));
    EXPECT_EQ(md, golden("study-notes.md", md));
}

// Each page gives four entries (highlight, note, mark, copy); entry 3 being the copy shows that
// copies come last within page 0.
TEST(StudyNotes, EntriesComeInPageOrderWithTheCopyRulesLabels) {
    const Studied s;
    std::vector<std::pair<int, std::string>> order;
    for (const NotesEntry& e : s.entries())
        order.emplace_back(e.page, e.label);
    const std::vector<std::pair<int, std::string>> expected = {
        {0, ""},   {0, ""},   {0, ""},  {0, ""},  {2, "II"}, {2, "II"},
        {2, "II"}, {2, "II"}, {7, "4"}, {7, "4"}, {7, "4"},  {7, "4"}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(s.entries()[3].kind, EntryKind::Copy) << "copies after the page's marks";
}

// With only notes chosen, three entries remain, one per page; with nothing chosen and an empty
// citation the HTML has neither a section nor a citation element, and a book stripped of author,
// publisher and year gives Markdown of the title heading alone.
TEST(StudyNotes, WhatIsLeftOutIsNotShownAndEmptySectionsGo) {
    const Studied s;
    NotesChoice onlyNotes;
    onlyNotes.highlights = onlyNotes.copies = onlyNotes.marks = false;
    const std::vector<NotesEntry> notes = s.entries(onlyNotes);
    ASSERT_EQ(notes.size(), 3u);
    for (const NotesEntry& e : notes)
        EXPECT_EQ(e.kind, EntryKind::Note);
    NotesChoice nothing = onlyNotes;
    nothing.notes = false;
    const std::string html = notesHtml(s.book, "", s.entries(nothing));
    EXPECT_EQ(html.find("<section>"), std::string::npos);
    EXPECT_EQ(html.find("class=\"citation\""), std::string::npos);
    reader::TDetailBook bare = s.book;
    bare.penulis = bare.penerbit = bare.tahun_terbit = "";
    EXPECT_EQ(notesMarkdown(bare, "", {}), "# Ekonomi Desa\n\n");
}

// Each value lies outside the int range, so the moved highlight and note drop out of the entries
// and highlightsToRead returns just the two highlights still on pages 2 and 7.
TEST(StudyNotes, AnItemOnAPageBeyondAnyBookIsLeftOut) {
    Studied s;
    const std::size_t before = s.entries().size();
    for (const double page : {1e300, -1e300, 4294967296.0}) {
        SCOPED_TRACE(page);
        // Each value works on a fresh copy, so earlier cases do not leak into later ones.
        Studied far = s;
        far.annotations["data"][0]["page"] = page; // a highlight
        far.annotations["data"][1]["page"] = page; // a note
        EXPECT_EQ(highlightsToRead(far.annotations).size(), 2u);
        EXPECT_EQ(far.entries().size(), before - 2);
    }
}

// Covers Turkish, Japanese and a character outside the Basic Multilingual Plane, which takes four
// bytes in UTF-8.
TEST(StudyNotes, TextOfAnyScriptArrivesIntact) {
    Studied s;
    s.annotations["data"][1]["text"] = "Ğüzel çalışma — 読書ノート ✓";
    s.texts[0] = "Pendidikan Anak Usia Dini — café Çelik 𝔘";
    for (const std::string& out :
         {notesHtml(s.book, "", s.entries()), notesMarkdown(s.book, "", s.entries())}) {
        EXPECT_NE(out.find("Ğüzel çalışma — 読書ノート ✓"), std::string::npos) << out;
        EXPECT_NE(out.find("café Çelik 𝔘"), std::string::npos) << out;
    }
}

// HTML output must escape angle brackets and quotes, including in the date span; Markdown must
// backslash-escape brackets and parentheses so no link or tag can form.
TEST(StudyNotes, HostileTextStaysText) {
    Studied s;
    const std::string hostile =
        "<script>alert(1)</script> [klik](javascript:alert(1)) <img src=x onerror=alert(1)>";
    s.annotations["data"][1]["text"] = hostile;
    s.annotations["data"][1]["date"] = "\"><b>";
    s.book.judul = "<i>Judul</i> & [x](javascript:y)";
    const std::string html = notesHtml(s.book, hostile, s.entries());
    for (const char* never : {"<script", "<img", "<i>", "<b>"})
        EXPECT_EQ(html.find(never), std::string::npos) << never;
    EXPECT_NE(html.find("<span class=\"date\">&quot;&gt;&lt;b&gt;</span>)"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    const std::string md = notesMarkdown(s.book, hostile, s.entries());
    for (const char* never : {"<script", "<img", "<i>", "](javascript", "[klik]"})
        EXPECT_EQ(md.find(never), std::string::npos) << never;
    EXPECT_NE(md.find("\\[klik\\]\\(javascript:alert\\(1\\)\\)"), std::string::npos) << md;
}

// recordExport appends one copy per highlight text not yet recorded and returns how many it added:
// 3 copies plus 3 texts give 6 rows. Read back, the record yields the same entries as before, so a
// second export adds nothing.
TEST(StudyNotes, AnExportRecordsEachHighlightTextOnceAndAgainNothing) {
    Studied s;
    Json record = s.copies;
    const std::vector<NotesEntry> first = s.entries();
    EXPECT_EQ(recordExport(record, first), 3);
    ASSERT_EQ(record["data"].size(), 6u);
    // In the export's order: by page.
    EXPECT_EQ(record["data"][3], (Json{{"page", ""}, {"text", "Teks sorotan halaman 0"}}));
    EXPECT_EQ(record["data"][5], (Json{{"page", "4"}, {"text", "Teks sorotan halaman 7"}}));
    // The next export reads the record, and shows no highlight twice.
    const std::vector<NotesEntry> second =
        collectEntries(s.annotations, record, 3, s.texts, NotesChoice{});
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(recordExport(record, second), 0);
    EXPECT_EQ(record["data"].size(), 6u);
}

TEST(StudyNotes, HighlightTextIsFoldedAndLongTextCutAtAWord) {
    // Pieces are joined with whitespace runs, including CR LF and tab, folded to one space and the
    // ends trimmed.
    EXPECT_EQ(highlightText({u"  Baris pertama\r\n", u"baris\tkedua  "}),
              "Baris pertama baris kedua");
    EXPECT_EQ(highlightText({}), "");
    // The limit counts characters, not bytes: "çççç çççç" at 6 keeps four ç. The cut falls at the
    // last space within the limit ("satu dua tiga" at 10 gives "satu dua…"), a text within the
    // limit is left whole, and a single long word is cut hard at the limit.
    const struct {
        const char* text;
        std::size_t limit;
        const char* expected;
    } cases[] = {
        {"satu dua tiga", 20, "satu dua tiga"},
        {"satu dua tiga", 13, "satu dua tiga"},
        {"satu dua tiga", 10, "satu dua…"},
        {"satu dua tiga", 8, "satu dua…"},
        {"satu dua tiga", 6, "satu…"},
        {"panjangsekali", 5, "panja…"},
        {"çççç çççç", 6, "çççç…"},
        {"𝔘𝔘𝔘 𝔘𝔘𝔘", 5, "𝔘𝔘𝔘…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cutAtWord(c.text, c.limit), c.expected);
    }
    const std::string long2000(2500, 'a');
    std::string words;
    // 420 repetitions make 2100 bytes; the result is held to 2000 bytes plus the three-byte
    // ellipsis and ends on a whole word.
    while (words.size() < 2100)
        words += "kata ";
    const std::string cut = highlightText({reader::utf16(words)});
    EXPECT_LE(cut.size(), 2000u + 3u);
    EXPECT_TRUE(cut.ends_with("kata\xE2\x80\xA6"));
}

// Both highlights on page 4 are read in one call with their 3 plus 1 boxes; "A" and "b" share a
// line and join without a space while "c" on the next line gets one. The throw on page 9 leaves
// highlight 5 with empty text instead of ending the read.
TEST(StudyNotes, HighlightsAreReadOnePageAtATime) {
    using annotations::PageBox;
    // Glyph boxes on one line, then a second line; the page of the third fails.
    const std::vector<HighlightToRead> highlights = {
        {0, 4, {{10, 700, 16, 690}, {16, 700, 22, 690}, {10, 680, 16, 670}}},
        {3, 4, {{30, 600, 40, 590}}},
        {5, 9, {{1, 2, 3, 4}}},
    };
    std::vector<int> pagesRead;
    const auto texts =
        readHighlightTexts(highlights, [&](int page, const std::vector<PageBox>& boxes) {
            pagesRead.push_back(page);
            if (page == 9)
                throw std::runtime_error("page cannot be opened");
            EXPECT_EQ(boxes.size(), 4u);
            return std::vector<std::u16string>{u"A", u"b", u"c", u"kata"};
        });
    EXPECT_EQ(pagesRead, (std::vector<int>{4, 9}));
    EXPECT_EQ(texts.at(0), "Ab c");
    EXPECT_EQ(texts.at(3), "kata");
    EXPECT_EQ(texts.at(5), "");
}

// MLA is chosen while it has text, Chicago once MLA reads "N/A", and none once Chicago, Turabian,
// Harvard and IEEE read "N/A" too.
TEST(StudyNotes, StylesLabelsAndColours) {
    reader::TDetailBook b = citedBook();
    EXPECT_EQ(defaultStyle(b), CitationStyle::MLA);
    b.mla_style = "N/A";
    EXPECT_EQ(defaultStyle(b), CitationStyle::CHG);
    for (std::string* s : {&b.chicago_style, &b.turabian_style, &b.harvard_style, &b.ieee_style})
        *s = "N/A";
    EXPECT_EQ(defaultStyle(b), std::nullopt);

    // Labels round-trip for pages on both sides of the three front pages; "XLII" (42) is past them
    // and maps to page 0.
    for (int page : {0, 1, 2, 3, 4, 17})
        EXPECT_EQ(pageOfLabel(copyPageLabel(page, 3), 3), page) << page;
    EXPECT_EQ(pageOfLabel("XLII", 3), 0) << "a numeral beyond the front pages";
    // The colour integer keeps red in its low byte: 0x0000FF is "merah" and 0x00FFFF is "kuning".
    EXPECT_EQ(colourWord(0x00FFFF), "kuning");
    EXPECT_EQ(colourWord(0x00FF00), "hijau");
    EXPECT_EQ(colourWord(0x0000FF), "merah");
}

// English month names become Indonesian only as whole words: "Decade Mayday" stays as it is, as do
// numeric, already Indonesian and empty dates.
TEST(StudyNotes, NoteDatesSpeakIndonesian) {
    const std::pair<const char*, const char*> cases[] = {
        {"11 Dec 2026", "11 Des 2026"},
        {"3 May 2025", "3 Mei 2025"},
        {"August 17, 1945", "Agustus 17, 1945"},
        {"Oct-01-26", "Okt-01-26"},
        {"10/12/26", "10/12/26"},
        {"Decade Mayday", "Decade Mayday"},
        {"11 Des 2026", "11 Des 2026"},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(indonesianMonths(stored), shown) << stored;
}

} // namespace
} // namespace sumberlaras::bookinfo
