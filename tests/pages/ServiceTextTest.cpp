// What service text may become in a page: markup reduced to plain formatting,
// colours that stay inside their rule, images only from the service's host.
#include <gtest/gtest.h>

#include "pages/CssColour.h"
#include "pages/MarkupSanitizer.h"
#include "pages/PageText.h"

namespace sumberlaras::testing {
namespace {

TEST(MarkupSanitizer, OrdinaryTextAndPlainFormattingComeBackUnchanged) {
    for (const char* text : {
             "",
             "Bumi Manusia",
             "A & B > C",
             "Qur'an \"Al-Karim\"",
             "&lt;b&gt; stays text",
             "baris\r\ndua",
             "<p>Kisah <i>sekolah</i>.</p>",
             "<p>Srintil menjadi <b>ronggeng</b>.</p>",
             "satu<br>dua<br/>tiga",
             "<ul><li>a</li><li>b</li></ul>",
             "<h3>Judul</h3><blockquote><em>kutipan</em></blockquote>",
             "H<sub>2</sub>O dan x<sup>2</sup>",
             "... <mark>bumi manusia</mark> ...",
             "<B>besar</B>",
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(pages::sanitizeMarkup(text), text);
    }
}

TEST(MarkupSanitizer, HostileMarkupLosesEveryActiveOrEmbeddingPart) {
    struct Case {
        const char* markup;
        const char* expected;
    };
    const Case cases[] = {
        {"<script>app.logout()</script>aman", "aman"},
        {"<SCRIPT SRC=//evil.example/x.js></SCRIPT>", ""},
        {"<img src=x onerror=\"app.logout()\">", ""},
        {"<b onclick=\"app.logout()\">tebal</b>", "<b>tebal</b>"},
        {"<a href=\"javascript:app.logout()\">tautan</a>", "tautan"},
        {"<svg onload=app.logout()><circle/></svg>svg", "svg"},
        {"<math><mi xlink:href=\"javascript:x\">m</mi></math>", ""},
        {"<iframe srcdoc=\"<script>app.logout()</script>\"></iframe>", ""},
        {"<meta http-equiv=\"refresh\" content=\"0;url=file:///etc/passwd\">", ""},
        {"<base href=\"https://evil.example/\">", ""},
        {"<style>body{background:url(https://evil.example/x)}</style>gaya", "gaya"},
        {"<div style=\"background:url(https://evil.example/x)\">d</div>", "<div>d</div>"},
        {"<p class=\"x\" id=\"y\">p</p>", "<p>p</p>"},
        {"</td></tr></table><script>app.logout()</script>", ""},
        {"</span></div></body><img src=x onerror=alert(1)>", ""},
        {"\"><img src=x onerror=alert(1)>", "\">"},
        {"<form action=\"https://evil.example\"><input name=a></form>f", "f"},
        {"<object data=x></object><embed src=x>", ""},
        {"<template><img src=x onerror=alert(1)></template>", ""},
        {"<textarea><img src=x onerror=alert(1)></textarea>", ""},
        {"<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\"></noscript>", ""},
        {"<!-- <img src=x onerror=alert(1)> -->komentar", "komentar"},
        {"<b>tidak ditutup", "<b>tidak ditutup</b>"},
        {"<i><b>silang</i></b>", "<i><b>silang</b></i>"},
        {"a <  b", "a &lt;  b"},
        {"<table><tr><td>sel</td></tr></table>", "sel"},
        {"<font color=red>merah</font>", "merah"},
        {"<b/onmouseover=alert(1)>x</b>", "<b>x</b>"},
        {"<div><script>a</script><p>tetap</p></div>", "<div><p>tetap</p></div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(pages::sanitizeMarkup(c.markup), c.expected);
    }
}

TEST(MarkupSanitizer, DeepOrHugeMarkupStaysBoundedAndInert) {
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<div>";
    deep += "dalam";
    const std::string clean = pages::sanitizeMarkup(deep);
    EXPECT_NE(clean.find("dalam"), std::string::npos);

    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "<b onclick=x>";
    const std::string escaped = pages::sanitizeMarkup(many);
    EXPECT_EQ(escaped.find('<'), std::string::npos);
}

TEST(CssColour, OnlyColourSyntaxReachesARule) {
    struct Case {
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"#1d3557", "#1d3557"},
        {"#FFF", "#FFF"},
        {"#11223344", "#11223344"},
        {" #abc ", "#abc"},
        {"rgb(10, 20, 30)", "rgb(10, 20, 30)"},
        {"rgba(10,20,30,0.5)", "rgba(10,20,30,0.5)"},
        {"hsl(120deg 50% 40% / 0.3)", "hsl(120deg 50% 40% / 0.3)"},
        {"RebeccaPurple", "RebeccaPurple"},
        {"transparent", "transparent"},
        {"", ""},
        {"#12345", ""},
        {"#ggg", ""},
        {"red; } body { display:none", ""},
        {"red;background:url(https://evil.example/x)", ""},
        {"rgb(1,2,3);}*{color:red", ""},
        {"rgb(url(x))", ""},
        {"expression(alert(1))", ""},
        {"notacolour", ""},
        {"red</style><script>alert(1)</script>", ""},
        {"rgb()", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(pages::cssColour(c.value), c.expected);
    }
}

TEST(ServiceAddress, OnlyHttpsAddressesOfTheServiceHostAreUsed) {
    const std::string base = "https://127.0.0.1:47443";
    struct Case {
        const char* url;
        bool kept;
    };
    const Case cases[] = {
        {"https://127.0.0.1:47443/prod/img/cover/c1.jpg", true},
        {"HTTPS://127.0.0.1:47443/prod/img/cover/c1.jpg", true},
        {"https://127.0.0.1:47443", true},
        {"http://127.0.0.1:47443/prod/img/cover/c1.jpg", false},
        {"https://127.0.0.1:47444/x.jpg", false},
        {"https://127.0.0.1:47443@evil.example/x.jpg", false},
        {"https://127.0.0.1:47443.evil.example/x.jpg", false},
        {"https://evil.example/?https://127.0.0.1:47443/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"//127.0.0.1:47443/x.jpg", false},
        {"https://127.0.0.1:47443\t.evil.example/x.jpg", false},
        {" https://127.0.0.1:47443/x.jpg", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(pages::serviceAddress(c.url, base), c.kept ? c.url : "");
    }
    EXPECT_EQ(pages::serviceAddress("https://127.0.0.1/x", "http://127.0.0.1"), "");
    EXPECT_EQ(pages::serviceAddress("https://sawira.id:443/c.jpg", "https://sawira.id"),
              "https://sawira.id:443/c.jpg");
}

TEST(PageCounts, CountsArePrintedAsNumbers) {
    const Json row = Json::parse(
        R"({"stok":"3","qty":4,"total_rows":"<img src=x onerror=alert(1)>","neg":"-2"})");
    EXPECT_EQ(pages::count(row, "stok"), "3");
    EXPECT_EQ(pages::count(row, "qty"), "4");
    EXPECT_EQ(pages::count(row, "total_rows"), "0");
    EXPECT_EQ(pages::count(row, "neg"), "-2");
    EXPECT_EQ(pages::count(row, "missing"), "");
}

} // namespace
} // namespace sumberlaras::testing
