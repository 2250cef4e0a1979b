#pragma once

#include <functional>
#include <initializer_list>

#include <QKeySequence>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace sumberlaras {

namespace reader {
struct TReaderSettings;
}

// What a tool control or its check box stands for.
enum class ToolControl {
    TextSelect,
    Highlight,
    Rect,
    Pen,
    Text,
    Delete,
    AnnotView,
    AutoPage,
    Info,
    Settings
};

// What the controls and keys of the toolbar do; the face decides.
struct ToolbarActions {
    std::function<void()> next, previous;
    std::function<void(int item)> zoomChosen;
    std::function<void()> zoomIn, zoomOut, zoomReset;
    std::function<void(ToolControl)> tool;
    std::function<void()> searchEdited, searchNext, searchPrevious;
    std::function<void()> exportNotes, returnBook;
    std::function<void()> nextBook, previousBook;
    std::function<void()> caretBrowsing; // F7: a text caret on the page, on or off
    // The page theme for every book: an item of the list, or the next one (F8).
    std::function<void(int item)> themeChosen;
    std::function<void()> nextTheme;
    std::function<void()> outline; // F9: the outline panel, on or off
};

// The toolbar of the reader face, PanelToolbar: its controls, glyphs, hints
// and group labels, and the keys that stand for them, live while the focus is
// anywhere in `keyScope`. Each key shows in its control's tooltip.
class ReaderToolbar final : public QWidget {
    Q_OBJECT
public:
    ReaderToolbar(QWidget* parent, QWidget* keyScope, ToolbarActions actions);

    // Ctrl+F belongs to the main window, which hands it to the face in front.
    static const QKeySequence kFindKeys;
    // A book tab's tooltip: its title and the keys that switch books.
    static QString bookTabToolTip(const QString& title);
    void focusSearch();

    // A group of controls a part of the face brings, before the return.
    void addGroup(const char* label, QWidget* controls);

    // The mode buttons as the records of a book say, lit when on.
    void showToolStates(const reader::TReaderSettings& s);

    QToolButton* btnOutline = nullptr;
    QToolButton* btnPrevious = nullptr;
    QLineEdit* edPage = nullptr;
    QToolButton* btnNext = nullptr;
    QComboBox* cmbZoom = nullptr;
    QComboBox* cmbTheme = nullptr; // its items in the order of PageTheme
    QCheckBox* CheckAutoPage = nullptr;
    QToolButton* btnTextSelect = nullptr;
    QToolButton* btnAnnotHighlight = nullptr;
    QToolButton* btnAnnotRect = nullptr;
    QToolButton* btnAnnotPen = nullptr;
    QToolButton* btnAnnotText = nullptr;
    QToolButton* btnAnnotDelete = nullptr;
    QToolButton* btnAnnotSettings = nullptr;
    QCheckBox* AnnotView = nullptr;
    QLineEdit* edSearch = nullptr;
    QToolButton* btnSearchPrevious = nullptr;
    QToolButton* btnSearchNext = nullptr;
    QToolButton* btnInfo = nullptr;
    QToolButton* btnExportNotes = nullptr;
    QToolButton* btnReturn = nullptr;
    // Returns not yet through, and a return the service refused.
    QLabel* lblPending = nullptr;
    QLabel* lblNotice = nullptr;

private:
    void buildControls();
    void layOut();
    void connectControls();
    void installKeys(QWidget* keyScope);
    QToolButton* glyphButton(const char* name, char32_t code, const char* hint, bool checkable);
    QWidget* group(const char* label, std::initializer_list<QWidget*> controls);
    static void setModeButton(QToolButton* b, bool on);

    ToolbarActions actions_;
};

} // namespace sumberlaras
