// The reader without a mouse: search, tabs, zoom, return, paging and caret keys. Each
// shows in its control's tooltip. Keys leave the idle count alone, as the
// mouse rule has it.
#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include "reader/face/ReaderToolbar.h"

namespace sumberlaras {

namespace {

// "Hint (Alt+Right)": the tooltip names the keys; the spoken name stays the hint.
void showKeys(QWidget* control, const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& k : keys)
        names << k.toString(QKeySequence::NativeText);
    control->setToolTip(control->toolTip() + QStringLiteral(" (") +
                        names.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

} // namespace

const QKeySequence ReaderToolbar::kFindKeys = QKeySequence(Qt::CTRL | Qt::Key_F);

void ReaderToolbar::installKeys(QWidget* keyScope) {
    auto key = [this, keyScope](const QKeySequence& keys, QWidget* control,
                                std::function<void()> ToolbarActions::*act) {
        auto* s = new QShortcut(keys, keyScope);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, act] { (actions_.*act)(); });
        if (control)
            showKeys(control, {keys});
    };
    key(QKeySequence(Qt::Key_F3), btnSearchNext, &ToolbarActions::searchNext);
    key(QKeySequence(Qt::SHIFT | Qt::Key_F3), btnSearchPrevious, &ToolbarActions::searchPrevious);
    key(QKeySequence(Qt::CTRL | Qt::Key_Tab), nullptr, &ToolbarActions::nextBook);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), nullptr,
        &ToolbarActions::previousBook);
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), nullptr, &ToolbarActions::zoomIn);
    // Where plus shares its key with "=", the key as typed.
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), nullptr, &ToolbarActions::zoomIn);
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), nullptr, &ToolbarActions::zoomOut);
    key(QKeySequence(Qt::CTRL | Qt::Key_0), nullptr, &ToolbarActions::zoomReset);
    showKeys(cmbZoom, {QKeySequence(Qt::CTRL | Qt::Key_Plus),
                       QKeySequence(Qt::CTRL | Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_0)});
    key(QKeySequence(Qt::CTRL | Qt::Key_W), btnReturn, &ToolbarActions::returnBook);
    key(QKeySequence(Qt::ALT | Qt::Key_Left), btnPrevious, &ToolbarActions::previous);
    key(QKeySequence(Qt::ALT | Qt::Key_Right), btnNext, &ToolbarActions::next);
    showKeys(edSearch, {kFindKeys});
    // The caret reads and selects the page's text by keys, as the tool does by mouse.
    key(QKeySequence(Qt::Key_F7), btnTextSelect, &ToolbarActions::caretBrowsing);
    // With the caret, H and Shift+H go from heading to heading of a tagged book.
    btnTextSelect->setToolTip(btnTextSelect->toolTip() +
                              QStringLiteral("; dengan kursor, H dan Shift+H ke judul berikutnya "
                                             "dan sebelumnya"));
    key(QKeySequence(Qt::Key_F9), btnOutline, &ToolbarActions::outline);
    key(QKeySequence(Qt::Key_F8), cmbTheme, &ToolbarActions::nextTheme);
}

QString ReaderToolbar::bookTabToolTip(const QString& title) {
    return title + QStringLiteral("\n(") +
           QKeySequence(Qt::CTRL | Qt::Key_Tab).toString(QKeySequence::NativeText) +
           QStringLiteral(", ") +
           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab).toString(QKeySequence::NativeText) +
           QLatin1Char(')');
}

void ReaderToolbar::focusSearch() {
    edSearch->setFocus(Qt::ShortcutFocusReason);
    edSearch->selectAll();
}

} // namespace sumberlaras
