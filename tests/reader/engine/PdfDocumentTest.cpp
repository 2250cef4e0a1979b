/*
 * These tests cover how the document and its error texts behave. A failed load, whether the
 * document keeps the bytes or shares them, raises EPdfError with the code's text and leaves the
 * document inactive with no pages. Every known error code maps to its text, and an unknown code
 * maps to the generic one. A page or text reader taken before Close stays readable after it. The
 * BookTest cases use the fixture's `doc`, already opened on a three-page book.
 */
#include "tests/reader/engine/BookFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace sumberlaras {
namespace {

using testing::BookTest;
using testing::bytesOf;
using testing::q;

struct BadDocumentCase {
    const char* name;
    QByteArray bytes;
    const char* text;
};

TEST(DocumentErrors, NamePdfiumsError) {
    const BadDocumentCase cases[] = {
        {"not a PDF", "Ini bukan PDF, hanya teks biasa.\n",
         "File is not a PDF document or is corrupted"},
        {"broken", testing::brokenPdf(), "File is not a PDF document or is corrupted"},
        {"password", testing::passwordProtectedPdf(), "Password required oder invalid password"},
        {"unknown security", testing::unknownSecurityPdf(), "Security schema is not support"},
    };
    // Bytes the document keeps, and bytes it shares with their owner.
    const std::pair<const char*, std::function<void(TPdfDocument&, const QByteArray&)>> loads[] = {
        {"kept", [](TPdfDocument& doc, const QByteArray& b) { doc.LoadFromMemory(bytesOf(b)); }},
        {"shared",
         [](TPdfDocument& doc, const QByteArray& b) {
             // The shared load passes a shared_ptr to a std::string copy of the bytes. This gives
             // the loader a second ownership path to fail on, alongside the kept one.
             doc.LoadFromMemory(std::make_shared<const std::string>(b.toStdString()));
         }},
    };
    for (const auto& [way, load] : loads)
        for (const BadDocumentCase& c : cases) {
            // Each trace names both the load way and the case, so a failure shows which of the
            // eight combinations broke.
            SCOPED_TRACE(std::string(way) + ", " + c.name);
            TPdfDocument doc;
            try {
                load(doc, c.bytes);
                // Reaching this line means the load returned without throwing, and every case here
                // is one that must be refused.
                ADD_FAILURE() << "opened";
            } catch (const EPdfError& e) {
                EXPECT_STREQ(e.what(), c.text);
            }
            // These checks sit outside the try, so they hold whether the load threw or wrongly
            // succeeded.
            EXPECT_FALSE(doc.Active());
            EXPECT_EQ(doc.PageCount(), 0);
        }
}

// Code 77 lies outside the listed codes and reads as "Unknown error", the same as code 1.
TEST(DocumentErrors, EveryCodeHasItsText) {
    const std::pair<unsigned long, const char*> table[] = {
        {0, "No error"},
        {1, "Unknown error"},
        {2, "File not found or can't be opened"},
        {3, "File is not a PDF document or is corrupted"},
        {4, "Password required oder invalid password"},
        {5, "Security schema is not support"},
        {6, "Page does not exist or data error"},
        {77, "Unknown error"},
    };
    for (const auto& [code, text] : table)
        EXPECT_EQ(pdfErrorText(code), text) << code;
}

TEST_F(BookTest, WorkerKeepsItsPageAfterClose) {
    // SharedPage hands out shared ownership, so page index 2 outlives Close even though PageCount
    // drops to 0.
    auto page = doc.SharedPage(2);
    doc.Close();
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_TRUE(q(page->ReadText(0, page->GetCharCount())).startsWith("Ekonomi"));
}

// The search worker's reader: the same text as the pages, still readable after
// the view closed the document, and a clear error past the last page.
TEST_F(BookTest, TextReaderReadsWholePagesAfterClose) {
    std::vector<std::u16string> expected;
    for (int i = 0; i < doc.PageCount(); ++i) {
        TPdfPage* page = doc.Pages(i);
        expected.push_back(page->ReadText(0, page->GetCharCount()));
    }
    // The reader is taken before Close; after Close, TextReader gives null, but this reader still
    // answers for all three pages.
    std::shared_ptr<const TPdfTextReader> reader = doc.TextReader();
    doc.Close();
    EXPECT_EQ(doc.TextReader(), nullptr);
    ASSERT_EQ(reader->PageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reader->PageText(i), expected[static_cast<size_t>(i)]) << i;
    EXPECT_TRUE(q(reader->PageText(2)).startsWith("Ekonomi rakyat"));
    // Both sides of the range are refused: one past the last page and a negative index each throw.
    EXPECT_THROW(reader->PageText(3), EPdfError);
    EXPECT_THROW(reader->PageText(-1), EPdfError);
}

} // namespace
} // namespace sumberlaras
