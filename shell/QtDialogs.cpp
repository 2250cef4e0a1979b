/*
 * Shows message boxes and the file-save, colour and font dialogs, carrying each one out on the
 * application's thread. A call from any other thread is posted there with a blocking queued
 * connection and waits for the result, while a call made when there is no application object is
 * shown directly. Every box and its answer is logged. Scripted answers let `show` press a button
 * by timer once the box's own loop starts, so an unattended run still opens every box. `inform`
 * alone does not wait: it queues a non-modal box that deletes itself when closed.
 */
#include "shell/QtDialogs.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "base/LogCategories.h"
#include "base/qt/ColorRef.h"
#include "shell/FontColorDialog.h"

namespace sumberlaras {

namespace {

// These names feed only the log lines; "?" covers a value outside the enum.
const char* kindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::Error:
        return "error";
    case DialogKind::Warning:
        return "warning";
    case DialogKind::Information:
        return "information";
    case DialogKind::Confirmation:
        return "confirmation";
    }
    return "?";
}

const char* answerName(DialogAnswer a) {
    switch (a) {
    case DialogAnswer::Ok:
        return "OK";
    case DialogAnswer::Cancel:
        return "Cancel";
    case DialogAnswer::Yes:
        return "Yes";
    case DialogAnswer::No:
        return "No";
    }
    return "?";
}

// Turns an answer into the button that gives it, so a scripted answer can be clicked. NoButton
// makes `box.button` return null, and the box is then rejected.
QMessageBox::StandardButton buttonOf(DialogAnswer a) {
    switch (a) {
    case DialogAnswer::Ok:
        return QMessageBox::Ok;
    case DialogAnswer::Cancel:
        return QMessageBox::Cancel;
    case DialogAnswer::Yes:
        return QMessageBox::Yes;
    case DialogAnswer::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

} // namespace

// Splits on commas, dropping empty pieces, then trims and lower-cases each word. For example "
// Yes,,NO,maybe" gives Yes, No; "maybe" matches no answer and is skipped.
std::deque<DialogAnswer> QtDialogs::answersFromText(const std::string& text) {
    std::deque<DialogAnswer> answers;
    for (const QString& word : QString::fromStdString(text).split(u',', Qt::SkipEmptyParts)) {
        const QString w = word.trimmed().toLower();
        if (w == u"ok")
            answers.push_back(DialogAnswer::Ok);
        else if (w == u"cancel")
            answers.push_back(DialogAnswer::Cancel);
        else if (w == u"yes")
            answers.push_back(DialogAnswer::Yes);
        else if (w == u"no")
            answers.push_back(DialogAnswer::No);
    }
    return answers;
}

DialogAnswer QtDialogs::show(DialogKind kind, const std::string& text, DialogButtons buttons) {
    auto* app = QCoreApplication::instance();
    // On the application's thread, or with no application at all, the box is shown here, since
    // there is no loop to post to.
    if (!app || QThread::currentThread() == app->thread())
        return showHere(kind, text, buttons);
    // Cancel is kept if the posted call never sets the answer. Capturing by reference works
    // because the blocking connection returns only after the lambda has run on the main thread.
    DialogAnswer answer = DialogAnswer::Cancel;
    QMetaObject::invokeMethod(
        app, [&] { answer = showHere(kind, text, buttons); }, Qt::BlockingQueuedConnection);
    return answer;
}

DialogAnswer QtDialogs::showHere(DialogKind kind, const std::string& text, DialogButtons buttons) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    switch (kind) {
    case DialogKind::Error:
        icon = QMessageBox::Critical;
        title = QStringLiteral("Kesalahan");
        break;
    case DialogKind::Warning:
        icon = QMessageBox::Warning;
        title = QStringLiteral("Peringatan");
        break;
    case DialogKind::Information:
        icon = QMessageBox::Information;
        title = QStringLiteral("Informasi");
        break;
    case DialogKind::Confirmation:
        icon = QMessageBox::Question;
        title = QStringLiteral("Konfirmasi");
        break;
    }
    // Any other buttons value gives a single OK button.
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == DialogButtons::OkCancel)
        standard = QMessageBox::Ok | QMessageBox::Cancel;
    else if (buttons == DialogButtons::YesNo)
        standard = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == DialogButtons::Yes)
        standard = QMessageBox::Yes;

    qCInfo(lcDialog, "%s: %s", kindName(kind), text.c_str());
    QMessageBox box(icon, title, QString::fromStdString(text), standard, parent_.data());
    box.setTextFormat(Qt::PlainText); // texts from the service are never markup
    // The scripted answer is taken before `exec`. The zero-delay timer fires only once `exec`'s
    // event loop runs, so the click lands on a box that is already shown.
    if (!scripted_.empty()) {
        const QMessageBox::StandardButton press = buttonOf(scripted_.front());
        scripted_.pop_front();
        // Pressed once the box's own loop runs; an answer it does not offer closes it.
        QTimer::singleShot(0, &box, [&box, press] {
            if (QAbstractButton* b = box.button(press))
                b->click();
            else
                box.reject();
        });
    }
    // Returns the standard button pressed, or another value when the box is closed or rejected.
    const int pressed = box.exec();
    DialogAnswer answer = DialogAnswer::Cancel;
    switch (pressed) {
    case QMessageBox::Ok:
        answer = DialogAnswer::Ok;
        break;
    case QMessageBox::Yes:
        answer = DialogAnswer::Yes;
        break;
    case QMessageBox::No:
        answer = DialogAnswer::No;
        break;
    // Cancel pressed, Escape, the close button or a rejected script all land here. For a
    // one-button box this reads as that box's only answer, Ok or Yes; for OkCancel and YesNo it
    // reads as Cancel.
    default:
        answer = buttons == DialogButtons::Ok    ? DialogAnswer::Ok
                 : buttons == DialogButtons::Yes ? DialogAnswer::Yes
                                                 : DialogAnswer::Cancel;
    }
    qCInfo(lcDialog, "answer: %s", answerName(answer));
    return answer;
}

