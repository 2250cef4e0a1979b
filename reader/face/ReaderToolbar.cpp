// The toolbar of the reader face: its controls, glyphs, hints and group labels.
#include "reader/face/ReaderToolbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/qt/GlyphFont.h"
#include "reader/session/ReaderSettings.h"

namespace sumberlaras {

// The steps run in this order because each needs the one before: layOut places the widgets
// buildControls made, and installKeys appends key names to tooltips buildControls set.
ReaderToolbar::ReaderToolbar(QWidget* parent, QWidget* keyScope, ToolbarActions actions)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("PanelToolbar"));
    buildControls();
    layOut();
    connectControls();
    installKeys(keyScope);
}

// Makes a square button showing one character of the glyph font, parented to the toolbar until
// group() moves it.
QToolButton* ReaderToolbar::glyphButton(const char* name, char32_t code, const char* hint,
                                        bool checkable) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph(code));
    b->setFont(glyphFont(16));
    b->setFixedSize(30, 30);
    b->setAutoRaise(true);
    b->setToolTip(QString::fromUtf8(hint));
    // A screen reader speaks the hint, never the glyph.
    b->setAccessibleName(QString::fromUtf8(hint));
    b->setCheckable(checkable);
    // Tab reaches the button, but a click does not move the focus to it, so the focus stays where
    // the reader had it.
    b->setFocusPolicy(Qt::TabFocus);
    setModeButton(b, false);
    return b;
}

// Only checkable buttons get their checked state, so for a plain button this only recolours it;
// the call from glyphButton leaves every new button black and unchecked.
void ReaderToolbar::setModeButton(QToolButton* b, bool on) {
    b->setStyleSheet(on ? QStringLiteral("QToolButton { color: rgb(211, 208, 6); }")
                        : QStringLiteral("QToolButton { color: black; }"));
    if (b->isCheckable())
        b->setChecked(on);
}

// Only shows state: setChecked does not emit clicked, so no action from connectControls runs.
void ReaderToolbar::showToolStates(const reader::TReaderSettings& s) {
    setModeButton(btnTextSelect, s.CurrentTextSelectState);
    setModeButton(btnAnnotHighlight, s.CurrentHighlightAnnotState);
    setModeButton(btnAnnotRect, s.CurrentRectAnnotState);
    setModeButton(btnAnnotPen, s.CurrentPenAnnotState);
    setModeButton(btnAnnotText, s.CurrentTextAnnotState);
    setModeButton(btnAnnotDelete, s.CurrentAnnotDeleteState);
}

