// The main pages with the stand-in's own data, in a shown view: covers,
// banners and the logo must really load and the theme colours must apply.
// With PAGES_SCREENSHOT_DIR set, each page is also saved there as a PNG.
#include <filesystem>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "pages/CataloguePages.h"
#include "tests/pages/browser/RecordingPage.h"
#include "tests/pages/browser/StandinAnswers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SpinTry.h"
#include "tests/support/Standin.h"

using namespace sumberlaras;
using namespace sumberlaras::testing;

// Each data row renders one page into a single shown QWebEngineView that initTestCase sets up. It
// waits for jQuery to be ready, then checks the row's images and the logo, the header colour where
// it applies, and that no script errors were recorded.
class ScreenshotPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageLooksFinished_data();
    void pageLooksFinished();

private:
    // Gives a member as text: a string comes back unquoted and any other JSON value as its dump,
    // so a numeric id 7 becomes "7". A missing member or a non-object gives an empty string, which
    // then goes out as an empty request field rather than failing here.
    std::string textOf(const Json& object, const char* name) {
        if (!object.is_object() || !object.contains(name))
            return {};
        return object[name].is_string() ? object[name].get<std::string>() : object[name].dump();
    }

    std::unique_ptr<Standin> standin_;
    std::string folder_, base_;
    // Answers fetched once in initTestCase and handed to the CataloguePages objects as slots, so
    // every row renders from these stored answers instead of asking the service again.
    JsonSlot client_, banner_, home_, homeDetail_, category_, categoryContent_, subCategory_,
        chart_, detail_, search_, kalimat_;
    ScriptedDialogs dialogs_;
    RecordingPage* page_ = nullptr;
    std::unique_ptr<QWebEngineView> webView_;
    std::unique_ptr<PageView> view_;
    // The two page sets differ only in their last slot: pages_ gets search_ and sentencePages_
    // gets kalimat_, so the sentence row reads the sentence-search answer from the same slot
    // position.
    std::unique_ptr<CataloguePages> pages_, sentencePages_;
    std::string sectionTitle_, categoryName_;
};

void ScreenshotPagesTest::initTestCase() {
#ifndef PAGES_HAVE_STANDIN
    QSKIP("the stand-in service is not part of this build");
#endif
    // The client answer is fetched before logging in and every later answer after it.
    standin_ = std::make_unique<Standin>();
    base_ = standin_->baseUrl();
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. The viewer
    // stage is copied into this fresh folder, and cleanupTestCase deletes it.
    char pattern[] = "/tmp/pages-shots-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::copy(PAGES_VIEWER_STAGE, folder_, std::filesystem::copy_options::recursive);

    StandinAnswers service(base_, standin_->caFile());
    client_.store(service.get("/api/wl/mitra"));
    QVERIFY(service.login("siti@sumberlaras.id", "baca1234"));
    banner_.store(service.get("/api/wl/listBanner"));
    category_.store(service.get("/api/wl/menu"));
    const Json home = service.post("/api/wl/listHomepage", {{"page", "1"}, {"limit", "10"}});
    home_.store(home);
    // The section, detail and home rows all depend on home["data"][0], so an empty list stops the
    // test here with the answer printed instead of indexing past the end.
    QVERIFY2(!home.value("data", Json::array()).empty(), home.dump().c_str());
    // The first section gives the title for the section row, and the id_konten of its first row
    // selects the content for the detail row.
    const Json& section = home["data"][0];
    sectionTitle_ = textOf(section, "judul_section");
    homeDetail_.store(service.post("/api/wl/listHomepageDetail",
                                   {{"id_homepage", textOf(section, "id")}, {"page", "1"}}));
    // The first category of the first department gives both the name the categoryContent row asks
    // for and the ids for its request.
    const Json& dept = (*category_.get())["data_departemen"][0];
    const Json& kategori = dept["data_kategori"][0];
    categoryName_ = textOf(kategori, "nama_kategori");
    categoryContent_.store(service.post("/api/wl/listContentCategory",
                                        {{"id_dept", textOf(dept, "id_departemen")},
                                         {"id_kategori", textOf(kategori, "id_kategori")}}));
    chart_.store(service.post("/api/wl/listTopRead", {{"page", "1"}}));
    detail_.store(service.post("/api/wl/detailKonten",
                               {{"id_konten", textOf(section["rows"][0], "id_konten")}}));
    search_.store(
        service.post("/api/wl/searching", {{"page", "1"}, {"keyword", "a"}, {"field", "Semua"}}));
    kalimat_.store(service.post("/api/wl/searchingKalimat", {{"page", "1"}, {"keyword", "a"}}));

    page_ = new RecordingPage(this);
    // Lets pages loaded from the local folder_ fetch images from the service at base_.
    page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    webView_ = std::make_unique<QWebEngineView>();
    webView_->setPage(page_);
    // A fixed size, so every saved screenshot has the same dimensions.
    webView_->resize(1366, 900);
    webView_->show();
    view_ = std::make_unique<PageView>(*page_);
    pages_ = std::make_unique<CataloguePages>(PageSources{folder_, base_, client_, dialogs_},
                                              PageSlots{banner_, home_, homeDetail_, category_,
                                                        categoryContent_, subCategory_, chart_,
                                                        detail_, search_});
    sentencePages_ = std::make_unique<CataloguePages>(
        PageSources{folder_, base_, client_, dialogs_},
        PageSlots{banner_, home_, homeDetail_, category_, categoryContent_, subCategory_, chart_,
                  detail_, kalimat_});
}

