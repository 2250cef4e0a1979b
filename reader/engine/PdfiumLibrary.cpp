/*
 * Loads the PDFium shared library at run time with dlopen, fills a table of function pointers from
 * it, and initialises it once per process. Every call into it is serialised behind one recursive
 * mutex. api() is the entry point: under the lock it opens the library from the configured folder
 * on first use and keeps it in a process state that is never destroyed. Lock records which threads
 * had to wait, and letWaitersIn uses that record so a long-running thread can pause between locked
 * steps and let a waiting thread in. The folder only affects which file is loaded if it is set
 * before the first api() call.
 */
#include "reader/engine/PdfiumLibrary.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "reader/engine/PdfTypes.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace sumberlaras::pdfium {

namespace {

// readlink does not null-terminate, so the returned length builds the string, and one byte of the
// buffer is kept spare. On failure the current folder "." is used. For example, "/opt/app/reader"
// gives "/opt/app".
std::string executableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The default folder is computed once, when state() first builds this struct; library stays null
// until api() loads it.
struct ProcessState {
    std::string folder = executableFolder() + "/x86";
    std::unique_ptr<Library> library;
};

// Allocated with new and never deleted, so the loaded library stays usable while static
// destructors run; the shown functions touch it only under the lock.
ProcessState& state() {
    static auto* s = new ProcessState; // never destroyed, see api()
    return *s;
}

// Throws with the missing symbol's name; otherwise casts dlsym's void* to the slot's function
// pointer type.
template <typename F> void resolve(void* module, const char* name, F& slot) {
    void* symbol = ::dlsym(module, name);
    if (!symbol)
        throw EPdfError(std::string("PDFium function not found: ") + name);
    slot = reinterpret_cast<F>(symbol);
}

// A function the program can do without: null when the library lacks it.
template <typename F> void resolveOptional(void* module, const char* name, F& slot) {
    slot = reinterpret_cast<F>(::dlsym(module, name));
}

} // namespace

// RTLD_NOW binds every symbol at load time, so an incomplete library fails here rather than at a
// later call. dlerror's text is appended when it has any.
std::unique_ptr<Library> Library::open(const std::string& file) {
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        throw EPdfError("PDFium library not found: " + file +
                        (why ? std::string(" (") + why + ")" : ""));
    }
    std::unique_ptr<Library> lib(new Library);
    lib->module_ = module;
    Api& a = lib->api_;
