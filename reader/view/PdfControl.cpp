/*
 * The page view's behaviour for opening and closing documents, turning pages, laying out and
 * scrolling one page, converting between device and page coordinates, search and spoken-word
 * marks, and painting. Loading, a page change or a property change resets or adjusts state and
 * then calls relayout, which computes the layout, clamps both scroll positions, places the bars
 * and derives the page origin through updateOrigin, which invalidates. A paint either shows
 * liveFrame_ as it is or composes a fresh frame through PagePainter, the caret and the OnPaint
 * hook. The canvas draws through drawOnCanvas into the frame being composed or into liveFrame_,
 * and every invalidation drops liveFrame_. Page changes, paints and renders ahead hold
 * pdfium::mutex.
 */
#include "reader/view/PdfControl.h"

#include "reader/engine/RectMerge.h"
#include "reader/view/PageViewAccessible.h"

#include <QFile>
#include <QIODevice>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace sumberlaras {

// overlay_ converts page rectangles through PageToDevice, so its marks follow the current layout,
// scroll and rotation; canvas_ draws through this view as its private TPdfCanvasTarget.
TPdfControl::TPdfControl(QWidget* Owner)
    : QWidget(Owner), document_(std::make_unique<TPdfDocument>()),
      overlay_([this](const TPdfRect& r) { return PageToDevice(r); }), canvas_(*this) {
    // Before a screen reader asks for this view: its page is text to it.
    PageViewAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background before paintEvent; each paint draws its frame over the
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events arrive even with no button held.
    setMouseTracking(true);
    horzBar_ = new QScrollBar(Qt::Horizontal, this);
    vertBar_ = new QScrollBar(Qt::Vertical, this);
    // Each bar stays hidden until placeScrollBars finds the layout needs it; NoFocus keeps key
    // presses on the view.
    for (QScrollBar* bar : {horzBar_, vertBar_}) {
        bar->setSingleStep(ScrollStepPixels);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        // Arrow and page clicks on a bar come through onBarAction, so a vertical step follows the
        // view's own scrolling rule.
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar](int action) { onBarAction(bar->orientation(), action); });
    }
    // syncingBars_ is set while the view sets bar values itself; without it those changes would
    // call setScrollPositions again.
    connect(vertBar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncingBars_ && v != vertPos_)
            setScrollPositions(horzPos_, v);
    });
    connect(horzBar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncingBars_ && v != horzPos_)
            setScrollPositions(v, vertPos_);
    });
    // With no document yet, this gives an empty layout the size of the widget.
    relayout();
}

TPdfControl::~TPdfControl() = default;

// ---- document ----

void TPdfControl::LoadFromStream(QIODevice& Stream, const QString& Password) {
    // Closing first means an empty stream, or a load that throws, leaves no document shown rather
    // than the old one.
    Close();
    // A random-access device is read from its start whatever its current position; a sequential
    // one is read from where it stands.
    if (!Stream.isSequential())
        Stream.seek(0);
    const QByteArray content = Stream.readAll();
    if (content.isEmpty())
        return;
    // The bytes are copied into a vector for the document; if loading throws, documentLoaded is
    // skipped and the view stays closed.
    document_->LoadFromMemory(std::vector<uint8_t>(content.begin(), content.end()),
                              Password.toStdString());
    documentLoaded();
}

void TPdfControl::LoadFromMemory(std::shared_ptr<const std::string> Bytes,
                                 const QString& Password) {
    Close();
    // A null or empty buffer leaves the view closed and raises no OnPageChange.
    if (!Bytes || Bytes->empty())
        return;
    document_->LoadFromMemory(std::move(Bytes), Password.toStdString());
    documentLoaded();
}

// Page and scroll are reset before relayout so the layout is of the first page; highlightText_
// survives Close, so a search is marked again in the new document.
void TPdfControl::documentLoaded() {
    pageIndex_ = 0;
    horzPos_ = vertPos_ = 0;
    relayout();
    recomputeMarks();
    pageTextChanged();
    if (OnPageChange)
        OnPageChange(this);
}

