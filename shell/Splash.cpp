/*
 * Shows a frameless silver window holding a product picture and, on its first showing, creates the
 * service client and runs the app-version check as a task on runner_. The worker calls
 * checkAppVersionRequest, stops quietly on code "200", and otherwise posts either an update offer
 * or a refusal message. onMessage turns these into a confirm or warning dialog and records the
 * result in signalUpdate_, updateUrl_ or terminate_. onCompleted sets completed_, so callers wait
 * for completed() before reading those results.
 */
#include "shell/Splash.h"

#include <QLabel>
#include <QVBoxLayout>

#include "service/Envelope.h"
#include "shell/ProductPicture.h"
#include "shell/ServiceAdapter.h"

namespace sumberlaras {

namespace {
// Message ids shared by the worker's postMessage calls and onMessage; they only need to differ
// from each other.
constexpr int kRefusal = 2;
constexpr int kUpdateOffer = 3;
const char* kOfferText = "Update baru telah tersedia, download sekarang?";
} // namespace

TFormSplash::TFormSplash(Dialogs& dialogs, SawiraLibOptions options)
    : QWidget(nullptr, Qt::FramelessWindowHint), dialogs_(dialogs), options_(std::move(options)) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0)); // silver
    setPalette(pal);
    auto* picture = new ProductPicture(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignCenter);
}

TFormSplash::~TFormSplash() {
    // The check must not outlive the client it uses.
    runner_.cancelAll();
    sawira_.reset();
}

void TFormSplash::putAway() {
    hide();
    destroy(); // a full-screen backing store, kept by a hidden window until then
}

void TFormSplash::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // shown_ limits FormShow to the first showing, so showing the window again after putAway
    // neither makes a second client nor repeats the check.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TFormSplash::FormShow() {
    // Cleared before the task starts, so a caller polling completed() waits for this check.
    completed_ = false;
    sawira_ = std::make_unique<TSawiraLib>(dialogs_, options_);
    // Before the first request: the hooks are read by every request's thread.
    ServiceAdapter::watchRequests(*sawira_);
    // The worker holds a raw pointer, which stays valid because the destructor cancels the
    // runner's tasks before it resets sawira_.
    TSawiraLib* lib = sawira_.get();
    // Shared and captured by value, so the answer lives as long as the worker closure holds it.
    auto answer = std::make_shared<Json>();
    TaskSpec spec;
    spec.label = "RequestTask";
    spec.worker = [lib, answer, this](Task& t) {
        *answer = lib->checkAppVersionRequest();
        const std::string code = answerCode(*answer);
        // Accepted: nothing is posted, and onCompleted still runs and sets completed_.
        if (code == "200")
            return;
        if (code == "300") {
            const std::string url = readText(*answer, "url");
            t.postMessage(kUpdateOffer, url);
        } else {
            t.postMessage(kRefusal, readText(*answer, "msg"));
        }
    };
    spec.onMessage = [this](Task&, int id, const std::string& message) {
        if (id == kRefusal) {
            dialogs_.warning(message);
            // Set only after the warning has been answered.
            terminate_ = true;
        } else if (id == kUpdateOffer) {
            // The URL is kept whatever the user answers; signalUpdate_ records whether they
            // accepted.
            updateUrl_ = message;
            signalUpdate_ = dialogs_.confirm(kOfferText);
        }
    };
    spec.onCompleted = [this](Task&) {
        RequestTask.reset();
        completed_ = true;
    };
    RequestTask = runner_.start(std::move(spec));
}

} // namespace sumberlaras
