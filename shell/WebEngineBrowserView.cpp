/*
 * Forwards BrowserView calls to the page of a QWebEngineView that is made on first use. Each call
 * runs on the owner's thread and is skipped if the view or page is gone by then. load and reload
 * set loading_; scripts requested while it is set are gathered into one named page script that
 * runs once the new document has loaded, rather than in the old document. The page's loadStarted
 * and loadFinished hooks clear that state, but only for a finish that comes after the requested
 * load has started.
 */
#include "shell/WebEngineBrowserView.h"

#include <utility>

#include <QThread>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace sumberlaras {

namespace {
// Runs the script once the document has fully loaded.
QString whenComplete(const QString& script) {
    // The script's code runs at once if the document is already complete, otherwise on the
    // window's load event. The "\n" before "};" stops a trailing // comment in the script from
    // hiding the closing brace.
    return QStringLiteral("(function(){var f=function(){") + script +
           QStringLiteral("\n};if(document.readyState==='complete')f();"
                          "else window.addEventListener('load',f);})();");
}
// Each new pending script is found and removed by this name before another is inserted, so a page
// holds at most one.
const QString kPendingName = QStringLiteral("pending-after-load");

void removePending(QWebEnginePage* page) {
    if (!page)
        return;
    for (const QWebEngineScript& s : page->scripts().find(kPendingName))
        page->scripts().remove(s);
}
} // namespace

template <class Fn> void WebEngineBrowserView::onViewThread(Fn fn) {
    // On the owner's thread the call runs directly; view() may create the view here.
    if (QThread::currentThread() == owner_->thread()) {
        if (view() && page_)
            fn(page_.data());
        return;
    }
    // The owner also owns this adapter: calls still queued when it goes are dropped with it.
    QMetaObject::invokeMethod(
        owner_,
        [this, fn] {
            // Checked again when the queued call runs, because the view or page may have gone
            // after the call was queued.
            if (view() && page_)
                fn(page_.data());
        },
        Qt::QueuedConnection);
}

WebEngineBrowserView::WebEngineBrowserView(QObject* owner, ViewFactory make)
    : owner_(owner), make_(std::move(make)) {}

QWebEngineView* WebEngineBrowserView::view() {
    // After the first successful creation, the stored pointer is returned even if the widget has
    // since gone. A null from the factory leaves made_ false, so a later call tries again.
    if (made_)
        return view_.data();
    QWebEngineView* v = make_();
    if (!v)
        return nullptr;
    made_ = true;
    view_ = v;
    page_ = v->page();
    // On the page, which outlives the widget showing it.
    QWebEnginePage* page = page_.data();
    // The page is the context object, so these connections end when the page is destroyed.
    startedConnection_ =
        QObject::connect(page, &QWebEnginePage::loadStarted, page, [this] { started_ = true; });
    loaded_ = QObject::connect(page, &QWebEnginePage::loadFinished, page, [this](bool) {
        // A load that was already running when load() was called finishes before the new load
        // starts; started_ is still false at that point, so the collected scripts survive it.
        if (!loading_ || !started_)
            return; // the end of an earlier load
        loading_ = false;
        // Once they have run, the collected scripts are dropped and the page script is removed, so
        // later navigations do not run them again.
        pendingScripts_.clear();
        removePending(page_.data());
    });
    return view_.data();
}

void WebEngineBrowserView::load(const std::string& url) {
    const QUrl target(QString::fromStdString(url));
    onViewThread([this, target](QWebEnginePage* page) {
        loading_ = true;
        // Reset so that a finish from an earlier load is not taken for this one.
        started_ = false;
        pendingScripts_.clear();
        removePending(page);
        page->load(target);
    });
}

void WebEngineBrowserView::reload() {
    onViewThread([this](QWebEnginePage* page) {
        loading_ = true;
        started_ = false;
        pendingScripts_.clear();
        removePending(page);
        page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    });
}

void WebEngineBrowserView::runScript(const std::string& script) {
    const QString text = QString::fromStdString(script);
    onViewThread([this, text](QWebEnginePage* page) {
        // With no load pending, the script runs in the current document.
        if (!loading_) {
            page->runJavaScript(text);
            return;
        }
        // Runs in the new document as soon as it is parsed.
        pendingScripts_.push_back(text);
        removePending(page);
        QWebEngineScript pending;
        pending.setName(kPendingName);
        pending.setInjectionPoint(QWebEngineScript::DocumentReady);
        pending.setWorldId(QWebEngineScript::MainWorld);
        pending.setRunsOnSubFrames(false);
        pending.setSourceCode(whenComplete(pendingScripts_.join(QStringLiteral(";\n"))));
        page->scripts().insert(pending);
    });
}

} // namespace sumberlaras
