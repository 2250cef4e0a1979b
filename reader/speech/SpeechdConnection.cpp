// A libspeechd connection, its address and the routing of its callbacks.
#include "reader/speech/SpeechdConnection.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <speech-dispatcher/libspeechd.h>

#include "reader/speech/SpeechDispatcher.h"

namespace sumberlaras::speech {

namespace {

// libspeechd's callbacks carry the client id and no pointer of ours: the open
// connections by client id, for them to find their listener. Each entry lives
// exactly as long as its connection.
class Routes {
public:
    // A function-local static, built once even when first reached from several threads at a time.
    static Routes& get() {
        static Routes routes;
        return routes;
    }
    void add(std::size_t client, std::weak_ptr<SpeechdListener> listener) {
        std::lock_guard lock(m_);
        // A later connection with the same client id replaces the entry. The pointer is weak, so
        // the route does not keep the listener alive.
        byClient_[client] = std::move(listener);
    }
    void remove(std::size_t client) {
        std::lock_guard lock(m_);
        byClient_.erase(client);
    }
    // Null both for an unknown client and for a listener already destroyed. The returned shared
    // pointer keeps the listener alive while it is told.
    std::shared_ptr<SpeechdListener> find(std::size_t client) {
        std::lock_guard lock(m_);
        const auto it = byClient_.find(client);
        return it == byClient_.end() ? nullptr : it->second.lock();
    }

private:
    std::mutex m_;
    std::map<std::size_t, std::weak_ptr<SpeechdListener>> byClient_;
};

// Called on libspeechd's events thread; an end reaches the listener as no mark at all.
void onEnd(std::size_t msg, std::size_t client, SPDNotificationType) {
    if (const std::shared_ptr<SpeechdListener> l = Routes::get().find(client))
        l->told(msg, std::nullopt);
}

void onMark(std::size_t msg, std::size_t client, SPDNotificationType, char* mark) {
    // A null mark from the library is passed on as an empty name.
    if (const std::shared_ptr<SpeechdListener> l = Routes::get().find(client))
        l->told(msg, std::string(mark ? mark : ""));
}

struct FreeVoices {
    void operator()(SPDVoice** v) const { free_spd_voices(v); }
};

struct FreeAddress {
    void operator()(SPDConnectionAddress* a) const { SPDConnectionAddress__free(a); }
};

// Parses an address as SPEECHD_ADDRESS has it; null for the default.
std::unique_ptr<SPDConnectionAddress, FreeAddress> addressOf(const std::string& text) {
    if (text.empty())
        return nullptr;
    // calloc zeroes every field, so those not set below stay null for SPDConnectionAddress__free.
    auto* a = static_cast<SPDConnectionAddress*>(std::calloc(1, sizeof(SPDConnectionAddress)));
    std::unique_ptr<SPDConnectionAddress, FreeAddress> address(a);
    const std::string unixPrefix = "unix_socket:";
    const std::string inetPrefix = "inet_socket:";
    if (text.rfind(unixPrefix, 0) == 0) {
        a->method = SPD_METHOD_UNIX_SOCKET;
        a->unix_socket_name = strdup(text.substr(unixPrefix.size()).c_str());
    } else if (text.rfind(inetPrefix, 0) == 0) {
        const std::string rest = text.substr(inetPrefix.size());
        // The last colon splits host from port. "inet_socket:host:7000" gives host "host" and port
        // 7000. Without a colon the whole rest is the host and 6560 the port.
        const std::size_t colon = rest.rfind(':');
        a->method = SPD_METHOD_INET_SOCKET;
        a->inet_socket_host = strdup(rest.substr(0, colon).c_str());
        a->inet_socket_port =
            colon == std::string::npos ? 6560 : std::atoi(rest.c_str() + colon + 1);
    } else {
        // Text without a known prefix is taken as a socket path.
        a->method = SPD_METHOD_UNIX_SOCKET;
        a->unix_socket_name = strdup(text.c_str());
    }
    return address;
}

} // namespace

std::unique_ptr<SpeechdConnection>
SpeechdConnection::open(const SpeechDispatcherOptions& options,
                        std::weak_ptr<SpeechdListener> listener) {
    char* error = nullptr;
    const auto address = addressOf(options.address);
    // A null address leaves the choice to the library. Threaded mode gives the connection the
    // events thread that calls onEnd and onMark.
    SPDConnection* c = spd_open2("sumberlaras", "bacakan", nullptr, SPD_MODE_THREADED,
                                 address.get(), options.autospawn ? 1 : 0, &error);
    std::free(error); // the library's own words; the member gets ours
    if (!c)
        return nullptr;
    // The route is added before the callbacks are set, so no event arrives without somewhere to
    // go.
    const auto client = static_cast<std::size_t>(spd_get_client_id(c));
    Routes::get().add(client, std::move(listener));
    // Wrapped before the settings below, so a failing setting returns null while the wrapper's
    // destructor closes the connection and removes its route.
    std::unique_ptr<SpeechdConnection> connection(new SpeechdConnection(c, client));
    c->callback_end = onEnd;
    c->callback_im = onMark;
    // SSML mode makes the marks in the text count, and both notifications are needed for the
    // listener to hear marks and ends.
    if (spd_set_data_mode(c, SPD_DATA_SSML) != 0 ||
        spd_set_notification_on(c, SPD_INDEX_MARKS) != 0 ||
        spd_set_notification_on(c, SPD_END) != 0)
        return nullptr;
    return connection;
}

SpeechdConnection::~SpeechdConnection() {
    spd_close(c_); // its events thread ends here: no callback after it
    // The route is removed only after closing, once no callback can still look it up.
    Routes::get().remove(client_);
}

int SpeechdConnection::socket() const {
    return c_->socket;
}

std::vector<Voice> SpeechdConnection::voices() const {
    std::vector<Voice> out;
    // The list is freed with free_spd_voices when this returns; a null list yields no voices.
    std::unique_ptr<SPDVoice*, FreeVoices> list(spd_list_synthesis_voices(c_));
    for (SPDVoice** v = list.get(); v && *v; ++v)
        out.push_back({(*v)->name ? (*v)->name : "", (*v)->language ? (*v)->language : ""});
    return out;
}

} // namespace sumberlaras::speech
