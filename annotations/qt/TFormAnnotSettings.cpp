/*
 * A frameless window for picking the colours of three annotation tools: highlighter, rectangle and
 * pen ink. The constructor builds a black title bar, then a grid with one row per tool: a label, a
 * swatch frame and a "..." button wired to btnColorClick with that row. A picked colour goes into
 * swatches_ and is repainted by paintSwatch. Rectangle and ink colours are also written into the
 * shared ToolColours at once. "Simpan" copies all three swatches into ToolColours and closes.
 */
#include "annotations/qt/TFormAnnotSettings.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "base/qt/ColorRef.h"
#include "base/qt/WindowParts.h"

namespace sumberlaras {

namespace {

// Row values index these arrays, shapes_, buttons_ and swatches_ alike, so the entries must stay
// in the order of Row.
const char* const kLabels[3] = {"Highlighter", "Rectangle", "Pen Ink"};
const char* const kShapeNames[3] = {"shapeHighlighter", "shapeRectangle", "shapeInk"};
const char* const kButtonNames[3] = {"btnColorHighlighter", "btnColorRectangle", "btnColorPen"};

} // namespace

TFormAnnotSettings::TFormAnnotSettings(annotations::ToolColours& colours, Dialogs& dialogs,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), colours_(colours), dialogs_(dialogs) {
    setObjectName(QStringLiteral("FormAnnotSettings"));
    setWindowTitle(QStringLiteral("Pilihan Warna"));
    setAccessibleName(QStringLiteral("Pilihan Warna"));
    setFixedSize(235, 202);
    QFont segoe(QStringLiteral("Segoe UI"));
    segoe.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
    segoe.setPixelSize(12);
    setFont(segoe);

    const TitleBar top =
        blackTitleBar(this, QStringLiteral("Pilihan Warna"), {"Panel1", 27, 25, 14});
    closeOnEscape(this);
    QWidget* panel = top.bar;
    btnClose = top.close;
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 10, 10, 6);
    grid->setVerticalSpacing(6);
    for (int row = 0; row < 3; ++row) {
        // The lambda below captures r by value, so each button reports its own row rather than the
        // loop's last.
        const Row r = static_cast<Row>(row);
        auto* label = new QLabel(QString::fromLatin1(kLabels[row]), this);
        auto* shape = new QFrame(this);
        shape->setObjectName(QString::fromLatin1(kShapeNames[row]));
        shape->setFixedSize(32, 32);
        shape->setFrameShape(QFrame::Box);
        shape->setAutoFillBackground(true);
        auto* button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(QString::fromLatin1(kButtonNames[row]));
        button->setFixedWidth(32);
        button->setAccessibleName(QStringLiteral("Pilih Warna ") +
                                  QString::fromLatin1(kLabels[row]));
        button->setToolTip(button->accessibleName());
        connect(button, &QPushButton::clicked, this, [this, r] { btnColorClick(r); });
        grid->addWidget(label, row, 0);
        grid->addWidget(shape, row, 1);
        grid->addWidget(button, row, 2);
        // shapes_[row] must be stored before paintSwatch runs, since paintSwatch paints through
        // it.
        shapes_[row] = shape;
        buttons_[row] = button;
        paintSwatch(r);
    }
    // Only the label column stretches, so spare width goes to the labels while swatches and
    // buttons keep their fixed 32-pixel widths.
    grid->setColumnStretch(0, 1);

    btnSimpan = new QPushButton(QStringLiteral("Simpan"), this);
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    btnSimpan->setFixedWidth(215);
    connect(btnSimpan, &QPushButton::clicked, this, [this] { btnSimpanClick(); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    column->addWidget(panel);
    column->addLayout(grid);
    column->addWidget(btnSimpan, 0, Qt::AlignHCenter);
}

void TFormAnnotSettings::showCentred() {
    if (!isVisible() && screen())
        move(screen()->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TFormAnnotSettings::btnColorClick(Row row) {
    try {
        // The chooser starts from the colour held in colours_, not from the swatch, so an unsaved
        // highlighter pick is not its starting point next time.
        const uint32_t current = row == Highlighter ? colours_.clHighlighter
                                 : row == Rectangle ? colours_.clRectangle
                                                    : colours_.clPen;
        // A cancelled chooser returns nothing and leaves swatch and colours unchanged.
        const std::optional<uint32_t> chosen = dialogs_.chooseColor(current);
        if (!chosen)
            return;
        // The top byte is masked off so colorOfRef never reads the pick as a system colour
        // reference; 0xFF0000FF becomes 0x000000FF, pure red.
        swatches_[row] = *chosen & 0x00FFFFFFu;
        paintSwatch(row);
        // The highlighter waits for "Simpan".
        if (row == Rectangle)
            colours_.clRectangle = swatches_[row];
        else if (row == Ink)
            colours_.clPen = swatches_[row];
    } catch (const std::exception& e) {
        // Any std::exception from the chooser or the repaint is reported, and the window stays
        // open.
        dialogs_.error(std::string("Error Picking Color : ") + e.what());
    }
}

// All three swatches overwrite colours_, including rectangle and ink, which already hold the same
// values after a pick.
void TFormAnnotSettings::btnSimpanClick() {
    colours_.clHighlighter = swatches_[Highlighter];
    colours_.clRectangle = swatches_[Rectangle];
    colours_.clPen = swatches_[Ink];
    close();
}

void TFormAnnotSettings::paintSwatch(Row row) {
    // After the mask in btnColorClick the top byte is zero, so the cast never yields a negative
    // system reference.
    const QColor c = colorOfRef(static_cast<int32_t>(swatches_[row]));
    QPalette p = shapes_[row]->palette();
    p.setColor(QPalette::Window, c);
    shapes_[row]->setPalette(p);
    // The swatch's spoken name carries its colour, for example "Highlighter: #ffff00".
    shapes_[row]->setAccessibleName(QString::fromLatin1(kLabels[row]) + QStringLiteral(": ") +
                                    c.name());
}

} // namespace sumberlaras