void TPdfControl::LoadFromFile(const QString& Path, const QString& Password) {
    QFile file(Path);
    // The old document is closed before the throw, so a failed open never leaves it on screen.
    if (!file.open(QIODevice::ReadOnly)) {
        Close();
        throw EPdfError::fromCode(static_cast<unsigned long>(TPdfErrorCode::File));
    }
    LoadFromStream(file, Password);
}

void TPdfControl::Close() {
    dropSelection();
    bitmaps_.clear();
    document_->Close();
    // The next document's pages may be made where this one's were.
    readingTextOf_ = nullptr;
    caretOn_ = nullptr;
    pageIndex_ = 0;
    horzPos_ = vertPos_ = 0;
    // Marks are emptied but the search text is kept for the next load.
    overlay_.setMarks({});
    overlay_.setSpoken({});
    relayout();
}

int TPdfControl::PageCount() const {
    return document_->PageCount();
}

TPdfPage* TPdfControl::CurrentPage() const {
    return document_->Pages(pageIndex_);
}

void TPdfControl::setPageIndex(int Index) {
    changePage(Index, ShowFrom::Top);
}

// The index is clamped: with 5 pages, 7 becomes 4 and -2 becomes 0; the page already shown returns
// without a repaint or OnPageChange.
void TPdfControl::changePage(int index, ShowFrom from) {
    // One wait for PDFium, not one per call, while a search worker reads pages.
    pdfium::Lock lock(pdfium::mutex());
    const int count = PageCount();
    if (count == 0)
        return;
    index = std::clamp(index, 0, count - 1);
    if (index == pageIndex_)
        return;
    dropSelection();
    const int old = pageIndex_;
    pageIndex_ = index;
    // After the frame, while the user reads: pages next to the shown one stay open, as
    // reading goes back and forth between them.
    QMetaObject::invokeMethod(
        this,
        [this, old] {
            // The queued call reads pageIndex_ when it runs. From page 3 to 4 it checks 2, 3 and 4
            // and releases only 2; a jump from 3 to 9 releases 2, 3 and 4. A null page, as at
            // index -1, is skipped.
            for (int near = old - 1; near <= old + 1; ++near)
                if (std::abs(near - pageIndex_) > 1)
                    if (TPdfPage* page = document_->Pages(near))
                        page->ReleaseResources();
        },
        Qt::QueuedConnection);
    // Scroll resets before relayout, which clamps it to the new page's range.
    horzPos_ = vertPos_ = 0;
    overlay_.setSpoken({}); // it was a word of the last page
    relayout();
    // Bottom needs the new layout first, since vertMax comes from the new page's size.
    if (from == ShowFrom::Bottom)
        setScrollPositions(0, layout_.vertMax());
    recomputeMarks();
    invalidate();
    pageTextChanged();
    if (OnPageChange)
        OnPageChange(this);
}

// ---- properties ----

void TPdfControl::setScaleMode(TPdfControlScaleMode Mode) {
    if (Mode == scaleMode_)
        return;
    scaleMode_ = Mode;
    relayout();
}

void TPdfControl::setZoomPercentage(int Percentage) {
    // Out-of-range values are clamped; a value equal to the current one causes no relayout.
    Percentage = std::clamp(Percentage, MinZoomPercentage, MaxZoomPercentage);
    if (Percentage == zoomPercentage_)
        return;
    zoomPercentage_ = Percentage;
    relayout();
}

void TPdfControl::setPageColor(const QColor& Color) {
    pageColor_ = Color;
    invalidate();
}

void TPdfControl::setTheme(PageTheme Theme) {
    if (Theme == theme_)
        return;
    theme_ = Theme;
    // No bitmap of the last theme is kept, and the page ahead is rendered again.
    bitmaps_.clear();
    invalidate();
}

void TPdfControl::setRotation(TPdfRotation Rotation) {
    if (Rotation == rotation_)
        return;
    rotation_ = Rotation;
    relayout();
}

void TPdfControl::setDrawOptions(int Flags) {
    drawOptions_ = Flags;
    invalidate();
}

void TPdfControl::setBufferedPageDraw(bool On) {
    bufferedPageDraw_ = On;
    // Turning buffering on keeps nothing; bitmaps fill again from the next paint.
    if (!On)
        bitmaps_.clear();
    invalidate();
}

