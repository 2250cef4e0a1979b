/*
 * Stores the reader-wide choices in an INI file through QSettings. The constructor reads all four
 * keys once, and each setter changes its value in memory and then writes only its own key through
 * keep(). With an empty file name nothing is read or written, and the defaults in the header hold.
 * Theme names go both ways through themeName and themeNamed, so only "sepia" and "malam" give a
 * theme other than normal.
 */
#include "reader/face/ReaderPreferences.h"

#include <QSettings>

#include "base/LogCategories.h"

namespace sumberlaras {

namespace {
const QString kThemeKey = QStringLiteral("halaman/tema");
const QString kOutlineKey = QStringLiteral("tampilan/daftar_isi");
const QString kSpeedKey = QStringLiteral("bacakan/kecepatan");
const QString kVoiceKey = QStringLiteral("bacakan/suara");

// Each write opens the file afresh and syncs at once, then checks the status. A failed write only
// logs; the value in memory has already changed.
void keep(const std::string& file, const QString& key, const QVariant& value, const char* what) {
    if (file.empty())
        return;
    QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcReader) << what << "could not be kept for the next run";
}
} // namespace

ReaderPreferences::ReaderPreferences(std::string file) : file_(std::move(file)) {
    if (file_.empty())
        return;
    const QSettings settings(QString::fromStdString(file_), QSettings::IniFormat);
    const std::string name = settings.value(kThemeKey).toString().toStdString();
    theme_ = themeNamed(name);
    // A missing key reads as false, so the panel starts hidden.
    outlineShown_ = settings.value(kOutlineKey, false).toBool();
    bool isNumber = false;
    // A missing or non-numeric value leaves isNumber false. For example, 4.0 is a number but out
    // of range, so 1.0 stays too.
    const double speed = settings.value(kSpeedKey).toDouble(&isNumber);
    // Read within the speeds offered; anything else is the normal pace.
    if (isNumber && speed >= 0.5 && speed <= 3.0)
        readAloudSpeed_ = speed;
    // A missing key gives an empty string, which is the default voice.
    readAloudVoice_ = settings.value(kVoiceKey).toString().toStdString();
    // The warning goes out only for a name that was present but did not map back to itself. For
    // example, "blue" becomes Normal, whose name "normal" differs, so it is logged; an absent key
    // stays silent.
    if (!name.empty() && name != themeName(theme_))
        qCWarning(lcReader) << "unknown page theme in the settings, normal used:"
                            << QString::fromStdString(name);
}

void ReaderPreferences::setTheme(PageTheme theme) {
    theme_ = theme;
    keep(file_, kThemeKey, QString::fromLatin1(themeName(theme)), "the page theme");
}

void ReaderPreferences::setOutlineShown(bool shown) {
    outlineShown_ = shown;
    keep(file_, kOutlineKey, shown, "the outline panel's choice");
}

void ReaderPreferences::setReadAloudSpeed(double speed) {
    // No range check here: a speed outside 0.5 to 3.0 is written, but is read back as 1.0 on the
    // next run.
    readAloudSpeed_ = speed;
    keep(file_, kSpeedKey, speed, "the reading speed");
}

void ReaderPreferences::setReadAloudVoice(const std::string& voice) {
    readAloudVoice_ = voice;
    keep(file_, kVoiceKey, QString::fromStdString(voice), "the reading voice");
}

const char* ReaderPreferences::themeName(PageTheme theme) {
    switch (theme) {
    case PageTheme::Sepia:
        return "sepia";
    case PageTheme::Night:
        return "malam";
    case PageTheme::Normal:
        // Normal leaves the switch, so the final return covers it and any value outside the enum.
        break;
    }
    return "normal";
}

PageTheme ReaderPreferences::themeNamed(const std::string& name) {
    // Only Sepia and Night are tried, so every other name, "normal" included, gives Normal.
    for (const PageTheme t : {PageTheme::Sepia, PageTheme::Night})
        if (name == themeName(t))
            return t;
    return PageTheme::Normal;
}

} // namespace sumberlaras