#define SUMBERLARAS_RESOLVE(name) resolve(module, #name, a.name)
    // A missing function throws before FPDF_InitLibrary runs; the unique_ptr then destroys the
    // partly filled Library during unwinding.
    try {
        SUMBERLARAS_RESOLVE(FPDF_InitLibrary);
        SUMBERLARAS_RESOLVE(FPDF_DestroyLibrary);
        SUMBERLARAS_RESOLVE(FPDF_GetLastError);
        SUMBERLARAS_RESOLVE(FPDF_LoadMemDocument64);
        SUMBERLARAS_RESOLVE(FPDF_CloseDocument);
        SUMBERLARAS_RESOLVE(FPDF_GetPageCount);
        SUMBERLARAS_RESOLVE(FPDF_GetPageSizeByIndex);
        SUMBERLARAS_RESOLVE(FPDF_LoadPage);
        SUMBERLARAS_RESOLVE(FPDF_ClosePage);
        SUMBERLARAS_RESOLVE(FPDF_RenderPageBitmap);
        resolveOptional(module, "FPDF_RenderPageBitmapWithColorScheme_Start",
                        a.FPDF_RenderPageBitmapWithColorScheme_Start);
        resolveOptional(module, "FPDF_RenderPage_Continue", a.FPDF_RenderPage_Continue);
        resolveOptional(module, "FPDF_RenderPage_Close", a.FPDF_RenderPage_Close);
        SUMBERLARAS_RESOLVE(FPDFPage_CountObjects);
        SUMBERLARAS_RESOLVE(FPDFPage_GetObject);
        SUMBERLARAS_RESOLVE(FPDFPageObj_GetType);
        SUMBERLARAS_RESOLVE(FPDFPageObj_GetBounds);
        SUMBERLARAS_RESOLVE(FPDF_DeviceToPage);
        SUMBERLARAS_RESOLVE(FPDF_PageToDevice);
        SUMBERLARAS_RESOLVE(FPDFBitmap_CreateEx);
        SUMBERLARAS_RESOLVE(FPDFBitmap_FillRect);
        SUMBERLARAS_RESOLVE(FPDFBitmap_Destroy);
        SUMBERLARAS_RESOLVE(FPDFText_LoadPage);
        SUMBERLARAS_RESOLVE(FPDFText_ClosePage);
        SUMBERLARAS_RESOLVE(FPDFText_CountChars);
        SUMBERLARAS_RESOLVE(FPDFText_GetUnicode);
        SUMBERLARAS_RESOLVE(FPDFText_GetText);
        SUMBERLARAS_RESOLVE(FPDFText_GetCharBox);
        SUMBERLARAS_RESOLVE(FPDFText_CountRects);
        SUMBERLARAS_RESOLVE(FPDFText_GetRect);
        SUMBERLARAS_RESOLVE(FPDFText_GetBoundedText);
        SUMBERLARAS_RESOLVE(FPDFText_FindStart);
        SUMBERLARAS_RESOLVE(FPDFText_FindNext);
        SUMBERLARAS_RESOLVE(FPDFText_FindPrev);
        SUMBERLARAS_RESOLVE(FPDFText_GetSchResultIndex);
        SUMBERLARAS_RESOLVE(FPDFText_GetSchCount);
        SUMBERLARAS_RESOLVE(FPDFText_FindClose);
        SUMBERLARAS_RESOLVE(FPDFLink_LoadWebLinks);
        SUMBERLARAS_RESOLVE(FPDFLink_CountWebLinks);
        SUMBERLARAS_RESOLVE(FPDFLink_GetURL);
        SUMBERLARAS_RESOLVE(FPDFLink_CountRects);
        SUMBERLARAS_RESOLVE(FPDFLink_GetRect);
        SUMBERLARAS_RESOLVE(FPDFLink_CloseWebLinks);
        SUMBERLARAS_RESOLVE(FPDF_StructTree_GetForPage);
        SUMBERLARAS_RESOLVE(FPDF_StructTree_Close);
        SUMBERLARAS_RESOLVE(FPDF_StructTree_CountChildren);
        SUMBERLARAS_RESOLVE(FPDF_StructTree_GetChildAtIndex);
        SUMBERLARAS_RESOLVE(FPDF_StructElement_GetType);
        SUMBERLARAS_RESOLVE(FPDF_StructElement_CountChildren);
        SUMBERLARAS_RESOLVE(FPDF_StructElement_GetChildAtIndex);
        SUMBERLARAS_RESOLVE(FPDF_StructElement_GetChildMarkedContentID);
        SUMBERLARAS_RESOLVE(FPDFText_GetTextObject);
        SUMBERLARAS_RESOLVE(FPDFPageObj_GetMarkedContentID);
        SUMBERLARAS_RESOLVE(FPDFBookmark_GetFirstChild);
        SUMBERLARAS_RESOLVE(FPDFBookmark_GetNextSibling);
        SUMBERLARAS_RESOLVE(FPDFBookmark_GetTitle);
        SUMBERLARAS_RESOLVE(FPDFBookmark_GetCount);
        SUMBERLARAS_RESOLVE(FPDFBookmark_GetDest);
        SUMBERLARAS_RESOLVE(FPDFBookmark_GetAction);
        SUMBERLARAS_RESOLVE(FPDFAction_GetType);
        SUMBERLARAS_RESOLVE(FPDFAction_GetDest);
        SUMBERLARAS_RESOLVE(FPDFDest_GetDestPageIndex);
    } catch (...) {
        // Without this, the destructor would call FPDF_DestroyLibrary on a library that was never
        // initialised; it still dlcloses the module.
        lib->api_.FPDF_DestroyLibrary = nullptr; // never initialised
        throw;
    }