// ---- layout and scrolling ----

PageLayoutInput TPdfControl::layoutInput(const TPdfPage* page) const {
    // Without a page only the client size and bar extents are filled; page fields keep their
    // defaults.
    PageLayoutInput in;
    in.clientWidth = width();
    in.clientHeight = height();
    in.horzBarHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horzBar_);
    in.vertBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vertBar_);
    if (page) {
        in.pageWidth = page->Width();
        in.pageHeight = page->Height();
        in.rotation = rotation_;
        in.mode = scaleMode_;
        in.zoomPercentage = zoomPercentage_;
        in.dpiX = logicalDpiX();
        in.dpiY = logicalDpiY();
    }
    return in;
}

// Order matters: the layout gives the scroll ranges, the clamped positions set the bars, and only
// then is the origin derived. Zooming out until vertMax is 0 brings vertPos_ back to 0.
void TPdfControl::relayout() {
    const TPdfPage* page = CurrentPage();
    const PageLayoutInput in = layoutInput(page);
    if (page) {
        layout_ = computePageLayout(in);
    } else {
        layout_ = PageLayout{};
        layout_.viewWidth = in.clientWidth;
        layout_.viewHeight = in.clientHeight;
    }
    horzPos_ = std::clamp(horzPos_, 0, layout_.horzMax());
    vertPos_ = std::clamp(vertPos_, 0, layout_.vertMax());
    placeScrollBars();
    updateOrigin();
}

void TPdfControl::placeScrollBars() {
    // setRange and setValue may emit valueChanged; the guard keeps those from calling
    // setScrollPositions.
    syncingBars_ = true;
    const int hh = horzBar_->sizeHint().height();
    const int vw = vertBar_->sizeHint().width();
    if (layout_.horzBar) {
        horzBar_->setGeometry(0, height() - hh, layout_.viewWidth, hh);
        horzBar_->setRange(0, layout_.horzMax());
        // A page step of at least 1 keeps a zero-width view from giving the bar a zero step.
        horzBar_->setPageStep(std::max(1, layout_.viewWidth));
        horzBar_->setValue(horzPos_);
        horzBar_->show();
    } else {
        horzBar_->hide();
    }
    if (layout_.vertBar) {
        vertBar_->setGeometry(width() - vw, 0, vw, layout_.viewHeight);
        vertBar_->setRange(0, layout_.vertMax());
        vertBar_->setPageStep(std::max(1, layout_.viewHeight));
        vertBar_->setValue(vertPos_);
        vertBar_->show();
    } else {
        vertBar_->hide();
    }
    syncingBars_ = false;
}

void TPdfControl::updateOrigin() {
    // The origin comes from view size, page size and scroll position; the overlay is told so its
    // device rectangles follow.
    drawX_ = pageOrigin(layout_.viewWidth, layout_.width, horzPos_);
    drawY_ = pageOrigin(layout_.viewHeight, layout_.height, vertPos_);
    overlay_.moved();
    invalidate();
}

void TPdfControl::setScrollPositions(int horz, int vert) {
    // Both positions are clamped to the layout's ranges, and an unchanged pair returns without
    // touching the bars or repainting.
    horz = std::clamp(horz, 0, layout_.horzMax());
    vert = std::clamp(vert, 0, layout_.vertMax());
    if (horz == horzPos_ && vert == vertPos_)
        return;
    horzPos_ = horz;
    vertPos_ = vert;
    syncingBars_ = true;
    horzBar_->setValue(horzPos_);
    vertBar_->setValue(vertPos_);
    syncingBars_ = false;
    updateOrigin();
}

void TPdfControl::scrollVerticallyBy(int offset, bool mayTurnPage) {
    // scrollVertically chooses between a new position and a page turn; turning is allowed only
    // with AutoPageChange on and mayTurnPage set. changePage clamps pageIndex_ plus the turn, so
    // the first and last pages stay in range.
    const ScrollStep step = scrollVertically(vertPos_, layout_.vertMax(), layout_.vertBar, offset,
                                             autoPageChange_ && mayTurnPage);
    if (step.turn != 0)
        changePage(pageIndex_ + step.turn, ShowFrom::Top);
    else
        setScrollPositions(horzPos_, step.position);
}

