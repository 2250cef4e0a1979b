// A catalogue page on its own, without the program: `app` reaches the
// dispatcher only from the data folder, the page stays there, fetches nothing
// but its folder and the service's host, and submits no form by itself.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "bridge/NavigationPolicy.h"
#include "bridge/qt/CataloguePage.h"
#include "tests/support/SpinUntil.h"

using namespace sumberlaras;
using namespace sumberlaras::bridge;

namespace {

using sumberlaras::testing::spinUntil;

// Each test gets a temporary root named after the process id. The root holds a data folder whose
// path contains a space, a file rahasia.txt outside that folder, a local server that counts
// connections, and a view whose page is a CataloguePage built from these rules.
class CataloguePageTest : public ::testing::Test {
protected:
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("sumberlaras-page-" + std::to_string(::getpid()));
    std::filesystem::path folder = root / "data folder" / "QWZ5093pmr";
    // Stands for a host that is neither the folder nor the service; connections counts each
    // connection it accepts, and NothingOutsideTheFolderOrTheServiceIsFetched expects zero.
    QTcpServer otherHost;
    int connections = 0;
    // Names of the BridgeMessages the page hands to rules.deliver, in the order they arrive.
    std::vector<std::string> delivered;
    CataloguePageRules rules;
    std::unique_ptr<QWebEngineView> view;

    void SetUp() override {
        std::filesystem::create_directories(folder);
        // Written in the root, outside the data folder, so tests can check that the page neither
        // navigates to it nor reads it.
        std::ofstream(root / "rahasia.txt") << "RAHASIA";
        ASSERT_TRUE(otherHost.listen(QHostAddress::LocalHost));
        QObject::connect(&otherHost, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = otherHost.nextPendingConnection()) {
                ++connections;
                s->close();
                s->deleteLater();
            }
        });
        rules.dataFolder = folder.string();
        // Port 9 on loopback: the service is only named here and is not served by the test.
        rules.serviceBase = "https://127.0.0.1:9";
        rules.serviceHost = "127.0.0.1";
        rules.deliver = [this](const BridgeMessage& m) { delivered.push_back(m.name); };
        view = std::make_unique<QWebEngineView>();
        // The view is the page's parent, so the page is destroyed along with the view.
        view->setPage(new CataloguePage(QWebEngineProfile::defaultProfile(), rules, view.get()));
    }
    void TearDown() override {
        // The view and its page go before the folder they show is removed; passing ec makes
        // remove_all report a failure instead of throwing.
        view.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes the html into the folder and loads it by file URL. Returns true once the view's URL
    // names that file and document.readyState is complete, or false after 20 seconds.
    bool show(const std::string& name, const std::string& html) {
        std::ofstream(folder / name) << html;
        view->setUrl(QUrl(QString::fromStdString(fileUrl((folder / name).string()))));
        return spinUntil(
            [&] {
                return view->url().fileName().toStdString() == name &&
                       js("document.readyState") == "complete";
            },
            std::chrono::seconds(20));
    }
    // Runs the script and spins the event loop until the callback has stored the result as a
    // string; if none comes within 10 seconds, the empty string is returned.
    std::string js(const QString& script) {
        bool done = false;
        QString result;
        view->page()->runJavaScript(script, [&](const QVariant& v) {
            result = v.toString();
            done = true;
        });
        spinUntil([&] { return done; }, std::chrono::seconds(10));
        return result.toStdString();
    }
    // The condition is never true, so this only lets events run for 600 ms, giving a navigation or
    // request time to happen before the test checks that it did not.
    void settle() {
        spinUntil([] { return false; }, std::chrono::milliseconds(600));
    }
};

