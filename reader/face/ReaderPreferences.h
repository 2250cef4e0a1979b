#pragma once

#include <string>

#include "reader/engine/PageTheme.h"

namespace sumberlaras {

// The reader's choices that hold for every book: kept in a small settings
// file between runs, never anything of a book itself.
class ReaderPreferences {
public:
    // `file` empty: the choices last for this run only.
    explicit ReaderPreferences(std::string file);

    // What the file says; the normal theme for a value it does not know.
    PageTheme theme() const { return theme_; }
    void setTheme(PageTheme theme);
    // The outline panel beside the books: shown or not.
    bool outlineShown() const { return outlineShown_; }
    void setOutlineShown(bool shown);

    // Reading aloud: the speed (a factor of the normal pace) and the voice's
    // name, empty for the Indonesian default.
    double readAloudSpeed() const { return readAloudSpeed_; }
    void setReadAloudSpeed(double speed);
    const std::string& readAloudVoice() const { return readAloudVoice_; }
    void setReadAloudVoice(const std::string& voice);

    // The names the file keeps, and the theme of a name (normal for any other).
    static const char* themeName(PageTheme theme);
    static PageTheme themeNamed(const std::string& name);

private:
    std::string file_;
    PageTheme theme_ = PageTheme::Normal;
    bool outlineShown_ = false;
    double readAloudSpeed_ = 1.0;
    std::string readAloudVoice_;
};

} // namespace sumberlaras
