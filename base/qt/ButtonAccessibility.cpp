/*
 * Installs a Qt accessibility factory that gives each QAbstractButton widget a ClickingButton
 * interface. The interface names an unnamed button by its text without mnemonic ampersands and
 * reports checkable, checked and pressed state. Both its press and toggle actions go through
 * click(), so the button's clicked handlers run. The factory is installed once, through a
 * function-local static.
 */
#include "base/qt/ButtonAccessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QRadioButton>

namespace sumberlaras {

namespace {

// A button's text as spoken: "&Simpan" is "Simpan", "A && B" is "A & B".
QString withoutMnemonic(const QString& text) {
    // Each '&' is skipped and the character after it is taken as it is, so "&&" keeps one '&'; a
    // lone '&' at the end is kept.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

class ClickingButton final : public QAccessibleWidget {
public:
    explicit ClickingButton(QAbstractButton* button) : QAccessibleWidget(button, roleOf(button)) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        // Only an empty Name is filled from the button text; an explicit accessible name wins.
        if (t == QAccessible::Name && s.isEmpty())
            s = withoutMnemonic(button()->text());
        return s;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton* b = button();
        if (b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        if (b->isDown())
            s.pressed = true;
        return s;
    }

    QStringList actionNames() const override {
        // A disabled button offers no actions and ignores any it is asked to do.
        if (!widget()->isEnabled())
            return {};
        if (button()->isCheckable())
            return {toggleAction(), pressAction()};
        return {pressAction()};
    }

    void doAction(const QString& name) override {
        if (!widget()->isEnabled())
            return;
        // Both go through the click, so the handlers act and the checked
        // state ends as they leave it.
        if (name == pressAction() || name == toggleAction())
            button()->click();
    }

    // No key bindings are reported for any action.
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    // The role follows the widget's class; a checkable push button keeps the Button role and shows
    // its checked state through state().
    static QAccessible::Role roleOf(const QAbstractButton* b) {
        if (qobject_cast<const QCheckBox*>(b))
            return QAccessible::CheckBox;
        if (qobject_cast<const QRadioButton*>(b))
            return QAccessible::RadioButton;
        return QAccessible::Button;
    }
};

QAccessibleInterface* clickingButtonFactory(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    // Objects that are not button widgets get nullptr, which leaves them to Qt's other factories.
    if (!button || !button->isWidgetType())
        return nullptr;
    return new ClickingButton(button);
}

} // namespace

void installButtonAccessibility() {
    // The static's initializer runs once per process, even with calls from several threads, so the
    // factory is never installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(clickingButtonFactory);
        return true;
    }();
    (void)installed;
}

} // namespace sumberlaras