// Builds a captioned box: the controls are reparented into it and sit in one row, with the caption
// centred below in 11-pixel type. Afterwards each control's parentWidget() is this box, which
// layOut and addGroup rely on.
QWidget* ReaderToolbar::group(const char* label, std::initializer_list<QWidget*> controls) {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(6, 2, 6, 2);
    column->setSpacing(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (QWidget* c : controls) {
        c->setParent(box);
        row->addWidget(c);
    }
    column->addLayout(row);
    auto* caption = new QLabel(QString::fromUtf8(label), box);
    caption->setAlignment(Qt::AlignHCenter);
    QFont small = caption->font();
    small.setPixelSize(11);
    caption->setFont(small);
    column->addWidget(caption);
    return box;
}

void ReaderToolbar::buildControls() {
    btnPrevious = glyphButton("btnPrevious", 0xF060, "Ke Halaman Sebelumnya", false);
    edPage = new QLineEdit(this);
    edPage->setObjectName(QStringLiteral("edPage"));
    edPage->setAlignment(Qt::AlignCenter);
    edPage->setReadOnly(true); // a display: typing changes nothing
    edPage->setFixedWidth(80);
    edPage->setAccessibleName(QStringLiteral("Navigasi Halaman"));
    btnNext = glyphButton("btnNext", 0xF061, "Ke Halaman Selanjutnya", false);

    cmbZoom = new QComboBox(this);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->addItems({QStringLiteral("Default"), QStringLiteral("Fith Width"),
                       QStringLiteral("100%"), QStringLiteral("200%")});
    // zoomChosen receives the row, not the text, so its handler depends on this order of the four
    // items, 0 to 3.
    cmbZoom->setCurrentIndex(0);
    cmbZoom->setToolTip(QStringLiteral("Ubah Perbesaran Halaman"));
    cmbZoom->setAccessibleName(QStringLiteral("Ubah Perbesaran Halaman"));

    cmbTheme = new QComboBox(this);
    cmbTheme->setObjectName(QStringLiteral("cmbTheme"));
    // themeChosen receives the row number, so reordering these items changes which theme each row
    // picks.
    cmbTheme->addItems(
        {QStringLiteral("Normal"), QStringLiteral("Sepia"), QStringLiteral("Malam")});
    cmbTheme->setToolTip(QStringLiteral("Tema Halaman: Normal, Sepia atau Malam"));
    cmbTheme->setAccessibleName(QStringLiteral("Tema Halaman"));

    // A click sends only ToolControl::AutoPage to tool(); no check state goes with it.
    CheckAutoPage = new QCheckBox(QStringLiteral("Otomatis"), this);
    CheckAutoPage->setObjectName(QStringLiteral("CheckAutoPage"));
    CheckAutoPage->setToolTip(QStringLiteral("Scroll Untuk Berpindah Halaman"));
    CheckAutoPage->setAccessibleName(QStringLiteral("Otomatis"));

    btnTextSelect = glyphButton("btnTextSelect", 0xF246, "Aktifkan Pemilihan Teks", true);
    btnOutline = glyphButton("btnOutline", 0xF03A, "Tampilkan Daftar Isi", true);

    btnAnnotHighlight = glyphButton("btnAnnotHighlight", U'H', "Aktifkan Mode Highlight", true);
    // The highlight button shows the letter H rather than a glyph, so its font is replaced after
    // glyphButton has set the glyph font.
    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(18);
    times.setBold(true);
    btnAnnotHighlight->setFont(times);
    btnAnnotRect = glyphButton("btnAnnotRect", 0xF247, "Aktifkan Anotasi Kotak", true);
    btnAnnotPen = glyphButton("btnAnnotPen", 0xF303, "Aktifkan Anotasi Pulpen", true);
    btnAnnotText = glyphButton("btnAnnotText", 0xF27A, "Aktifkan Anotasi Komentar", true);
    btnAnnotDelete =
        glyphButton("btnAnnotDelete", 0xF2ED,
                    "Hapus Anotasi Yang Telah Dibuat ( Dobel Klik Pada Anotasi)", true);
    btnAnnotSettings = glyphButton("btnAnnotSettings", 0xF013, "Setting Warna Anotasi", false);
    AnnotView = new QCheckBox(QStringLiteral("Tampilkan Anotasi"), this);
    AnnotView->setObjectName(QStringLiteral("AnnotView"));
    AnnotView->setToolTip(QStringLiteral("Tampil / Sembunyikan Anotasi"));
    AnnotView->setAccessibleName(QStringLiteral("Tampilkan Anotasi"));

    edSearch = new QLineEdit(this);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->setFixedWidth(160);
    edSearch->setToolTip(QStringLiteral("Lakukan Pencarian Kata"));
    edSearch->setAccessibleName(QStringLiteral("Lakukan Pencarian Kata"));
    btnSearchPrevious = glyphButton("btnSearchPrevious", 0xF104, "Pencarian Sebelumnya", false);
    btnSearchNext = glyphButton("btnSearchNext", 0xF105, "Pencarian Berikutnya", false);

    btnInfo = glyphButton("btnInfo", 0xF129, "Info Buku dan Daftar Pustaka", false);
    btnExportNotes = glyphButton("btnExportNotes", 0xF56E, "Ekspor Catatan Baca", false);
    btnReturn = glyphButton("btnReturn", 0xF00C, "Tutup Buku Dan Kembalikan Ke Rak", false);

    // Returns not yet through, and a return the service refused.
    lblPending = new QLabel(this);
    lblPending->setObjectName(QStringLiteral("lblPending"));
    lblPending->hide();
    // Both labels start hidden and are filled and shown by ReturnDesk; the width cap with word
    // wrap keeps a long notice from stretching the toolbar row.
    lblNotice = new QLabel(this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setTextFormat(Qt::PlainText); // the service's message
    lblNotice->setWordWrap(true);
    lblNotice->setMaximumWidth(320);
    lblNotice->hide();
}

// One row on the toolbar itself; the trailing stretch takes the spare width so the groups stay
// packed at the left, with the two status labels after the last group.
void ReaderToolbar::layOut() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    row->addWidget(group("Daftar Isi", {btnOutline}));
    row->addWidget(group("Navigasi Halaman", {btnPrevious, edPage, btnNext}));
    row->addWidget(group("Zoom", {cmbZoom}));
    // On Linux a screen reader names a combo box by the label it is the buddy
    // of (its own name is the item shown); this label is only for that.
    auto* zoomName = new QLabel(QStringLiteral("Ubah Perbesaran Halaman"), cmbZoom->parentWidget());
    zoomName->setBuddy(cmbZoom);
    zoomName->hide();
    row->addWidget(group("Tema", {cmbTheme}));
    auto* themeName = new QLabel(QStringLiteral("Tema Halaman"), cmbTheme->parentWidget());
    themeName->setBuddy(cmbTheme);
    themeName->hide();
    row->addWidget(group("Scroll Mode", {CheckAutoPage}));
    row->addWidget(group("Pilih Teks", {btnTextSelect}));
    row->addWidget(group("Anotasi", {btnAnnotHighlight, btnAnnotRect, btnAnnotPen, btnAnnotText,
                                     btnAnnotDelete, btnAnnotSettings, AnnotView}));
    row->addWidget(group("Pencarian", {edSearch, btnSearchPrevious, btnSearchNext}));
    row->addWidget(group("Info Buku", {btnInfo, btnExportNotes}));
    row->addWidget(group("Selesai Baca", {btnReturn}));
    row->addWidget(lblPending);
    row->addWidget(lblNotice);
    row->addStretch(1);
}

// Inserts the new group just before the box holding btnReturn, so the return group stays last
// among the groups. Needs layOut to have run: it takes layout() as that QHBoxLayout and
// btnReturn's parent as the return group.
void ReaderToolbar::addGroup(const char* label, QWidget* controls) {
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->insertWidget(row->indexOf(btnReturn->parentWidget()), group(label, {controls}));
}

// Each lambda holds a reference to actions_, which lives as long as the toolbar, and each
// connection has the toolbar as context, so it ends with the toolbar. activated fires only on a
// user's choice, so setting a combo index from code sends nothing.
void ReaderToolbar::connectControls() {
    ToolbarActions& a = actions_;
    connect(btnNext, &QToolButton::clicked, this, [&a] { a.next(); });
    connect(btnPrevious, &QToolButton::clicked, this, [&a] { a.previous(); });
    connect(cmbZoom, &QComboBox::activated, this, [&a](int item) { a.zoomChosen(item); });
    connect(cmbTheme, &QComboBox::activated, this, [&a](int item) { a.themeChosen(item); });
    connect(CheckAutoPage, &QCheckBox::clicked, this, [&a] { a.tool(ToolControl::AutoPage); });
    connect(AnnotView, &QCheckBox::clicked, this, [&a] { a.tool(ToolControl::AnnotView); });
    // A new tool button needs a row here and a ToolControl value.
    const std::pair<QToolButton*, ToolControl> tools[] = {
        {btnTextSelect, ToolControl::TextSelect},
        {btnAnnotHighlight, ToolControl::Highlight},
        {btnAnnotRect, ToolControl::Rect},
        {btnAnnotPen, ToolControl::Pen},
        {btnAnnotText, ToolControl::Text},
        {btnAnnotDelete, ToolControl::Delete},
        {btnInfo, ToolControl::Info},
        {btnAnnotSettings, ToolControl::Settings}};
    for (const auto& [button, control] : tools) {
        // Copied so the lambda captures the value rather than the loop's binding.
        const ToolControl c = control;
        connect(button, &QToolButton::clicked, this, [&a, c] { a.tool(c); });
    }
    connect(edSearch, &QLineEdit::textChanged, this, [&a] { a.searchEdited(); });
    // Enter in a filled box searches on, as the next button does.
    connect(edSearch, &QLineEdit::returnPressed, this, [this] {
        // Enter in an empty box does nothing.
        if (!edSearch->text().isEmpty())
            actions_.searchNext();
    });
    connect(btnSearchNext, &QToolButton::clicked, this, [&a] { a.searchNext(); });
    connect(btnSearchPrevious, &QToolButton::clicked, this, [&a] { a.searchPrevious(); });
    connect(btnExportNotes, &QToolButton::clicked, this, [&a] { a.exportNotes(); });
    connect(btnReturn, &QToolButton::clicked, this, [&a] { a.returnBook(); });
    connect(btnOutline, &QToolButton::clicked, this, [&a] { a.outline(); });
}

} // namespace sumberlaras
