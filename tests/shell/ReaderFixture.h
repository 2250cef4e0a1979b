#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include "base/Ticker.h"
#include "reader/face/AnnotationTools.h"
#include "reader/face/NotesExport.h"
#include "reader/face/ReaderFace.h"
#include "reader/face/ReturnDesk.h"
#include "reader/view/PdfControl.h"
#include "service/Envelope.h"
#include "tests/shell/ShellFixture.h"

namespace sumberlaras::testing {

// The program against the stand-in, signed in, with the reader's timers in
// the test's hand.
class ReaderFixture : public ShellFixture {
protected:
    static constexpr const char* kLongBook = "121"; // 48 body pages

    ReaderFixture() {
        readerTicker = [] { return std::make_unique<ManualTicker>(); };
        readerClock = &clock;
    }

    ManualClock clock;
    std::string shownDetail_;

    ReaderFace& reader() { return main->reader(); }
    bridge::Catalogue& catalogue() { return main->catalogue(); }
    ManualTicker& idleTimer(int tab) {
        return static_cast<ManualTicker&>(*reader().tab(tab).TimerIdle);
    }
    ManualTicker& statusTimer(int tab) {
        return static_cast<ManualTicker&>(*reader().tab(tab).TimerChecking);
    }
    TPdfControl* view(int tab) { return reader().tab(tab).view; }
    template <class W> W* control(const char* name) {
        return reader().findChild<W*>(QString::fromLatin1(name));
    }
    bool readerInFront() {
        auto* faces = static_cast<QStackedWidget*>(main->PanelReader()->parentWidget());
        return faces->currentWidget() == main->PanelReader();
    }

    void signedIn() {
        startAtLogin();
        signInAndWaitForHome();
    }

    // The detail page of book `id` in Chromium3, with its read button.
    bool showDetail(const std::string& id) {
        shownDetail_ = id;
        // The answer to this request, not the one before it (held, so that
        // the new one cannot take its address).
        const JsonPtr before = splash->SawiraLib()->FDetailContentJson.get();
        // The home page may be written again (its next sections) just then:
        // the call goes only into a loaded page with `app`, and again if that
        // page went before its call reached the program.
        const std::string call = "app.detail(" + jsString(id) + ")";
        auto answered = [&] {
            const JsonPtr d = splash->SawiraLib()->FDetailContentJson.get();
            return d && d != before && d->contains("data") && readText((*d)["data"], "id") == id;
        };
        const bool asked = spinUntil([&] {
            return callInPage(ViewId::Chromium1, call) &&
                   spinUntil(answered, std::chrono::seconds(3));
        });
        if (!asked)
            return false;
        return spinUntil([&] {
            return pageOf(ViewId::Chromium3) == "detail.html" &&
                   js(ViewId::Chromium3,
                      QString::fromStdString(
                          "document.readyState === 'complete' && "
                          "typeof app === 'object' && !!document.querySelector(" +
                          jsString(bacaButton(id)) + ")"))
                       .toBool();
        });
    }
    // BACA of the book last shown. The detail page is written again after each
    // opening, so only the button of that book is pressed, in whichever copy
    // of the page is shown when the press lands.
    void pressBaca() { ASSERT_TRUE(pressInPage(ViewId::Chromium3, bacaButton(shownDetail_))); }
    static std::string bacaButton(const std::string& id) {
        return ".btn-baca[onClick=\"app.baca('" + id + "')\"]";
    }

    // The opening under way has ended, whatever its outcome.
    bool openingEnded() {
        return spinUntil([&] { return !catalogue().isOpeningBook; }, std::chrono::seconds(30));
    }

    // Detail page, BACA, and the book open in a tab.
    bool openFromDetail(const std::string& id) {
        if (!showDetail(id))
            return false;
        const int before = catalogue().readCount;
        pressBaca();
        // A quick service opens the book between two looks at the flag: wait for the count.
        return spinUntil([&] { return catalogue().readCount == before + 1; },
                         std::chrono::seconds(30)) &&
               openingEnded();
    }

    // Requests the stand-in received for `path`, oldest first.
    std::vector<Json> calls(const std::string& path) {
        std::vector<Json> out;
        for (const auto& entry : standin.log())
            if (entry.value("path", "") == path)
                out.push_back(entry);
        return out;
    }
    std::vector<std::string> apiPaths() {
        std::vector<std::string> out;
        for (const auto& entry : standin.log()) {
            const std::string p = entry.value("path", "");
            if (p.starts_with("/api/"))
                out.push_back(p);
        }
        return out;
    }
    bool waitForCalls(const std::string& path, size_t n) {
        return spinUntil([&] { return calls(path).size() >= n; }, std::chrono::seconds(20));
    }

    // The return button of the active tab, answered with `answer`.
    void returnActiveBook(DialogAnswer answer = DialogAnswer::Yes) {
        dialogs.answerNext(answer);
        control<QToolButton>("btnReturn")->click();
    }
};

} // namespace sumberlaras::testing
