/*
 * Builds the icon font at a given pixel size, registering the font file beside the executable on
 * the first call and reusing its family name afterwards.
 */
#include "base/qt/GlyphFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace sumberlaras {

QFont glyphFont(int pixelSize) {
    static const QString family = [] {
        const QString file =
            QDir(QCoreApplication::applicationDirPath()).filePath("fa-solid-900.ttf");
        const int id = QFontDatabase::addApplicationFont(file);
        const QStringList families =
            id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList{};
        // When the file cannot be registered, the fixed family name is used instead.
        return families.isEmpty() ? QStringLiteral("Font Awesome 5 Free") : families.front();
    }();
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Black); // the Solid face is weight 900
    // No merging, so a missing glyph is not drawn from some other font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace sumberlaras
