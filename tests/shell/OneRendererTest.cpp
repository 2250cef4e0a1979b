// The catalogue's views in one renderer, each keeping its page while another is in front.
#include <set>

#include <QWebEnginePage>

#include "tests/shell/ShellFixture.h"

using namespace sumberlaras;
using namespace sumberlaras::testing;
using namespace sumberlaras::bridge;

namespace {

using OneRenderer = ShellFixture;

TEST_F(OneRenderer, TheViewsShareARendererAndAViewBehindKeepsItsPlace) {
    startAtLogin();
    signInAndWaitForHome();
    // What the member did on the home page: scrolled down, typed a search word.
    ASSERT_TRUE(callInPage(Chromium1, "window.scrollTo(0, 600);"
                                      "document.getElementById('keyword').value = 'rempah';"
                                      "window.belumDimuatUlang = true"));
    const double scrolled = js(Chromium1, "window.scrollY").toDouble();
    ASSERT_GT(scrolled, 0);

    // Three more views, each made as it is first shown.
    EXPECT_TRUE(callInPage(Chromium1, "app.topChart()"));
    ASSERT_TRUE(waitForPage(Chromium6, "topChart.html"));
    const QString firstBook = firstCall(Chromium6, "app.detailFromChart");
    ASSERT_FALSE(firstBook.isEmpty());
    js(Chromium6, firstBook);
    ASSERT_TRUE(waitForPage(Chromium3, "detail.html"));
    EXPECT_TRUE(callInPage(Chromium1, "app.loadKategori()"));
    ASSERT_TRUE(waitForPage(Chromium4, "category.html"));
    EXPECT_TRUE(front(Chromium4));

    std::set<qint64> renderers;
    for (const ViewId id : {Chromium1, Chromium3, Chromium4, Chromium6})
        renderers.insert(web(id)->page()->renderProcessPid());
    EXPECT_EQ(renderers.size(), 1u);
    EXPECT_NE(*renderers.begin(), 0);

    // Back to the home page: the same document, where the member left it.
    main->bringBrowserToFront(Chromium1);
    EXPECT_TRUE(js(Chromium1, "window.belumDimuatUlang === true").toBool());
    EXPECT_EQ(js(Chromium1, "window.scrollY").toDouble(), scrolled);
    EXPECT_EQ(js(Chromium1, "document.getElementById('keyword').value").toString(), "rempah");
}

} // namespace