#undef SUMBERLARAS_RESOLVE
    // Initialisation runs under the process lock, so no other PDFium call can overlap it.
    Lock lock(mutex());
    a.FPDF_InitLibrary();
    return lib;
}

// Shuts PDFium down before unloading it: dlclose first would unmap the code that
// FPDF_DestroyLibrary runs.
Library::~Library() {
    if (api_.FPDF_DestroyLibrary) {
        Lock lock(mutex());
        api_.FPDF_DestroyLibrary();
    }
    if (module_)
        ::dlclose(module_);
}

// Never freed, so handles destroyed during static destruction can still lock it. It is recursive
// because locked functions such as api() may be reached while the same thread already holds it.
std::recursive_mutex& mutex() {
    static auto* m = new std::recursive_mutex; // outlives every handle
    return *m;
}

namespace {
// Number of threads currently blocked inside Lock's constructor.
std::atomic<int> waiting{0};
// When a thread last had to wait, and which: a thread that waited is busy with
// a run of PDFium calls (a page change, then its paint) that should not be cut.
std::atomic<std::chrono::steady_clock::rep> lastWait{0};
// Hash of the thread that last had to wait, compared with thisThread() in letWaitersIn.
std::atomic<std::size_t> lastWaiter{0};

std::size_t thisThread() {
    return std::hash<std::thread::id>{}(std::this_thread::get_id());
}
} // namespace

// A free mutex is taken without touching the counters. Only a thread that blocks is counted while
// it waits; once it has the lock, it is recorded as the last waiter, along with the time.
Lock::Lock(std::recursive_mutex& m) : m_(m) {
    if (m_.try_lock())
        return;
    ++waiting;
    m_.lock();
    --waiting;
    lastWaiter = thisThread();
    lastWait = std::chrono::steady_clock::now().time_since_epoch().count();
}

// First yields for up to 5 ms while any thread is counted as waiting. Then, if another thread got
// the lock after waiting less than 20 ms ago, sleeps 2 ms. Example: the UI thread waited and got
// the lock at t, and a worker calls this at t+8 ms; 8 < 20, so the worker sleeps. With lastWait
// still 0, the elapsed time is huge and no sleep happens.
void letWaitersIn() {
    using namespace std::chrono;
    const auto limit = steady_clock::now() + milliseconds(5);
    while (waiting.load() > 0 && steady_clock::now() < limit)
        std::this_thread::yield();
    // Another thread waited a moment ago: give it the rest of its run first.
    const steady_clock::duration since =
        steady_clock::now().time_since_epoch() - steady_clock::duration(lastWait.load());
    if (lastWaiter.load() != thisThread() && since < milliseconds(20))
        std::this_thread::sleep_for(milliseconds(2));
}

// Changing the folder after the library is loaded changes libraryFile() but not the library
// already in use.
void setLibraryFolder(const std::string& folder) {
    Lock lock(mutex());
    state().folder = folder;
}

std::string libraryFolder() {
    Lock lock(mutex());
    return state().folder;
}

// Same file name that api() opens from the folder.
std::string libraryFile() {
    return libraryFolder() + "/libpdfium.so";
}

// If open throws, library stays null, so the next call tries again. The returned reference
// outlives the lock because s.library is only ever assigned while null.
const Api& api() {
    Lock lock(mutex());
    ProcessState& s = state();
    if (!s.library)
        s.library = Library::open(s.folder + "/libpdfium.so");
    return s.library->api();
}

} // namespace sumberlaras::pdfium
