// Annotations in the whole program against the stand-in: every kind of mark
// goes to the service at the return and comes back with the next loan.
#include <QPushButton>
#include <QTextEdit>

#include "annotations/Document.h"
#include "annotations/qt/TFormSticky.h"
#include "tests/shell/ReaderFixture.h"
#include "tests/support/MouseGestures.h"

using namespace sumberlaras;
using namespace sumberlaras::testing;

namespace {

class ReaderAnnotationsRoundTrip : public ReaderFixture {
protected:
    // Maps fractions of the page rectangle to device pixels. For example, fx 0.1 on a page 600
    // wide with Left 20 gives x = 20 + 60 = 80.
    QPoint at(TPdfControl* v, double fx, double fy) {
        const TRect r = v->GetPageRect();
        return {r.Left + static_cast<int>(fx * r.Width()),
                r.Top + static_cast<int>(fy * r.Height())};
    }
    void tool(const char* name) { control<QToolButton>(name)->click(); }
    // The annotation JSON kept in readerState under the name of that tab's sheet.
    Json& document(int tab) {
        return reader().readerState.at(reader().tab(tab).name).AnnotationObject;
    }
    // The blue of a pixel with the overlay shown and hidden.
    std::pair<int, int> blueShownAndHidden(TPdfControl* v, QPoint p) {
        // Makes sure AnnotView is checked and samples the pixel, unchecks it and samples again,
        // then checks it so the overlay is left shown.
        auto* box = control<QCheckBox>("AnnotView");
        if (!box->isChecked())
            box->click();
        const int shown = qBlue(v->grab().toImage().pixel(p));
        box->click();
        const int hidden = qBlue(v->grab().toImage().pixel(p));
        box->click();
        return {shown, hidden};
    }
};

TEST_F(ReaderAnnotationsRoundTrip, EveryMarkIsSentAtTheReturnAndPaintedAgainAtTheNextLoan) {
    signedIn();
    ASSERT_TRUE(openFromDetail(kLongBook));
    TPdfControl* v = view(0);
    // Page 20 at 50% zoom is set again after the next loan, so the same device point covers the
    // same spot of the page.
    v->setPageIndex(20);
    v->setScaleMode(TPdfControlScaleMode::smZoom);
    v->setZoomPercentage(50);
    MouseGestures mouse(v);

    tool("btnAnnotRect");
    mouse.drag(at(v, 0.1, 0.6), at(v, 0.4, 0.8));
    tool("btnAnnotPen");
    mouse.drag(at(v, 0.5, 0.6), at(v, 0.9, 0.9));
    TPdfPage* page = v->CurrentPage();
    // The first text rectangle of the page, in device pixels. The highlight drag below runs along
    // its vertical middle, from 2 px before it to 2 px past it.
    const TRect text = v->PageToDevice(page->TextRects(0, page->GetCharCount()).front());
    const int mid = (text.Top + text.Bottom) / 2;
    tool("btnAnnotHighlight");
    mouse.drag({text.Left - 2, mid}, {text.Right + 2, mid});
    tool("btnAnnotText");
    mouse.click(at(v, 0.8, 0.3));
    reader().annotationTools().FormSticky().RichEdit1->setPlainText(
        QStringLiteral("Catatan: ujian ★ besok"));
    reader().annotationTools().FormSticky().btnSaveNotes->click();

    const Json made = document(0);
    // Four marks in the order they were made: rectangle, pen, highlight, note. Index 2, the
    // highlight, must carry point_data.
    ASSERT_EQ(made["data"].size(), 4u);
    ASSERT_FALSE(made["data"][2]["point_data"].empty());

    standin.clearLog();
    returnActiveBook();
    // The return counts as sent once copyText has been called. saveAnotasi must then have been
    // sent exactly once.
    ASSERT_TRUE(waitForCalls("/api/wl/copyText", 1));
    const std::vector<Json> saved = calls("/api/wl/saveAnotasi");
    ASSERT_EQ(saved.size(), 1u);
    const std::string body = saved[0]["body"].get<std::string>();
    EXPECT_NE(body.find("\n\t\"data\""), std::string::npos) << "tabs and line feeds";
    // The saved body must parse back to exactly the document the tab held before the return.
    EXPECT_EQ(Json::parse(body), made);

    // The next loan offers the copy and paints it where it was.
    standin.clearLog();
    ASSERT_TRUE(openFromDetail(kLongBook));
    EXPECT_EQ(calls("/api/wl/fileAnotasi/" + std::string(kLongBook)).size(), 1u);
    v = view(reader().activeIndex());
    ASSERT_EQ(v->PageIndex(), 20); // resumed where the book was left
    EXPECT_EQ(document(reader().activeIndex()), made);
    v->setScaleMode(TPdfControlScaleMode::smZoom);
    v->setZoomPercentage(50);
    // Sampled just inside the corner of the highlighted text, at the same device point as before
    // the return.
    const auto [shown, hidden] = blueShownAndHidden(v, {text.Left + 1, text.Top + 1});
    // With hidden blue at 255, the shown blue must be 125 ± 1: the page's blue scaled by 125/255
    // under the highlight.
    EXPECT_NEAR(shown, hidden * 125 / 255, 1); // yellow over the page at 130/255
}

} // namespace