void QtDialogs::inform(const std::string& text) {
    auto* app = QCoreApplication::instance();
    // Without an application object nothing is shown or logged.
    if (!app)
        return;
    const QString shown = QString::fromStdString(text);
    // The guarded pointer is copied into the lambda. If the parent is destroyed before the queued
    // call runs, `data()` yields null and the box opens without a parent.
    QPointer<QWidget> parent = parent_;
    // Queued, so that a box opened from a worker or during a request's
    // completion never runs inside it.
    QMetaObject::invokeMethod(
        app,
        [shown, parent] {
            qCInfo(lcDialog, "information, not waited for: %s", qPrintable(shown));
            auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Informasi"),
                                        shown, QMessageBox::Ok, parent.data());
            box->setTextFormat(Qt::PlainText);
            // Nothing holds the box after `show` returns, so it deletes itself when closed.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::NonModal);
            box->show();
        },
        Qt::QueuedConnection);
}

namespace {

// "HTML File|*.html|Text|*.txt" as Qt writes it: "HTML File (*.html);;Text (*.txt)".
QString qtFilter(const std::string& filter) {
    // Pieces are read in pairs of label and pattern, and an odd trailing label is dropped. A ';'
    // inside a pattern becomes a space, so "Text|*.txt;*.log" gives "Text (*.txt *.log)".
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') +
                   QStringLiteral(")");
    return out.join(QStringLiteral(";;"));
}

} // namespace

std::optional<std::string> QtDialogs::saveFileName(const SaveFileQuestion& question) {
    auto* app = QCoreApplication::instance();
    // This is the same hand-off as `show`. The method calls itself on the main thread, where this
    // check fails and the dialog is shown.
    if (app && QThread::currentThread() != app->thread()) {
        std::optional<std::string> chosen;
        QMetaObject::invokeMethod(
            app, [&] { chosen = saveFileName(question); }, Qt::BlockingQueuedConnection);
        return chosen;
    }
    QFileDialog dialog(parent_.data());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromStdString(question.defaultExtension));
    dialog.setNameFilter(qtFilter(question.filter));
    qCInfo(lcDialog, "save file: %s", question.filter.c_str());
    // If the dialog is rejected or no file is selected, the result is an empty optional, logged as
    // Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        qCInfo(lcDialog, "answer: Cancel");
        return std::nullopt;
    }
    // Only the first selected file is returned.
    const std::string file = dialog.selectedFiles().constFirst().toStdString();
    qCInfo(lcDialog, "answer: %s", file.c_str());
    return file;
}

// `Answer` must be default-constructible: it is the value read back after the blocking call
// returns.
template <class Answer> Answer QtDialogs::onMainThread(const std::function<Answer()>& ask) {
    auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return ask();
    Answer answer{};
    QMetaObject::invokeMethod(
        app, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}

std::optional<uint32_t> QtDialogs::chooseColor(uint32_t initial) {
    return onMainThread<std::optional<uint32_t>>([&]() -> std::optional<uint32_t> {
        qCInfo(lcDialog, "colour: %06x", initial);
        // The colour goes in and out through `colorOfRef` and `colorRefOf`. An invalid colour from
        // `getColor` means the user cancelled.
        const QColor c = QColorDialog::getColor(colorOfRef(static_cast<int32_t>(initial)),
                                                parent_.data(), QStringLiteral("Pilih Warna"));
        if (!c.isValid()) {
            qCInfo(lcDialog, "answer: Cancel");
            return std::nullopt;
        }
        qCInfo(lcDialog, "answer: %06x", colorRefOf(c));
        return colorRefOf(c);
    });
}

std::optional<FontChoice> QtDialogs::chooseFont(const FontChoice& initial) {
    return onMainThread<std::optional<FontChoice>>([&]() -> std::optional<FontChoice> {
        qCInfo(lcDialog, "font: %s %d", initial.family.c_str(), initial.pointSize);
        FontColorDialog dialog(initial, parent_.data());
        // Any result other than Accepted counts as a cancel; `choice()` is read only after the
        // dialog has closed with acceptance.
        if (dialog.exec() != QDialog::Accepted) {
            qCInfo(lcDialog, "answer: Cancel");
            return std::nullopt;
        }
        const FontChoice chosen = dialog.choice();
        qCInfo(lcDialog, "answer: %s %d", chosen.family.c_str(), chosen.pointSize);
        return chosen;
    });
}

} // namespace sumberlaras
