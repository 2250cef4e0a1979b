/*
 * Tests the book information window. InfoWindow drives a TFormInfoBuku directly: the values it
 * shows, which citation buttons are enabled, saving a citation through ScriptedDialogs with the
 * result reported and opened, and hiding when its own book is returned or Escape is pressed.
 * InfoFromReader wires the window to the reader's info and return buttons through FaceFixture
 * callbacks and checks it follows the active tab. The opener lambda records each path the form
 * asks to open, so tests can see whether a saved file was opened.
 */
#include "bookinfo/qt/TFormInfoBuku.h"

#include <filesystem>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/bookinfo/CitedBook.h"
#include "tests/reader/face/FaceFixture.h"

namespace sumberlaras::testing {
namespace {

using bookinfo::CitationStyle;

// The shared book, its category written as markup, and an APA citation of choice.
reader::TDetailBook bookWith(const std::string& apa) {
    // Markup in the category shows whether the panel renders it or shows it literally.
    reader::TDetailBook b = citedBook();
    b.kategori = "<b>Ekonomi</b>";
    b.apa_style = apa;
    return b;
}

class InfoWindow : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    std::vector<QString> opened;
    // Declared after dialogs and opened, so both exist before the form is constructed with them.
    TFormInfoBuku form{dialogs, [this](const QString& path) { opened.push_back(path); }};
    TempFolder folder;
};

TEST_F(InfoWindow, ShowsTheBookAndDisablesMissingStyles) {
    // An APA text of "N/A" is what disables the APA button.
    form.showFor(1, bookWith("N/A"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.size(), QSize(679, 347));
    const char* values[] = {"  Ekonomi Desa",      "  Siti Aminah", "  Penerbit Laras",
                            "  978-602-0000-00-1", "  2017",        "  <b>Ekonomi</b>"};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(form.valuePanel(row)->text(), QString::fromUtf8(values[row]));
    // Plain text, so the category's tags appear as written instead of formatting.
    EXPECT_EQ(form.valuePanel(5)->textFormat(), Qt::PlainText);
    EXPECT_FALSE(form.button(CitationStyle::APA)->isEnabled());
    for (CitationStyle s : {CitationStyle::MLA, CitationStyle::CHG, CitationStyle::TRB,
                            CitationStyle::HRV, CitationStyle::IEE})
        EXPECT_TRUE(form.button(s)->isEnabled());
    // Shown again for a book that has the style, the button comes back.
    form.showFor(2, bookWith("APA of Ekonomi Desa"));
    // TabSheet records the tab the window was last shown for.
    EXPECT_EQ(form.TabSheet, 2);
    EXPECT_TRUE(form.button(CitationStyle::APA)->isEnabled());
}

TEST_F(InfoWindow, SavesTheCitationAsUtf8ThenSaysWhereAndOpensIt) {
    form.showFor(0, bookWith("N/A"));
    const std::string file = folder.file("sitasi.html");
    // Queues the path the next save dialog will return.
    dialogs.answerSaveFile(file);
    form.button(CitationStyle::CHG)->click();
    ASSERT_EQ(dialogs.saveQuestions().size(), 1u);
    EXPECT_EQ(dialogs.saveQuestions()[0].defaultExtension, "html");
    EXPECT_EQ(dialogs.saveQuestions()[0].filter, "HTML File|*.html");
    // The Chicago text is written as UTF-8 bytes for the curly quotes and dash, ending in CR LF.
    EXPECT_EQ(readFile(file), "Aminah, Siti. \xE2\x80\x9C"
                              "Ekonomi Desa\xE2\x80\x9D \xE2\x80\x94 Penerbit Laras, 2017.\r\n");
    const auto shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, DialogKind::Information);
    EXPECT_EQ(shown[0].text, "Berhasil Disimpan Di : " + file);
    EXPECT_EQ(opened, std::vector<QString>{QString::fromStdString(file)});
}

TEST_F(InfoWindow, CancelAndFailureNeitherReportSuccessNorOpen) {
    form.showFor(0, bookWith("N/A"));
    // With no answer queued the save dialog counts as cancelled: no message, no file.
    form.button(CitationStyle::MLA)->click(); // cancelled
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    // A folder that does not exist makes the write fail, which must bring an error and no open.
    const std::string file = folder.file("tidak-ada/sitasi.html");
    dialogs.answerSaveFile(file);
    form.button(CitationStyle::MLA)->click();
    const auto shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, DialogKind::Error);
    EXPECT_TRUE(shown[0].text.starts_with("Error When Saving : ")) << shown[0].text;
    EXPECT_TRUE(opened.empty());
}

TEST_F(InfoWindow, ClosesOnlyForItsOwnBook) {
    form.showFor(1, bookWith("N/A"));
    // Closing another tab's book leaves the window up; only its own tab hides it.
    form.bookClosed(0);
    EXPECT_TRUE(form.isVisible());
    form.bookClosed(1);
    EXPECT_FALSE(form.isVisible());
    form.showFor(2, bookWith("N/A"));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(InfoWindow, EveryControlHasAName) {
    form.showFor(0, bookWith("N/A"));
    for (QPushButton* b : form.findChildren<QPushButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        const QString name = b->accessibleName().isEmpty() ? b->text() : b->accessibleName();
        EXPECT_FALSE(name.isEmpty());
        // A name starting at U+F000 or above is treated as an icon glyph, not a readable name.
        EXPECT_FALSE(name.at(0).unicode() >= 0xF000); // never a glyph
    }
    // The year panel carries its row caption and value as its accessible name.
    EXPECT_EQ(form.valuePanel(4)->accessibleName(), QStringLiteral("Tahun Terbit: 2017"));
}

// The reader's info button and return, with the real window.
class InfoFromReader : public FaceFixture {
protected:
    InfoFromReader() {
        // The reader's info and return events are routed to this form.
        onShowInfo = [this](int tab, const reader::TDetailBook& b) { form.showFor(tab, b); };
        onBookClosed = [this](int tab) { form.bookClosed(tab); };
    }
    // Opening saved files is not under test here, so the opener does nothing.
    TFormInfoBuku form{dialogs, [](const QString&) {}};
};

TEST_F(InfoFromReader, ShowsTheActiveBookAndGoesWithItsReturn) {
    // With no book open the info button shows nothing.
    click("btnInfo"); // no book: nothing
    EXPECT_FALSE(form.isVisible());
    const int first = open("42", toolsBookPdf());
    const int second = open("43", toolsBookPdf());
    click("btnInfo");
    EXPECT_EQ(form.TabSheet, second);
    EXPECT_EQ(form.valuePanel(0)->text(), QStringLiteral("  Ekonomi Desa 43"));
    face->PageControl1()->setCurrentIndex(first);
    click("btnInfo");
    EXPECT_EQ(form.TabSheet, first);
    EXPECT_EQ(form.valuePanel(0)->text(), QStringLiteral("  Ekonomi Desa 42"));
    face->PageControl1()->setCurrentIndex(second);
    // Yes confirms the return; the window still shows the first book, so returning the second
    // leaves it visible and returning the first hides it.
    dialogs.answerNext(DialogAnswer::Yes);
    click("btnReturn");
    EXPECT_TRUE(form.isVisible()); // it shows the other book
    face->PageControl1()->setCurrentIndex(first);
    dialogs.answerNext(DialogAnswer::Yes);
    click("btnReturn");
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace sumberlaras::testing
