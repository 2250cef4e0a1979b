// speech-dispatcher through libspeechd: one connection, opened and used on a
// thread of its own; its events thread's callbacks are routed to the engine
// and posted to the owner.
#include "reader/speech/SpeechDispatcher.h"

#include <sys/socket.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include <speech-dispatcher/libspeechd.h>

#include "reader/speech/SpeechdConnection.h"

namespace sumberlaras::speech {

namespace {

struct StopCommand {};
using Command = std::variant<SpeechRequest, StopCommand>;

// What the engine, its thread and the library's callbacks share.
struct Shared final : SpeechdListener, std::enable_shared_from_this<Shared> {
    SpeechEvents events;
    PostToOwner post;

    std::mutex m;
    std::condition_variable wake;
    std::deque<Command> commands;
    bool quitting = false;
    int socket = -1; // while connected, to break a call the daemon never answers

    // The daemon's message ids of the requests sent, and the events that
    // came before their id was known.
    std::map<size_t, int> requestOf;
    struct Early {
        size_t msg;
        std::optional<std::string> mark; // none: the end
    };
    std::deque<Early> early;
    int silencedThrough = 0; // requests up to this one are no longer told

    // Tells the owner, unless the request has been stopped by then. Under m.
    void tell(int request, std::optional<std::string> mark, const std::shared_ptr<Shared>& self) {
        if (request <= silencedThrough)
            return;
        std::weak_ptr<Shared> weak = self;
        post([weak, request, mark = std::move(mark)] {
            const std::shared_ptr<Shared> s = weak.lock();
            if (!s)
                return;
            {
                std::lock_guard lock(s->m);
                if (request <= s->silencedThrough)
                    return;
            }
            if (mark && s->events.mark)
                s->events.mark(request, *mark);
            else if (!mark && s->events.ended)
                s->events.ended(request);
        });
    }

    void told(size_t msg, std::optional<std::string> mark) override {
        std::lock_guard lock(m);
        if (const auto it = requestOf.find(msg); it != requestOf.end())
            tell(it->second, std::move(mark), shared_from_this());
        else if (requestOf.empty() || msg > requestOf.rbegin()->first)
            early.push_back({msg, std::move(mark)}); // its SPEAK has not returned yet
    }
};

class SpeechDispatcherEngine final : public SpeechEngine {
public:
    SpeechDispatcherEngine(SpeechEvents events, PostToOwner post, SpeechDispatcherOptions options)
        : shared_(std::make_shared<Shared>()), options_(std::move(options)) {
        shared_->events = std::move(events);
        shared_->post = std::move(post);
        thread_ = std::thread([this] { run(); });
    }

    ~SpeechDispatcherEngine() override {
        {
            std::lock_guard lock(shared_->m);
            shared_->quitting = true;
            shared_->silencedThrough = lastRequest_;
            // A call the daemon does not answer ends with the socket.
            if (shared_->socket >= 0)
                ::shutdown(shared_->socket, SHUT_RDWR);
        }
        shared_->wake.notify_all();
        thread_.join();
    }

    void speak(SpeechRequest request) override {
        {
            std::lock_guard lock(shared_->m);
            shared_->silencedThrough = lastRequest_;
            lastRequest_ = request.id;
            shared_->commands.emplace_back(std::move(request));
        }
        shared_->wake.notify_all();
    }

    void stop() override {
        {
            std::lock_guard lock(shared_->m);
            shared_->silencedThrough = lastRequest_;
            shared_->commands.emplace_back(StopCommand{});
        }
        shared_->wake.notify_all();
    }

private:
    void tellOwner(std::function<void()> fn) {
        std::weak_ptr<Shared> weak = shared_;
        shared_->post([weak, fn = std::move(fn)] {
            if (const std::shared_ptr<Shared> alive = weak.lock())
                fn();
        });
    }

    void unavailable(const std::string& why) {
        SpeechEvents& e = shared_->events;
        tellOwner([&e, why] {
            if (e.unavailable)
                e.unavailable(why);
        });
    }

    bool send(SPDConnection* c, const SpeechRequest& r) {
        // Each setting is a round trip to the daemon before the first word:
        // only what changed is sent, and nothing is cancelled twice.
        if (mayBeSpeaking_)
            spd_cancel(c);
        const std::string language = r.language.empty() ? "id" : r.language;
        if (!setUp_ || language != language_ || r.voice != voice_) {
            spd_set_language(c, language.c_str());
            if (!r.voice.empty())
                spd_set_synthesis_voice(c, r.voice.c_str());
        }
        if (!setUp_ || r.rate != rate_)
            spd_set_voice_rate(c, r.rate);
        setUp_ = true;
        language_ = language;
        voice_ = r.voice;
        rate_ = r.rate;
        const int msg = spd_say(c, SPD_TEXT, r.ssml.c_str());
        mayBeSpeaking_ = true;
        if (msg < 0)
            return false;
        std::lock_guard lock(shared_->m);
        const auto id = static_cast<size_t>(msg);
        shared_->requestOf[id] = r.id;
        // Only the newest message is spoken; the others' entries can go.
        shared_->requestOf.erase(shared_->requestOf.begin(), shared_->requestOf.find(id));
        std::deque<Shared::Early> early = std::move(shared_->early);
        shared_->early.clear();
        for (Shared::Early& e : early) {
            if (e.msg == id)
                shared_->tell(r.id, std::move(e.mark), shared_);
            else if (e.msg > id)
                shared_->early.push_back(std::move(e));
        }
        return true;
    }

    void run() {
        const std::unique_ptr<SpeechdConnection> c = SpeechdConnection::open(options_, shared_);
        if (!c) {
            unavailable(kSpeechMissing);
            return;
        }
        {
            std::lock_guard lock(shared_->m);
            shared_->socket = c->socket();
        }
        std::vector<Voice> offered = c->voices();
        SpeechEvents& e = shared_->events;
        tellOwner([&e, offered = std::move(offered)]() mutable {
            if (e.ready)
                e.ready(std::move(offered));
        });
        for (;;) {
            Command command;
            {
                std::unique_lock lock(shared_->m);
                shared_->wake.wait(
                    lock, [this] { return shared_->quitting || !shared_->commands.empty(); });
                if (shared_->quitting)
                    break;
                command = std::move(shared_->commands.front());
                shared_->commands.pop_front();
            }
            bool ok = true;
            if (const auto* r = std::get_if<SpeechRequest>(&command)) {
                ok = send(c->get(), *r);
            } else {
                ok = spd_cancel(c->get()) == 0;
                mayBeSpeaking_ = false;
            }
            if (!ok) {
                unavailable(kSpeechLost);
                break;
            }
        }
        std::lock_guard lock(shared_->m);
        shared_->socket = -1;
    }

    std::shared_ptr<Shared> shared_;
    SpeechDispatcherOptions options_;
    int lastRequest_ = 0; // owner's thread only
    // The engine's thread only: what the connection was last set to.
    bool setUp_ = false;
    std::string language_, voice_;
    int rate_ = 0;
    bool mayBeSpeaking_ = false;
    std::thread thread_;
};

} // namespace

std::unique_ptr<SpeechEngine> makeSpeechDispatcher(SpeechEvents events, PostToOwner post,
                                                   SpeechDispatcherOptions options) {
    return std::make_unique<SpeechDispatcherEngine>(std::move(events), std::move(post),
                                                    std::move(options));
}

} // namespace sumberlaras::speech
