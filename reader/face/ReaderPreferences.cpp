#include "reader/face/ReaderPreferences.h"

#include <QSettings>

#include "base/LogCategories.h"

namespace sumberlaras {

namespace {
const QString kThemeKey = QStringLiteral("halaman/tema");
const QString kOutlineKey = QStringLiteral("tampilan/daftar_isi");
} // namespace

ReaderPreferences::ReaderPreferences(std::string file) : file_(std::move(file)) {
    if (file_.empty())
        return;
    const QSettings settings(QString::fromStdString(file_), QSettings::IniFormat);
    const std::string name = settings.value(kThemeKey).toString().toStdString();
    theme_ = themeNamed(name);
    outlineShown_ = settings.value(kOutlineKey, false).toBool();
    if (!name.empty() && name != themeName(theme_))
        qCWarning(lcReader) << "unknown page theme in the settings, normal used:"
                            << QString::fromStdString(name);
}

void ReaderPreferences::setTheme(PageTheme theme) {
    theme_ = theme;
    if (file_.empty())
        return;
    QSettings settings(QString::fromStdString(file_), QSettings::IniFormat);
    settings.setValue(kThemeKey, QString::fromLatin1(themeName(theme)));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcReader) << "the page theme could not be kept for the next run";
}

void ReaderPreferences::setOutlineShown(bool shown) {
    outlineShown_ = shown;
    if (file_.empty())
        return;
    QSettings settings(QString::fromStdString(file_), QSettings::IniFormat);
    settings.setValue(kOutlineKey, shown);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcReader) << "the outline panel's choice could not be kept for the next run";
}

const char* ReaderPreferences::themeName(PageTheme theme) {
    switch (theme) {
    case PageTheme::Sepia:
        return "sepia";
    case PageTheme::Night:
        return "malam";
    case PageTheme::Normal:
        break;
    }
    return "normal";
}

PageTheme ReaderPreferences::themeNamed(const std::string& name) {
    for (const PageTheme t : {PageTheme::Sepia, PageTheme::Night})
        if (name == themeName(t))
            return t;
    return PageTheme::Normal;
}

} // namespace sumberlaras
