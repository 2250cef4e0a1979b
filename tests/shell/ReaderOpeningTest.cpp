// Opening borrowed books into the reader's tabs, against the stand-in.
#include <filesystem>
#include <fstream>

#include <QStandardPaths>

#include "tests/shell/ReaderFixture.h"

using namespace sumberlaras;
using namespace sumberlaras::testing;
using bridge::ViewId;

namespace {

using ReaderOpening = ReaderFixture;

// A first loan from the detail page brings the reader to the front with the book in tab 0 and the
// default view settings, and requests the loan once.
TEST_F(ReaderOpening, FromTheDetailPageTheBookOpensInTheFirstTab) {
    signedIn();
    ASSERT_TRUE(showDetail(kLongBook));
    // The detail JSON is read before BACA is pressed, to know the page total and the title the
    // reader should show.
    const JsonPtr detail = splash->SawiraLib()->FDetailContentJson.get();
    const std::string total = readText((*detail)["data"], "halaman_total");
    const std::string title = readText((*detail)["data"], "judul");
    // The log and the dialogs are cleared so the checks below cover only this opening.
    standin.clearLog();
    dialogs.clear();
    pressBaca();
    // readCount is awaited before openingEnded, because the opening flag alone can read false both
    // before and after a quick opening.
    ASSERT_TRUE(spinUntil([&] { return catalogue().readCount == 1; }, std::chrono::seconds(30)));
    ASSERT_TRUE(openingEnded());

    EXPECT_TRUE(dialogs.texts().empty()) << "a first loan asks nothing";
    EXPECT_EQ(catalogue().readCount, 1);
    EXPECT_TRUE(readerInFront());
    QTabWidget* tabs = reader().PageControl1();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(tabs->isTabVisible(0));
    // With one book open, only the first of the reader's tabs is visible.
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(tabs->tabText(0).toStdString(), title);
    ASSERT_TRUE(view(0));
    // The view speaks the page shown and the book.
    EXPECT_EQ(view(0)->accessibleName().toStdString(),
              "Halaman 1 dari " + total + " \u2014 " + title);
    EXPECT_EQ(view(0)->ScaleMode(), TPdfControlScaleMode::smZoom);
    EXPECT_EQ(view(0)->ZoomPercentage(), 100);
    EXPECT_FALSE(view(0)->AllowUserTextSelection());
    EXPECT_TRUE(view(0)->AutoPageChange());
    EXPECT_EQ(control<QLineEdit>("edPage")->text().toStdString(), "1/" + total);
    EXPECT_EQ(control<QComboBox>("cmbZoom")->currentText(), "100%");
    EXPECT_TRUE(control<QCheckBox>("CheckAutoPage")->isChecked());

    ASSERT_EQ(reader().readDict.count(kLongBook), 1u);
    const reader::TDetailBook& book = reader().readDict.at(kLongBook);
    EXPECT_EQ(book.TabSheet, 0);
    EXPECT_EQ(book.judul, title);
    EXPECT_FALSE(book.id_baca.empty());
    // Reader state is keyed by the tab sheet's name, which is TabSheet1 for tab index 0.
    ASSERT_EQ(reader().readerState.count("TabSheet1"), 1u);
    const reader::TReaderSettings& s = reader().readerState.at("TabSheet1");
    EXPECT_EQ(s.IdBaca, book.id_baca);
    EXPECT_EQ(s.CurrentPage, "1/" + total);
    EXPECT_EQ(s.ReadStatus, 1);
    // A new loan starts with empty annotation and text-copy documents that carry the content id.
    EXPECT_EQ(s.AnnotationObject.dump(), "{\"id_konten\":\"121\",\"data\":[]}");
    EXPECT_EQ(s.TextCopyObject.dump(), "{\"id_konten\":\"121\",\"data\":[]}");
    EXPECT_TRUE(idleTimer(0).active());
    EXPECT_TRUE(statusTimer(0).active());
    // Both timers are ManualTickers, so they only advance when the test drives them. The idle one
    // is set to tick every 1000 ms.
    EXPECT_EQ(idleTimer(0).interval(), std::chrono::milliseconds(1000));

    // The loan is asked for after the download, once.
    const auto asked = calls("/api/wl/requestBaca");
    ASSERT_EQ(asked.size(), 1u);
    // The request body is form-encoded, so the content id appears as id_konten=121.
    EXPECT_NE(asked[0]["body"].get<std::string>().find("id_konten=121"), std::string::npos);
    // The catalogue shows the detail page again behind the reader.
    EXPECT_TRUE(waitForPage(ViewId::Chromium3, "detail.html"));
}

// A book read from the top chart. When the opening ends, ReadFromChart is cleared and Chromium6 is
// still in front behind the reader.
TEST_F(ReaderOpening, FromAChartTheChartWaitsBehindTheReader) {
    signedIn();
    EXPECT_TRUE(callInPage(ViewId::Chromium1, "app.topChart()"));
    // Waits until the chart view is in front and offers at least one bacaSection call, then calls
    // it for kLongBook.
    ASSERT_TRUE(spinUntil([&] {
        return front(ViewId::Chromium6) &&
               !firstCall(ViewId::Chromium6, "app.bacaSection(").isEmpty();
    }));
    EXPECT_TRUE(callInPage(ViewId::Chromium6, std::string("app.bacaSection('") + kLongBook + "')"));
    ASSERT_TRUE(spinUntil([&] { return catalogue().readCount == 1; }, std::chrono::seconds(30)));
    ASSERT_TRUE(openingEnded());
    EXPECT_TRUE(readerInFront());
    EXPECT_FALSE(catalogue().ReadFromChart);
    EXPECT_TRUE(front(ViewId::Chromium6)) << "the list the book came from";
}

TEST_F(ReaderOpening, ASentenceHitOpensOnItsPageWithTheSentenceMarked) {
    signedIn();
    EXPECT_TRUE(
        callInPage(ViewId::Chromium1, "app.searching('ketekunan lebih penting', 'Kalimat')"));
    ASSERT_TRUE(
        spinUntil([&] { return !firstCall(ViewId::Chromium7, "app.bacaKalimat(").isEmpty(); }));
    // A hit past the first page: a jump to page index 0 is no jump.
    const QString call =
        js(ViewId::Chromium7, "(function(){var b=[].slice.call(document.querySelectorAll("
                              "\"[onClick^='app.bacaKalimat(']\")).map(function(e){return "
                              "e.getAttribute('onClick')}).filter(function(c){return "
                              "!/,'0'\\)$/.test(c)});return b.length?b[0]:''})()")
            .toString();
    ASSERT_FALSE(call.isEmpty());
    // For a call of the form app.bacaKalimat('121','3'), splitting on single quotes puts 121 at
    // section 1 and 3 at section 3.
    const int page = call.section('\'', 3, 3).toInt();
    ASSERT_GT(page, 0);
    dialogs.clear();
    // The chosen call runs in Chromium7's page, as the user's click would run it.
    js(ViewId::Chromium7, call);
    ASSERT_TRUE(spinUntil([&] { return catalogue().readCount == 1; }, std::chrono::seconds(30)));
    ASSERT_TRUE(openingEnded());
    EXPECT_TRUE(dialogs.texts().empty()) << "a jump asks no resume question";
    // After the jump, the view is on the hit's page, the query is in the search box and
    // highlighted, and the catalogue's jump state is reset.
    EXPECT_EQ(view(0)->PageIndex(), page);
    EXPECT_EQ(control<QLineEdit>("edSearch")->text(), "ketekunan lebih penting");
    EXPECT_FALSE(view(0)->HighlightRects().empty());
    EXPECT_EQ(catalogue().PageToJump, 0);
    EXPECT_FALSE(catalogue().ReadFromSearch);
    EXPECT_TRUE(front(ViewId::Chromium7));
    EXPECT_TRUE(readerInFront());
}

// Each of three books lands in the next tab index. A fourth gets the limit dialog and no loan
// request.
TEST_F(ReaderOpening, ThreeBooksTakeTheThreeTabsAndAFourthIsRefused) {
    signedIn();
    const char* books[] = {"121", "102", "103"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(openFromDetail(books[i])) << books[i];
        EXPECT_EQ(reader().readDict.at(books[i]).TabSheet, i);
        EXPECT_TRUE(reader().PageControl1()->isTabVisible(i));
    }
    ASSERT_TRUE(showDetail("104"));
    standin.clearLog();
    dialogs.clear();
    pressBaca();
    ASSERT_TRUE(waitForDialogs(1));
    EXPECT_EQ(dialogs.texts()[0], "Anda melebihi batas baca sebanyak 3 Buku");
    EXPECT_EQ(catalogue().readCount, 3);
    // The refusal happens before any loan request reaches the service.
    EXPECT_TRUE(calls("/api/wl/requestBaca").empty());
}

TEST_F(ReaderOpening, ADocumentThatIsNotAPdfOpensNoLoan) {
    signedIn();
    ASSERT_TRUE(showDetail(kLongBook));
    const JsonPtr detail = splash->SawiraLib()->FDetailContentJson.get();
    // The next download of the book's file is made to answer with HTML instead of the document.
    standin.failNext("/pc/swr/" + readText((*detail)["data"], "nama_pc_file"), "html");
    standin.clearLog();
    dialogs.clear();
    pressBaca();
    ASSERT_TRUE(waitForDialogs(1));
    ASSERT_TRUE(openingEnded());
    // Only the prefix of the error dialog is fixed here.
    EXPECT_TRUE(dialogs.texts()[0].starts_with("Error Exception #1287 : ")) << dialogs.texts()[0];
    EXPECT_TRUE(calls("/api/wl/requestBaca").empty());
    EXPECT_EQ(catalogue().readCount, 0);
    EXPECT_FALSE(reader().hasOpenBooks());
    EXPECT_TRUE(waitForPage(ViewId::Chromium3, "detail.html"));
}

TEST_F(ReaderOpening, AnAuthFailedLoanGoesBackToTheLoginPage) {
    signedIn();
    ASSERT_TRUE(showDetail(kLongBook));
    // The loan reply is rewritten to code 500 with msg Auth Failed. The program answers it with
    // the session dialog and the login page.
    standin.rewrite("/api/wl/requestBaca", Json{{"code", "500"}, {"msg", "Auth Failed"}});
    dialogs.clear();
    pressBaca();
    ASSERT_TRUE(waitForDialogs(1));
    ASSERT_TRUE(openingEnded());
    EXPECT_EQ(dialogs.texts()[0], "Authentication Error : Akun Anda Digunakan Di Perangkat Lain");
    EXPECT_TRUE(waitForPage(ViewId::Chromium1, "login.html"));
    EXPECT_TRUE(front(ViewId::Chromium1));
    EXPECT_FALSE(reader().hasOpenBooks());
    EXPECT_EQ(catalogue().readCount, 0);
}

TEST_F(ReaderOpening, ASecondReadWhileOneIsOpeningIsRefused) {
    signedIn();
    ASSERT_TRUE(showDetail(kLongBook));
    // Holds back the next loan reply in the delay mode, so the opening is still under way when the
    // second read arrives.
    standin.failNext("/api/wl/requestBaca", "delay", 1, 1500);
    dialogs.clear();
    pressBaca();
    ASSERT_TRUE(spinUntil([&] { return catalogue().isOpeningBook; }));
    // Chromium3 shows the loading page now; the home page sends the second read.
    EXPECT_TRUE(callInPage(ViewId::Chromium1, std::string("app.baca('") + kLongBook + "')"));
    ASSERT_TRUE(waitForDialogs(1));
    // The second read gets the wait dialog. Afterwards only one book is counted and only one loan
    // was requested.
    EXPECT_EQ(dialogs.texts()[0], "Harap Tunggu..Sedang Membuka Buku");
    ASSERT_TRUE(openingEnded());
    EXPECT_EQ(catalogue().readCount, 1);
    EXPECT_EQ(calls("/api/wl/requestBaca").size(), 1u);
}

// While the book is open and a later page has been rendered, no file outside the service's own
// folders may contain a slice of the document.
TEST_F(ReaderOpening, NoByteOfTheBookReachesTheDisk) {
    signedIn();
    ASSERT_TRUE(showDetail(kLongBook));
    const JsonPtr detail = splash->SawiraLib()->FDetailContentJson.get();
    ASSERT_TRUE(openFromDetail(kLongBook));
    // Moving to page 5 and processing events makes the view render a page other than the first
    // before the disk is searched.
    view(0)->setPageIndex(5);
    QCoreApplication::processEvents();
    // The document as the service serves it.
    const std::string file = readText((*detail)["data"], "nama_pc_file");
    const auto media = std::filesystem::path(standin.stateDir()) / "media";
    std::string document;
    // The service's copy of the book is found by its file name anywhere under the media folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(media))
        if (entry.path().filename() == file) {
            std::ifstream in(entry.path(), std::ios::binary);
            document.assign(std::istreambuf_iterator<char>(in), {});
        }
    ASSERT_GT(document.size(), 1024u);
    // 256 bytes from the middle of the document serve as the probe. A full copy, or any chunk
    // holding that span, would contain it.
    const std::string probe = document.substr(document.size() / 2, 256);
    // Searched places: the test's root, the system temp folder, and whichever Qt cache locations
    // exist.
    std::vector<std::filesystem::path> places = {root, std::filesystem::temp_directory_path()};
    for (auto kind : {QStandardPaths::CacheLocation, QStandardPaths::GenericCacheLocation}) {
        const QString cache = QStandardPaths::writableLocation(kind);
        if (!cache.isEmpty() && std::filesystem::exists(cache.toStdString()))
            places.push_back(cache.toStdString());
    }
    for (const auto& place : places) {
        std::error_code ec;
        // The error_code overloads keep unreadable entries from throwing, and each entry whose
        // step fails is skipped.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 place, std::filesystem::directory_options::skip_permission_denied, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // The stand-ins' own folders (this test's and those of tests running
            // beside it) hold the service's copy of the book.
            if (!ec && it->is_directory(ec) &&
                it->path().filename().string().starts_with("standin-")) {
                // Skips the folder's contents while iteration continues past it.
                it.disable_recursion_pending();
                continue;
            }
            if (ec || !it->is_regular_file(ec))
                continue;
            // Files smaller than the probe cannot contain it, and files above 64 MiB are not read.
            if (it->file_size(ec) < probe.size() || it->file_size(ec) > (64u << 20))
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(bytes.find(probe), std::string::npos) << it->path();
        }
    }
}

} // namespace