void TPdfControl::scrollHorizontallyBy(int offset) {
    // Without a horizontal bar the page does not move sideways.
    if (layout_.horzBar)
        setScrollPositions(horzPos_ + offset, vertPos_);
}

void TPdfControl::onBarAction(Qt::Orientation orientation, int action) {
    const bool vertical = orientation == Qt::Vertical;
    // A page step is one view extent: with a 600-pixel-high view it moves 600 pixels.
    const int page = vertical ? layout_.viewHeight : layout_.viewWidth;
    int offset = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        offset = ScrollStepPixels;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        offset = -ScrollStepPixels;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        offset = page;
        break;
    case QAbstractSlider::SliderPageStepSub:
        offset = -page;
        break;
    default:
        return; // thumb drags and jumps arrive through valueChanged
    }
    // Our rule, not the bar's own step: a vertical step may turn the page.
    if (vertical) {
        scrollVerticallyBy(offset);
        // actionTriggered comes before the bar applies its own step; setting the slider position
        // here replaces that step with the view's result.
        vertBar_->setSliderPosition(vertPos_);
    } else {
        scrollHorizontallyBy(offset);
        horzBar_->setSliderPosition(horzPos_);
    }
}

// ---- coordinates ----

TPdfDeviceArea TPdfControl::deviceArea() const {
    // Origin, drawn size and rotation, as the page's conversions take them.
    return {drawX_, drawY_, layout_.width, layout_.height, rotation_};
}

TRect TPdfControl::GetPageRect() const {
    return {drawX_, drawY_, drawX_ + layout_.width, drawY_ + layout_.height};
}

TPdfPoint TPdfControl::DeviceToPage(int X, int Y) const {
    TPdfPage* page = CurrentPage();
    // With no page or a zero-sized layout there is nothing to convert, and a default point is
    // returned.
    if (!page || layout_.width <= 0 || layout_.height <= 0)
        return {};
    return page->DeviceToPage(deviceArea(), X, Y);
}

TPdfRect TPdfControl::DeviceToPage(const TRect& R) const {
    if (!CurrentPage() || layout_.width <= 0 || layout_.height <= 0)
        return {};
    // Each corner is converted on its own, top-left and bottom-right.
    const TPdfPoint a = DeviceToPage(R.Left, R.Top);
    const TPdfPoint b = DeviceToPage(R.Right, R.Bottom);
    return {a.X, a.Y, b.X, b.Y};
}

TPoint TPdfControl::PageToDevice(double PageX, double PageY) const {
    TPdfPage* page = CurrentPage();
    if (!page || layout_.width <= 0 || layout_.height <= 0)
        return {};
    TPoint p;
    page->PageToDevice(deviceArea(), PageX, PageY, p.X, p.Y);
    return p;
}

TRect TPdfControl::PageToDevice(const TPdfRect& R) const {
    // One look-up of the page for both corners: overlays convert many.
    TPdfPage* page = CurrentPage();
    if (!page || layout_.width <= 0 || layout_.height <= 0)
        return {};
    const TPdfDeviceArea area = deviceArea();
    TRect d;
    page->PageToDevice(area, R.Left, R.Top, d.Left, d.Top);
    page->PageToDevice(area, R.Right, R.Bottom, d.Right, d.Bottom);
    return d;
}