void ScreenshotPagesTest::cleanupTestCase() {
    // The view is destroyed before the folder it loaded files from is removed; folder_ is still
    // empty when initTestCase skipped before mkdtemp.
    webView_.reset();
    if (!folder_.empty())
        std::filesystem::remove_all(folder_);
}

void ScreenshotPagesTest::pageLooksFinished_data() {
    // A row with an empty images selector checks no content images, only the logo where it
    // applies.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("images"); // selector of images that must load from the service
    QTest::newRow("login") << "login"
                           << "img[alt=logo]";
    // The active banner slide and the active slide of the first home section.
    QTest::newRow("home")
        << "home"
        << ".banner .slick-active img, #myBooks > .section-item:first-child .slick-active img";
    QTest::newRow("section") << "section"
                             << "img.img-books";
    QTest::newRow("category") << "category"
                              << "";
    QTest::newRow("categoryContent") << "categoryContent"
                                     << "img.img-books";
    QTest::newRow("detail") << "detail"
                            << "img.img-books";
    QTest::newRow("chart") << "chart"
                           << "#listChart > .list-chart-row:first-child img";
    QTest::newRow("search") << "search"
                            << "img.img-books";
    QTest::newRow("sentence") << "sentence"
                              << "";
}

void ScreenshotPagesTest::pageLooksFinished() {
    QFETCH(QString, name);
    QFETCH(QString, images);
    // Maps each row name to its render call; at() throws for a name that has no entry.
    const std::map<QString, std::function<void()>> render = {
        {"login", [&] { pages_->renderLoginHtmlFile(*view_); }},
        {"home", [&] { pages_->renderHomeHtmlFile(*view_, 1); }},
        {"section", [&] { pages_->renderHomeDetailHtmlFile(*view_, sectionTitle_); }},
        {"category", [&] { pages_->renderCategoryHtmlFile(*view_); }},
        {"categoryContent", [&] { pages_->renderCategoryContent(*view_, categoryName_); }},
        {"detail", [&] { pages_->renderDetailContent(*view_, "home"); }},
        {"chart", [&] { pages_->renderTopChart(*view_, 1); }},
        {"search", [&] { pages_->renderSearchResult(*view_, 1, "a", "Semua"); }},
        {"sentence", [&] { sentencePages_->renderSearchKalimatResult(*view_, 1, "a"); }},
    };
    // Cleared for each row, so script errors from an earlier page cannot fail this one.
    page_->scriptErrors.clear();
    render.at(name)();
    // Any dialog raised while rendering fails the row before the load is awaited.
    QVERIFY(dialogs_.shown().empty());
    QVERIFY(page_->waitForLoad());
    SPIN_VERIFY(page_->eval("window.jQuery ? jQuery.isReady : false").toBool());
    // The introduction window would cover the home page; close it for the picture.
    page_->eval("window.jQuery && $('#myModal').modal && $('#myModal').modal('hide')");

    // Only the login, home, chart and search pages are checked for a logo.
    const QString logo = name == "login" || name == "home" || name == "chart" || name == "search"
                             ? "img[alt='logo header'], img[alt=logo]"
                             : "";
    // Checks the row's content images first, then the logo, skipping an empty selector.
    for (const QString& selector : {images, logo}) {
        if (selector.isEmpty())
            continue;
        // The script is true only if the selector matches at least one image and every match is
        // complete, has a natural width above zero, and has a src starting with base_. A selector
        // matching nothing, or an image loaded from elsewhere, gives false.
        const QString loaded =
            QString(
                "(function () { var all = document.querySelectorAll(\"%1\");"
                " if (!all.length) return false;"
                " return Array.prototype.every.call(all, function (i) {"
                "  return i.complete && i.naturalWidth > 0 && i.src.indexOf('%2') === 0; }); })()")
                .arg(selector, QString::fromStdString(base_));
        SPIN_VERIFY2(page_->eval(loaded).toBool(), qPrintable(selector));
    }
    // Only on these pages must the computed background of .navbar-default be set and not
    // transparent. The client answer's warna_header is used only in the failure message.
    if (name == "home" || name == "chart" || name == "search" || name == "sentence") {
        const std::string header = textOf((*client_.get())["data"], "warna_header");
        const QString colour =
            page_
                ->eval("getComputedStyle(document.querySelector('.navbar-default'))"
                       ".backgroundColor")
                .toString();
        QVERIFY2(!colour.isEmpty() && colour != "rgba(0, 0, 0, 0)",
                 qPrintable(colour + " for " + QString::fromStdString(header)));
    }
    QVERIFY2(page_->scriptErrors.isEmpty(), qPrintable(page_->scriptErrors.join('\n')));

    // Screenshots are optional; without the variable, the row ends after its checks.
    const QByteArray dir = qgetenv("PAGES_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QTest::qWait(1200); // let fades and the first carousel frame settle for the picture
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QVERIFY(webView_->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png"));
    }
}

int main(int argc, char** argv) {
    // Both settings must be in place before QApplication is constructed, since Qt WebEngine reads
    // them at start-up.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ScreenshotPagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenshotPagesTest.moc"
