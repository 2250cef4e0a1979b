#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "reader/speech/SpeechEngine.h"

class QComboBox;
class QToolButton;

namespace sumberlaras {

// What the read-aloud controls and their keys ask for; the face's part decides.
struct ReadAloudActions {
    std::function<void()> playPause, stop;
    std::function<void(int speedIndex)> speedChosen;
    std::function<void(const std::string& voice)> voiceChosen; // empty: the default
};

// The "Bacakan" group of the reader's toolbar: play and pause, stop, the
// speed and the voice, each with a spoken name and its key in its tooltip,
// the keys live while the focus is anywhere in `keyScope`.
class ReadAloudBar final : public QWidget {
    Q_OBJECT
public:
    ReadAloudBar(QWidget* keyScope, ReadAloudActions actions);

    // Reading or not: the play button's glyph and checked state.
    void showReading(bool reading);
    void showSpeed(int speedIndex);
    // The voices to choose from and the one chosen (empty: the default).
    void showVoices(const std::vector<speech::Voice>& menu, const std::string& chosen);
    std::string chosenVoice() const;

    QToolButton* btnReadAloud = nullptr;
    QToolButton* btnReadStop = nullptr;
    QComboBox* cmbReadSpeed = nullptr;
    QComboBox* cmbReadVoice = nullptr;

private:
    void installKeys(QWidget* keyScope);
    void stepSpeed(int step);
    void stepVoice();

    ReadAloudActions actions_;
};

} // namespace sumberlaras