QString TPdfControl::GetTextInRect(const TRect& R) const {
    TPdfPage* page = CurrentPage();
    if (!page || layout_.width <= 0 || layout_.height <= 0)
        return {};
    // The device rectangle is converted to page space and the page's text there is returned as
    // UTF-16.
    const std::u16string text = page->GetTextAt(DeviceToPage(R));
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// ---- search marks ----

void TPdfControl::HightlightText(const QString& SearchText, bool MatchCase, bool MatchWholeWord) {
    // Kept so recomputeMarks can search again after each page change.
    highlightText_ = SearchText.toStdU16String();
    highlightMatchCase_ = MatchCase;
    highlightWholeWord_ = MatchWholeWord;
    // Device rectangles before and after are compared, so only the region that changed is
    // repainted.
    const std::vector<TRect> before = overlay_.marksDevice();
    recomputeMarks();
    invalidateChanged(before, overlay_.marksDevice());
}

void TPdfControl::ClearHighlightText() {
    highlightText_.clear();
    const std::vector<TRect> before = overlay_.marksDevice();
    overlay_.setMarks({});
    invalidateChanged(before, overlay_.marksDevice());
}

void TPdfControl::setSpokenWord(std::vector<TPdfRect> Rects) {
    // A word a second or more: two rectangles to repaint, not a region to
    // work out between the two words.
    const auto bounds = [](const std::vector<TRect>& rects) {
        // The union of the rectangles, grown by one pixel each side; with no rectangles the box
        // stays null.
        QRect box;
        for (const TRect& r : rects)
            box |= toQRect(r);
        return box.isNull() ? box : box.adjusted(-1, -1, 1, 1);
    };
    const QRect before = bounds(overlay_.spokenDevice());
    overlay_.setSpoken(std::move(Rects));
    const QRect after = bounds(overlay_.spokenDevice());
    // The same bounds, as when one word is set twice, need no repaint.
    if (before == after)
        return;
    // A live frame would still show the old word, so it is dropped.
    liveFrame_.reset();
    update(before);
    update(after);
}

void TPdfControl::recomputeMarks() {
    std::vector<TPdfRect> marks;
    TPdfPage* page = CurrentPage();
    // Each match's rectangles go through joinMatchRects before becoming marks; an empty search
    // text or no page leaves none.
    if (page && !highlightText_.empty())
        for (const TPdfMatch& match :
             page->FindAll(highlightText_, highlightMatchCase_, highlightWholeWord_))
            for (const TPdfRect& r : joinMatchRects(match.Rects))
                marks.push_back(r);
    overlay_.setMarks(std::move(marks));
}

// ---- painting ----

void TPdfControl::invalidate() {
    // Dropping liveFrame_ makes the next paint compose afresh, so anything drawn on the canvas
    // since the last paint disappears.
    liveFrame_.reset();
    update();
}

void TPdfControl::invalidateChanged(const std::vector<TRect>& before,
                                    const std::vector<TRect>& after) {
    const QRegion changed = PageOverlay::changed(before, after);
    if (changed.isEmpty())
        return;
    liveFrame_.reset();
    update(changed);
}

PageKey TPdfControl::keyFor(int index, const QSize& size) const {
    // Page colour is made opaque by setting the alpha byte, so two colours that differ only in
    // alpha share a bitmap.
    return PageKey{index,     size,         devicePixelRatioF(),
                   rotation_, drawOptions_, pageColor_.rgba() | 0xFF000000u,
                   theme_};
}

void TPdfControl::scheduleNextPage(const PageKey& shown) {
    // Nothing is scheduled past the last page or when claimAhead refuses.
    if (!document_->Pages(pageIndex_ + 1) || !bitmaps_.claimAhead(shown))
        return;
    // A zero timer runs after the current paint returns.
    QTimer::singleShot(0, this, &TPdfControl::prerenderNextPage);
}

void TPdfControl::prerenderNextPage() {
    TPdfPage* next = document_->Pages(pageIndex_ + 1);
    // A hidden view renders nothing ahead; the claim is given up.
    if (!isVisible()) {
        bitmaps_.forgetAhead(); // again once it is shown
        return;
    }
    if (!next)
        return;
    // Done even without buffering, so the next page is at least open.
    next->Prepare(); // opened, at least, so that turning to it only renders
    if (!bufferedPageDraw_)
        return;
    // The next page is laid out at the current widget size.
    const PageLayout layout = computePageLayout(layoutInput(next));
    bitmaps_.renderAhead(*next, keyFor(pageIndex_ + 1, QSize(layout.width, layout.height)),
                         keyFor(pageIndex_, QSize(layout_.width, layout_.height)),
                         QSize(layout.viewWidth, layout.viewHeight));
}

void TPdfControl::PrepareFirstFrame() {
    // The lock is held as for a page change, while the page is rendered.
    pdfium::Lock lock(pdfium::mutex());
    TPdfPage* page = CurrentPage();
    if (!page || !bufferedPageDraw_)
        return;
    // As a page rendered ahead: kept unless drawn straight from PDFium at this size.
    bitmaps_.renderAhead(*page, keyFor(pageIndex_, QSize(layout_.width, layout_.height)), PageKey{},
                         QSize(layout_.viewWidth, layout_.viewHeight));
}

void TPdfControl::Repaint() {
    liveFrame_.reset();
    // Unlike Invalidate, this paints at once.
    repaint();
}

void TPdfControl::paintEvent(QPaintEvent*) {
    pdfium::Lock lock(pdfium::mutex()); // as for a page change
    QPainter p(this);
    // A live frame is shown as it is, so canvas drawings since the last paint stay on screen.
    if (liveFrame_) {
        p.drawImage(QPoint(0, 0), *liveFrame_);
        return;
    }
    compose(p);
    p.end();
    // Told after the frame, so that whoever listens may open a window.
    if (bitmaps_.takeThemeFallback() && OnThemeFallback)
        OnThemeFallback(this);
}

void TPdfControl::compose(QPainter& p) {
    PagePainter::Frame frame;
    frame.view = QRect(0, 0, layout_.viewWidth, layout_.viewHeight);
    // The bottom-right corner lies outside both bars only when both are shown.
    if (layout_.horzBar && layout_.vertBar)
        frame.corner = QRect(layout_.viewWidth, layout_.viewHeight, width() - layout_.viewWidth,
                             height() - layout_.viewHeight);
    frame.cornerBrush = palette().window();
    const PageThemeColours& colours = pageThemeColours(theme_);
    // The Normal theme uses background_; others use the theme's surround.
    frame.background = theme_ == PageTheme::Normal ? background_ : QColor(colours.surround);
    frame.selectionColor = colours.selection;
    frame.highlightColor = colours.highlight;
    frame.spokenColor = colours.spoken;
    frame.page = CurrentPage();
    frame.pageRect = QRect(drawX_, drawY_, layout_.width, layout_.height);
    frame.key = keyFor(pageIndex_, frame.pageRect.size());
    frame.buffered = bufferedPageDraw_;
    frame.overlay = &overlay_;
    // Once this frame is on screen, the next page is rendered so that turning to it
    // only shows it.
    if (const std::optional<PageKey> shown = pagePainter_.paint(p, frame))
        scheduleNextPage(*shown);
    if (caretBrowsing_) {
        const QRect caret = caretRect();
        // In a theme the caret takes the ink, or it would vanish on dark paper.
        if (!caret.isEmpty())
            p.fillRect(caret, theme_ == PageTheme::Normal ? palette().text()
                                                          : QBrush(QColor(colours.ink)));
    }
    if (OnPaint) {
        // While OnPaint runs, canvas drawing goes straight into this frame; the pointer is reset
        // even if the hook throws, so later canvas calls never use a dead painter.
        hookPainter_ = &p;
        try {
            OnPaint(this);
        } catch (...) {
            hookPainter_ = nullptr;
            throw;
        }
        hookPainter_ = nullptr;
    }
}

void TPdfControl::drawOnCanvas(const QRect& dirty, const std::function<void(QPainter&)>& draw) {
    // Inside OnPaint the canvas draws straight into the frame being composed, and nothing is
    // scheduled.
    if (hookPainter_) {
        draw(*hookPainter_);
        return;
    }
    // Between paints the canvas draws into the frame on screen, kept until the next repaint.
    if (!liveFrame_) {
        // The frame is sized in device pixels: an 800 by 600 view at ratio 1.5 gives a 1200 by 900
        // image.
        const qreal ratio = devicePixelRatioF();
        QImage frame(QSize(std::lround(width() * ratio), std::lround(height() * ratio)),
                     QImage::Format_RGB32); // opaque, so inverting stays reversible
        frame.setDevicePixelRatio(ratio);
        QPainter fp(&frame);
        compose(fp);
        fp.end();
        liveFrame_ = std::move(frame);
    }
    {
        QPainter fp(&*liveFrame_);
        draw(fp);
    }
    // Schedules a paint that shows liveFrame_ with the new drawing.
    update(dirty);
}

} // namespace sumberlaras
