/*
 * The registration window, which loads the region lists in a chain and sends the registration as
 * background tasks, with at most one task in RequestTask at a time. Each non-spontaneous show
 * resets the lists and requests provinces. Each filled level selects its first name and requests
 * the next level for that name's identifier, down to Kelurahan. SignalCancelled lets a running
 * region worker discard its answer, and alive_ keeps late completions off a destroyed form.
 * btnKirimClick validates the entries, reads both photos, builds the record and sends it. A close
 * is refused while any task runs. Wheel events over the two scroll boxes scroll the box itself.
 */
#include "account/qt/TFormRegistrasi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "account/AccountAnswers.h"
#include "account/ClientId.h"
#include "account/Occupations.h"
#include "account/RegistrationRecord.h"
#include "account/RegistrationRequest.h"
#include "account/RegistrationValidation.h"
#include "account/WheelRule.h"
#include "base/qt/WindowParts.h"

namespace sumberlaras {

namespace {

const char* const kPleaseWait = "Harap Tunggu...";
const char* const kRegistrationRunning = "Harap Tunggu... Proses Registrasi Sedang Berjalan";

// Names each region request task; the empty string is returned only for a value outside the four
// levels.
const char* taskLabel(RegionLevel level) {
    switch (level) {
    case RegionLevel::Provinsi:
        return "provinsiRequest";
    case RegionLevel::Kota:
        return "kotaRequest";
    case RegionLevel::Kecamatan:
        return "kecamatanRequest";
    case RegionLevel::Kelurahan:
        return "kelurahanRequest";
    }
    return "";
}

// Gives the level's position 0 to 3 in c_.regions, regionDicts_ and loadedFor_; the code treats
// position i + 1 as the level below i.
int indexOf(RegionLevel level) {
    return static_cast<int>(level);
}

std::string text(const QString& s) {
    return s.toStdString();
}

// Index -1 (nothing chosen) gives nullopt, which is kept distinct from a chosen entry whose text
// is empty.
std::optional<std::string> selection(const QComboBox* combo) {
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return combo->currentText().toStdString();
}

// Turns an exception from fetch into a response with only error set, so a worker never throws into
// the task runner.
HttpResponse guardedFetch(const HttpFetch& fetch, const HttpRequest& request) {
    try {
        return fetch(request);
    } catch (const std::exception& e) {
        HttpResponse failed;
        failed.error = e.what();
        return failed;
    }
}

} // namespace

// What a region worker hands to its completion.
struct RegionAnswerBox {
    // Set when the cancel flag was raised while the fetch ran; answer is then left
    // default-constructed and must not be used.
    bool discarded = false;
    RegionAnswer answer;
};

// c_ is built in the initializer list with this as the form, so every control exists before the
// body wires it. The event filter goes on the viewports and on every widget present in the boxes
// at this point.
TFormRegistrasi::TFormRegistrasi(TaskRunner& tasks, Dialogs& dialogs, const JsonSlot& clientJson,
                                 std::string baseUrl, HttpFetch fetch, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), tasks_(tasks), dialogs_(dialogs),
      clientJson_(clientJson), baseUrl_(std::move(baseUrl)), fetch_(std::move(fetch)),
      c_(RegistrasiControls::create(this)),
      SignalCancelled(std::make_shared<std::atomic<bool>>(false)),
      alive_(std::make_shared<bool>(true)) {
    setObjectName("FormRegistrasi");
    setWindowTitle("Registrasi");
    QFont font("Segoe UI");
    font.setPixelSize(15);
    setFont(font);
    setFixedSize(785, 496);
    chooseFile_ = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, QString(), QString(),
                                            "JPG File (*.jpg);;PNG File (*.png)");
    };

    connect(c_.btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(c_.btnKirim, &QPushButton::clicked, this, [this] { btnKirimClick(); });
    connect(c_.btnFoto, &QPushButton::clicked, this, [this] { pickFile(true); });
    connect(c_.btnFotoProfil, &QPushButton::clicked, this, [this] { pickFile(false); });
    // Only the upper three levels are connected, because choosing a Kelurahan has no level below
    // it to load.
    for (auto level : {RegionLevel::Provinsi, RegionLevel::Kota, RegionLevel::Kecamatan}) {
        connect(c_.regions[indexOf(level)], &QComboBox::activated, this,
                [this, level] { regionChanged(level); });
    }
    for (QScrollArea* box : {c_.ScrollBox1, c_.ScrollBox2}) {
        box->viewport()->installEventFilter(this);
        for (QWidget* child : box->widget()->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    setRequestingShown(false);
}

// Raising SignalCancelled makes a region worker that is still fetching discard its answer.
TFormRegistrasi::~TFormRegistrasi() {
    *alive_ = false;
    *SignalCancelled = true;
    if (RequestTask)
        RequestTask->cancel();
}

void TFormRegistrasi::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // restored from the task bar, not a new showing
    centreOverParent(this);
    FormShow();
}

// Runs on every non-spontaneous show. Replacing SignalCancelled with a fresh flag leaves any older
// worker holding the old, raised flag, while new requests start uncancelled.
void TFormRegistrasi::FormShow() {
    if (RequestTask) {
        // Only possible when hidden without closing; that request's answer is stale.
        RequestTask->cancel();
        RequestTask.reset();
        registering_ = false;
        c_.btnKirim->setEnabled(true);
    }
    SignalCancelled = std::make_shared<std::atomic<bool>>(false);
    for (int i = 1; i < 4; ++i) {
        c_.regions[i]->clear();
        c_.regions[i]->setEnabled(false);
        regionDicts_[i] = {};
    }
    c_.cmbPekerjaan->clear();
    // Occupations are read from the client configuration on each showing, so a changed
    // configuration appears the next time the window is shown.
    for (const auto& job : occupationsOf(clientJson_.get().get()))
        c_.cmbPekerjaan->addItem(QString::fromStdString(job));
    c_.cmbPekerjaan->setCurrentIndex(-1);
    c_.regions[0]->clear();
    regionDicts_[0] = {};
    loadedFor_ = {};
    setRequestingShown(true);
    startRegionRequest(RegionLevel::Provinsi, {});
}

// Empties this level's dictionary first, so idOf finds nothing there until its answer arrives. The
// worker captures copies of fetch, the prebuilt request, the flag and the box, and never touches
// the form. The flag is checked after the fetch, so a close attempt during the fetch discards the
// result.
void TFormRegistrasi::startRegionRequest(RegionLevel level, const std::string& parentId) {
    auto box = std::make_shared<RegionAnswerBox>();
    regionDicts_[indexOf(level)] = {};
    TaskSpec spec;
    spec.label = taskLabel(level);
    spec.params.set("id", parentId);
    spec.worker = [fetch = fetch_, request = regionListRequest(baseUrl_, level, parentId),
                   cancelled = SignalCancelled, box](Task&) {
        HttpResponse response = guardedFetch(fetch, request);
        if (*cancelled) {
            box->discarded = true;
            return;
        }
        box->answer = parseRegionAnswer(response);
    };
    spec.onCompleted = [this, alive = std::weak_ptr<bool>(alive_), level, box](Task&) {
        if (alive.lock())
            regionRequestTerminated(level, *box);
    };
    RequestTask = tasks_.start(std::move(spec));
}

// Checks run in order: discarded, failed, selection moved, then fill. RequestTask is reset first,
// so whatever request starts next can take its place.
void TFormRegistrasi::regionRequestTerminated(RegionLevel level, const RegionAnswerBox& box) {
    RequestTask.reset();
    setRequestingShown(false);
    if (box.discarded) {
        // A close was refused meanwhile: this level stays empty and the user
        // starts over by choosing a region above or by showing the window again.
        endChainAt(level);
        return;
    }
    if (!box.answer.ok) {
        endChainAt(level);
        dialogs_.error(regionErrorPrefix(level) + box.answer.error);
        return;
    }
    if (restartIfSelectionMoved(level))
        return;
    fillLevel(level, box.answer.list);
}

// The dictionary keeps the list for identifier lookups, while the combo shows the sorted names.
// For example, a province list fills level 0, selects its first sorted name, records it in
// loadedFor_[0], and requests Kota with that name's identifier. This repeats until Kelurahan,
// where the chain stops.
void TFormRegistrasi::fillLevel(RegionLevel level, RegionList list) {
    const int i = indexOf(level);
    QComboBox* combo = c_.regions[i];
    regionDicts_[i] = std::move(list);
    combo->clear();
    for (const auto& name : sortedRegionNames(regionDicts_[i].names))
        combo->addItem(QString::fromStdString(name));
    if (combo->count() == 0) {
        // Nothing to choose here, so nothing to ask for below.
        endChainAt(level);
        return;
    }
    combo->setCurrentIndex(0);
    // All four levels are enabled again, even while the next level loads. A choice made meanwhile
    // is handled by restartIfSelectionMoved when that answer arrives.
    setRegionsEnabled(true);
    if (level == RegionLevel::Kelurahan)
        return;
    loadedFor_[i] = text(combo->currentText());
    startRegionRequest(static_cast<RegionLevel>(i + 1), regionDicts_[i].idOf(loadedFor_[i]));
}

// Levels above the given one stay usable; the given level and every level below it are cleared,
// disabled and forgotten. For example, Kota leaves Provinsi enabled and empties Kota, Kecamatan
// and Kelurahan.
void TFormRegistrasi::endChainAt(RegionLevel level) {
    for (int i = 0; i < 4; ++i) {
        if (i < indexOf(level)) {
            c_.regions[i]->setEnabled(true);
            continue;
        }
        c_.regions[i]->clear();
        c_.regions[i]->setEnabled(false);
        regionDicts_[i] = {};
        loadedFor_[i].clear();
    }
}

bool TFormRegistrasi::restartIfSelectionMoved(RegionLevel finished) {
    // A choice made while this list loaded was kept on screen; load for it now,
    // so the levels below always belong to the names shown above them.
    for (int i = 0; i < indexOf(finished); ++i) {
        const std::string shown = text(c_.regions[i]->currentText());
        if (shown == loadedFor_[i])
            continue;
        loadedFor_[i] = shown;
        setRegionsEnabled(false);
        setRequestingShown(true);
        startRegionRequest(static_cast<RegionLevel>(i + 1), regionDicts_[i].idOf(shown));
        return true;
    }
    return false;
}

void TFormRegistrasi::regionChanged(RegionLevel level) {
    QComboBox* combo = c_.regions[indexOf(level)];
    // Empty text comes from a cleared combo, so there is nothing to load below it.
    if (combo->currentText().isEmpty())
        return;
    // A choice made during a running task stays on screen for restartIfSelectionMoved to pick up;
    // for Kecamatan this happens without the wait message.
    if (RequestTask) {
        if (level != RegionLevel::Kecamatan)
            dialogs_.information(kPleaseWait);
        return;
    }
    const int i = indexOf(level);
    loadedFor_[i] = text(combo->currentText());
    setRegionsEnabled(false);
    setRequestingShown(true);
    *SignalCancelled = false;
    startRegionRequest(static_cast<RegionLevel>(i + 1), regionDicts_[i].idOf(loadedFor_[i]));
}

RegistrationEntries TFormRegistrasi::entries() const {
    RegistrationEntries e;
    e.name = text(c_.edName->text());
    e.wanita = c_.rdWanita->isChecked();
    e.noIdent = text(c_.edNoIdent->text());
    e.jenisIdentitas = selection(c_.cmbKTP);
    e.kotaLahir = text(c_.edKotaLahir->text());
    // Always sent as year-month-day, whatever the date field displays.
    e.tglLahir = text(c_.dateTglLahir->date().toString("yyyy-MM-dd"));
    e.alamat = text(c_.edAlamat->toPlainText());
    e.provinsi = selection(c_.regions[0]);
    e.kota = selection(c_.regions[1]);
    e.kecamatan = selection(c_.regions[2]);
    e.kelurahan = selection(c_.regions[3]);
    e.email = text(c_.edEmail->text());
    e.telepon = text(c_.edTelepon->text());
    e.pass1 = text(c_.edPass1->text());
    e.pass2 = text(c_.edPass2->text());
    e.instansi = text(c_.edInstansi->text());
    e.pendidikan = selection(c_.cmbPendidikan);
    e.pekerjaan = selection(c_.cmbPekerjaan);
    e.foto = text(c_.edFoto->text());
    e.fotoProfil = text(c_.edFotoProfil->text());
    return e;
}

// Validation runs before the busy check, so an invalid form reports its own error even while a
// region list loads. Only the address and the two password fields receive focus on an error.
void TFormRegistrasi::btnKirimClick() {
    const RegistrationEntries e = entries();
    const ValidationResult check = validateInput(e);
    if (!check.valid) {
        dialogs_.error(check.message);
        if (check.focus == RegistrationField::Alamat)
            c_.edAlamat->setFocus();
        else if (check.focus == RegistrationField::Pass1)
            c_.edPass1->setFocus();
        else if (check.focus == RegistrationField::Pass2)
            c_.edPass2->setFocus();
        return;
    }
    if (RequestTask) {
        dialogs_.information(kPleaseWait);
        return;
    }
    // Read both photos now, so a missing one is reported before anything is sent.
    const auto identity = readPhotoFile(e.foto);
    // The profile photo is read only if the identity photo was read, so the message names the
    // first file that failed. For example, a readable identity photo with a missing profile photo
    // reports e.fotoProfil.
    const auto profile = identity ? readPhotoFile(e.fotoProfil) : std::nullopt;
    if (!identity || !profile) {
        dialogs_.error("Foto tidak dapat dibaca : " + (identity ? e.fotoProfil : e.foto));
        return;
    }
    const RegionIds ids{regionDicts_[0].idOf(*e.provinsi), regionDicts_[1].idOf(*e.kota),
                        regionDicts_[2].idOf(*e.kecamatan), regionDicts_[3].idOf(*e.kelurahan)};
    const std::string record = buildRegistrationRecord(kAccountClientId, e, ids);

    c_.btnKirim->setEnabled(false);
    setRegionsEnabled(false);
    auto answer = std::make_shared<Json>();
    TaskSpec spec;
    spec.label = "executeRegister";
    spec.params.set("data", record).set("identitas", e.foto).set("foto", e.fotoProfil);
    spec.worker = [fetch = fetch_,
                   request =
                       registrationRequest(baseUrl_, kAccountClientId, record, *identity, *profile),
                   answer](Task&) { *answer = registrationAnswer(guardedFetch(fetch, request)); };
    spec.onCompleted = [this, alive = std::weak_ptr<bool>(alive_), answer](Task&) {
        if (alive.lock())
            executeRegisterTerminated(*answer);
    };
    // Set before the task starts, so a close attempt during sending shows the registration-running
    // message.
    registering_ = true;
    RequestTask = tasks_.start(std::move(spec));
}

// RequestTask and registering_ are cleared before the verdict is shown, so a refused registration
// can be sent again at once; only a successful one closes the window.
void TFormRegistrasi::executeRegisterTerminated(const Json& answer) {
    RequestTask.reset();
    registering_ = false;
    c_.btnKirim->setEnabled(true);
    const RegistrationVerdict verdict = judgeRegistration(answer);
    switch (verdict.outcome) {
    case RegistrationOutcome::NoAnswer:
        dialogs_.warning(verdict.message);
        break;
    case RegistrationOutcome::Registered:
        dialogs_.information(verdict.message);
        close();
        break;
    case RegistrationOutcome::Refused:
        dialogs_.error(verdict.message);
        break;
    }
}

// The flag is raised even when the close is refused, so a region request in flight discards its
// answer and ends the chain at its level. The registration worker does not read this flag.
bool TFormRegistrasi::FormCloseQuery() {
    *SignalCancelled = true;
    if (RequestTask) {
        dialogs_.information(registering_ ? kRegistrationRunning : kPleaseWait);
        return false;
    }
    regionDicts_ = {};
    return true;
}

void TFormRegistrasi::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// An empty result means the chooser was cancelled or missing, and the previous path stays.
void TFormRegistrasi::pickFile(bool identity) {
    const QString path = chooseFile_ ? chooseFile_(this) : QString();
    if (path.isEmpty())
        return;
    (identity ? c_.edFoto : c_.edFotoProfil)->setText(path);
}

void TFormRegistrasi::setRegionsEnabled(bool enabled) {
    for (QComboBox* combo : c_.regions)
        combo->setEnabled(enabled);
}

void TFormRegistrasi::setRequestingShown(bool shown) {
    for (QLabel* label : c_.requestingLabels)
        label->setVisible(shown);
}

// The pointer position is mapped into form coordinates because the box geometries are in form
// coordinates. A non-zero count from wheelLines scrolls that box one step in the direction of its
// sign.
bool TFormRegistrasi::wheelOverBox(QEvent* event) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint at = mapFromGlobal(wheel->globalPosition().toPoint());
    bool handled = false;
    for (QScrollArea* box : {c_.ScrollBox1, c_.ScrollBox2}) {
        const QRect r = box->geometry();
        const int lines = wheelLines(at.x(), at.y(), {r.x(), r.y(), r.width(), r.height()},
                                     wheel->angleDelta().y());
        if (lines == 0)
            continue;
        box->verticalScrollBar()->triggerAction(lines < 0 ? QAbstractSlider::SliderSingleStepSub
                                                          : QAbstractSlider::SliderSingleStepAdd);
        handled = true;
    }
    return handled;
}

// A wheel event is consumed only when a box scrolled; otherwise it goes on to the watched widget
// as usual.
bool TFormRegistrasi::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel)
        return wheelOverBox(event);
    return QWidget::eventFilter(watched, event);
}

} // namespace sumberlaras
