// The toolbar's read-aloud controls: glyphs, names, tooltips and keys.
#include "reader/face/ReadAloudBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

#include "base/qt/GlyphFont.h"
#include "reader/speech/SpeechChoices.h"

namespace sumberlaras {

namespace {

constexpr char32_t kPlayGlyph = 0xF04B;
constexpr char32_t kPauseGlyph = 0xF04C;
constexpr char32_t kStopGlyph = 0xF04D;

// The default voice's item carries an empty QString, so chosenVoice returns "" for it; the actions
// treat "" as the default. It is always the first item.
const QString kDefaultVoice = QStringLiteral("Bahasa Indonesia (bawaan)");

// Sets the text to a glyph drawn in the glyph font. Qt::TabFocus lets a click press the button
// without taking focus from the page.
QToolButton* glyphButton(QWidget* parent, const char* name, char32_t code, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph(code));
    b->setFont(glyphFont(16));
    b->setFixedSize(30, 30);
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setAccessibleName(hint); // spoken, never the glyph
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Joins the keys' platform names into a suffix for a tooltip, for example " (F6, Shift+F6)" for
// the speed combo.
QString keysText(std::initializer_list<QKeySequence> keys) {
    QStringList names;
    for (const QKeySequence& k : keys)
        names << k.toString(QKeySequence::NativeText);
    return QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// A combo box is named by its buddy label on Linux; this one is only for that.
void nameByLabel(QComboBox* box, const QString& name) {
    // The label is hidden but keeps its buddy, which is what names the combo.
    box->setAccessibleName(name);
    auto* label = new QLabel(name, box->parentWidget());
    label->setBuddy(box);
    label->hide();
}

} // namespace

ReadAloudBar::ReadAloudBar(QWidget* keyScope, ReadAloudActions actions)
    : actions_(std::move(actions)) {
    setObjectName(QStringLiteral("ReadAloudBar"));
    // Checkable so showReading can show the reading state as checked.
    btnReadAloud = glyphButton(this, "btnReadAloud", kPlayGlyph, QStringLiteral("Bacakan"));
    btnReadAloud->setCheckable(true);
    btnReadStop = glyphButton(this, "btnReadStop", kStopGlyph, QStringLiteral("Hentikan Bacakan"));

    cmbReadSpeed = new QComboBox(this);
    cmbReadSpeed->setObjectName(QStringLiteral("cmbReadSpeed"));
    // Items follow the order of speech::kSpeeds, so a combo index is the speed index passed to
    // speedChosen and showSpeed.
    for (const double speed : speech::kSpeeds)
        cmbReadSpeed->addItem(QString::fromStdString(speech::speedLabel(speed)));
    cmbReadSpeed->setCurrentIndex(speech::kNormalSpeed);
    cmbReadSpeed->setToolTip(QStringLiteral("Kecepatan Bacakan"));

    cmbReadVoice = new QComboBox(this);
    cmbReadVoice->setObjectName(QStringLiteral("cmbReadVoice"));
    cmbReadVoice->addItem(kDefaultVoice, QString());
    cmbReadVoice->setMaximumWidth(180);
    cmbReadVoice->setToolTip(QStringLiteral("Suara Bacakan"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (QWidget* w : {static_cast<QWidget*>(btnReadAloud), static_cast<QWidget*>(btnReadStop),
                       static_cast<QWidget*>(cmbReadSpeed), static_cast<QWidget*>(cmbReadVoice)})
        row->addWidget(w);
    nameByLabel(cmbReadSpeed, QStringLiteral("Kecepatan Bacakan"));
    nameByLabel(cmbReadVoice, QStringLiteral("Suara Bacakan"));

    // The first three lambdas capture `actions_` by reference. Each connection has `this` as
    // context, so none outlives the bar.
    ReadAloudActions& a = actions_;
    connect(btnReadAloud, &QToolButton::clicked, this, [&a] { a.playPause(); });
    connect(btnReadStop, &QToolButton::clicked, this, [&a] { a.stop(); });
    // `activated` fires only on the member's choice, not on setCurrentIndex, so showSpeed and
    // showVoices never echo back as actions.
    connect(cmbReadSpeed, &QComboBox::activated, this, [&a](int item) { a.speedChosen(item); });
    connect(cmbReadVoice, &QComboBox::activated, this,
            [this](int) { actions_.voiceChosen(chosenVoice()); });
    installKeys(keyScope);
}

void ReadAloudBar::installKeys(QWidget* keyScope) {
    // Each shortcut belongs to `keyScope` and works while focus is anywhere inside it. Its
    // connection has the bar as context, so it stops when the bar is gone.
    auto key = [this, keyScope](const QKeySequence& keys, std::function<void()> act) {
        auto* s = new QShortcut(keys, keyScope);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, std::move(act));
    };
    const QKeySequence play(Qt::Key_F5), stop(Qt::SHIFT | Qt::Key_F5);
    const QKeySequence faster(Qt::Key_F6), slower(Qt::SHIFT | Qt::Key_F6);
    const QKeySequence voice(Qt::Key_F4);
    key(play, [this] { actions_.playPause(); });
    key(stop, [this] { actions_.stop(); });
    key(faster, [this] { stepSpeed(1); });
    key(slower, [this] { stepSpeed(-1); });
    key(voice, [this] { stepVoice(); });
    // The tooltips are finished here so each can name its key. The play button's short hint is
    // replaced, while its accessible name keeps the short one.
    btnReadAloud->setToolTip(QStringLiteral("Bacakan dari kursor, pilihan atau awal halaman; "
                                            "tekan lagi untuk jeda") +
                             keysText({play}));
    btnReadStop->setToolTip(btnReadStop->toolTip() + keysText({stop}));
    cmbReadSpeed->setToolTip(cmbReadSpeed->toolTip() +
                             QStringLiteral(": lebih cepat, lebih lambat") +
                             keysText({faster, slower}));
    cmbReadVoice->setToolTip(cmbReadVoice->toolTip() + QStringLiteral(": suara berikutnya") +
                             keysText({voice}));
}

void ReadAloudBar::showReading(bool reading) {
    btnReadAloud->setChecked(reading);
    btnReadAloud->setText(glyph(reading ? kPauseGlyph : kPlayGlyph));
}

void ReadAloudBar::showSpeed(int speedIndex) {
    cmbReadSpeed->setCurrentIndex(speedIndex);
}

void ReadAloudBar::showVoices(const std::vector<speech::Voice>& menu, const std::string& chosen) {
    cmbReadVoice->clear();
    cmbReadVoice->addItem(kDefaultVoice, QString());
    // An empty `chosen` means the default, which is always listed.
    bool listed = chosen.empty();
    for (const speech::Voice& v : menu) {
        const QString name = QString::fromStdString(v.name);
        cmbReadVoice->addItem(
            QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(v.language)), name);
        listed = listed || v.name == chosen;
    }
    // A voice kept from an earlier run stays chosen until the engine answers.
    if (!listed)
        cmbReadVoice->addItem(QString::fromStdString(chosen), QString::fromStdString(chosen));
    // findData returns -1 when nothing matches; clamping to 0 falls back to the default item.
    cmbReadVoice->setCurrentIndex(
        std::max(0, cmbReadVoice->findData(QString::fromStdString(chosen))));
}

std::string ReadAloudBar::chosenVoice() const {
    return cmbReadVoice->currentData().toString().toStdString();
}

void ReadAloudBar::stepSpeed(int step) {
    // At either end the clamp keeps the index, for example item 0 with step -1, and no action is
    // sent.
    const int item = std::clamp(cmbReadSpeed->currentIndex() + step, 0, cmbReadSpeed->count() - 1);
    if (item == cmbReadSpeed->currentIndex())
        return;
    // setCurrentIndex does not emit `activated`, so the action is sent explicitly.
    cmbReadSpeed->setCurrentIndex(item);
    actions_.speedChosen(item);
}

void ReadAloudBar::stepVoice() {
    // The default item keeps count at one or more, so the modulo is defined; after the last voice
    // comes the default at item 0.
    cmbReadVoice->setCurrentIndex((cmbReadVoice->currentIndex() + 1) % cmbReadVoice->count());
    actions_.voiceChosen(chosenVoice());
}

} // namespace sumberlaras