TEST_F(CataloguePageTest, AppSpeaksOnlyFromTheDataFolder) {
    ASSERT_TRUE(show("a.html", "<html><body>a</body></html>"));
    // `app` comes up once the page's channel has connected.
    EXPECT_TRUE(spinUntil([&] { return js("typeof app") == "object"; }, std::chrono::seconds(20)));
    js("app.back()");
    EXPECT_TRUE(spinUntil([&] { return !delivered.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(delivered, std::vector<std::string>{"back"});

    // A page that is not a file of the folder has no `app`.
    view->setUrl(QUrl(QStringLiteral("about:blank")));
    ASSERT_TRUE(spinUntil([&] { return view->url() == QUrl(QStringLiteral("about:blank")); },
                          std::chrono::seconds(20)));
    // Gives a channel that would set up app on this page time to do so before the check.
    settle();
    EXPECT_EQ(js("typeof app"), "undefined");
}

TEST_F(CataloguePageTest, ThePageStaysInTheFolderAndSubmitsNoForm) {
    ASSERT_TRUE(show("form.html", "<html><body><form id='f'><input name='kata_sandi' "
                                  "value='rahasia'></form></body></html>"));
    // submit() skips submit handlers; had the form been sent, the default GET would put
    // kata_sandi=rahasia into the URL's query.
    js("document.getElementById('f').submit()");
    settle();
    EXPECT_EQ(view->url().query().toStdString(), "");
    // Navigating to a file outside the data folder must leave form.html shown.
    js("location.href = '" + QString::fromStdString(fileUrl((root / "rahasia.txt").string())) +
       "'");
    settle();
    EXPECT_EQ(view->url().fileName().toStdString(), "form.html");
}

// A press on Login while the page's scripts still load: the page's handler is
// not there yet. The press signs in once the page is ready, once only.
TEST_F(CataloguePageTest, AFormSentBeforeItsHandlerIsSentOnceTheHandlerIsThere) {
    // The first script clicks Login while the page is still being parsed, before the second script
    // has added the submit handler, which it only does on load.
    ASSERT_TRUE(show("login.html",
                     "<html><body><form id='f'><input id='email' value='siti@sumberlaras.id'>"
                     "<input name='kata_sandi' value='rahasia'><button id='b' "
                     "type='submit'>Login</button></form>"
                     "<script>document.getElementById('b').click();</script>"
                     "<script>window.addEventListener('load', function () {"
                     "document.getElementById('f').addEventListener('submit', function (e) {"
                     "e.preventDefault(); app.executeLogin(document.getElementById('email').value,"
                     " 'rahasia'); }); });</script></body></html>"));
    EXPECT_TRUE(spinUntil([&] { return !delivered.empty(); }, std::chrono::seconds(10)));
    settle();
    // Exactly one "login": the early press is neither dropped nor sent twice, and the empty query
    // shows the form itself never navigated.
    EXPECT_EQ(delivered, std::vector<std::string>{"login"});
    EXPECT_EQ(view->url().query().toStdString(), "");
    EXPECT_EQ(view->url().fileName().toStdString(), "login.html");
}

TEST_F(CataloguePageTest, NothingOutsideTheFolderOrTheServiceIsFetched) {
    const std::string other = "http://127.0.0.1:" + std::to_string(otherHost.serverPort());
    std::ofstream(folder / "own.txt") << "milik sendiri";
    // The image and stylesheet point at the other host, and the iframe at the file outside the
    // folder.
    ASSERT_TRUE(show("probe.html", "<html><body><img src='" + other +
                                       "/i.png'>"
                                       "<link rel=stylesheet href='" +
                                       other +
                                       "/s.css'>"
                                       "<iframe src='" +
                                       fileUrl((root / "rahasia.txt").string()) +
                                       "'></iframe></body></html>"));
    // A synchronous XMLHttpRequest returning the body, or 'refused' when open or send throws.
    const auto read = [&](const std::string& url) {
        return js(QString::fromStdString(
            "(function(){try{var r=new XMLHttpRequest();r.open('GET','" + url +
            "',false);r.send();return r.responseText;}catch(e){return 'refused';}})()"));
    };
    EXPECT_EQ(read(fileUrl((root / "rahasia.txt").string())), "refused");
    // A relative URL resolves inside the data folder, so it must still be readable.
    EXPECT_EQ(read("own.txt"), "milik sendiri");
    js(QString::fromStdString("fetch('" + other + "/f').catch(function(){})"));
    settle();
    // Neither the image, the stylesheet nor the fetch may have reached the other host.
    EXPECT_EQ(connections, 0);
}

} // namespace
