/*
 * Serves the client API over `server_`. Every API request passes through `handle`, which does
 * these steps in order: it logs the request, and applies any failure planned for the path. It
 * gathers form and query fields, checks the client and session headers, and runs the endpoint. It
 * turns thrown errors into envelopes, applies rewrites, numeric codes and stalls to the finished
 * answer, and finally waits the configured latency. Loopback-only routes under /control drive that
 * behaviour through the shared `ControlState`: planned failures, body rewrites, latency, the
 * version verdict and the request log. `install` adds the control routes and endpoint groups
 * before the catch-all ".*" routes, so that httplib, which tries routes in the order added, sends
 * only otherwise unmatched requests to the catch-alls.
 */
#include "standin/Service.h"

#include "standin/Endpoints.h"

#include "standin/Rewrite.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

namespace standin {
namespace {

std::string queryOf(const httplib::Request& request) {
    // Uses the raw target, not the parsed params, so the query is logged and parsed verbatim.
    // "/a?b=1&c" gives "b=1&c", and a target with no '?' gives "".
    const size_t mark = request.target.find('?');
    return mark == std::string::npos ? "" : request.target.substr(mark + 1);
}

// This is an exact text comparison, so only these three spellings of the loopback address pass,
// including the IPv4-mapped IPv6 form.
bool fromLoopback(const httplib::Request& request) {
    return request.remote_addr == "127.0.0.1" || request.remote_addr == "::1" ||
           request.remote_addr == "::ffff:127.0.0.1";
}

} // namespace

Json envelope(const std::string& code, const std::string& msg) {
    return Json{{"code", code}, {"msg", msg}};
}

void sendJson(httplib::Response& response, const Json& body, int status) {
    response.status = status;
    // The replace handler substitutes U+FFFD for invalid UTF-8 in strings instead of letting
    // `dump` throw. This matters because request bodies and rewritten values can carry arbitrary
    // bytes.
    response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

std::string Service::Call::header(const char* name) const {
    return request.get_header_value(name);
}

std::string Service::Call::required(const char* name) const {
    const std::string* value = findField(fields, name);
    if (!value) {
        throw BadRequest{400, std::string("Parameter ") + name + " wajib diisi"};
    }
    return *value;
}

std::string Service::Call::identifier(const char* name) const {
    std::string value = required(name);
    if (!isIdentifier(value)) {
        throw BadRequest{400, std::string("Parameter ") + name + " tidak valid"};
    }
    return value;
}

// Accepts an optional '-' and then one to nine digits, so the largest magnitude is 999999999 and
// `stoi` cannot overflow. "-12" passes and gives -12, while "-", "+5", "1.0" and "1234567890" are
// all refused with 400.
int Service::Call::integer(const char* name) const {
    const std::string value = required(name);
    size_t digits = value.size() > 0 && value[0] == '-' ? 1 : 0;
    bool ok = value.size() > digits && value.size() - digits <= 9;
    for (size_t i = digits; ok && i < value.size(); ++i) {
        ok = value[i] >= '0' && value[i] <= '9';
    }
    if (!ok) {
        throw BadRequest{400, std::string("Parameter ") + name + " harus berupa angka"};
    }
    return std::stoi(value);
}

Service::Service(Store& store, MediaStore& media, ControlState& control, TlsServer& server,
                 ServiceConfig config)
    : store_(store), media_(media), control_(control), server_(server), config_(std::move(config)) {
}

void Service::install() {
    // Bodies over 32 MiB are refused by httplib before any handler runs; they reach the error
    // handler below.
    server_.set_payload_max_length(32 * 1024 * 1024);
    server_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            // Anything thrown past `handle` and the control wrappers ends here as a generic 500
            // envelope, without the error text.
            sendJson(response, envelope("500", "Kesalahan pada server"), 500);
        });
    // Requests httplib itself refuses (a malformed head, a body too large)
    // still get an envelope.
    server_.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // httplib calls this for any answer of status 400 or more, including routed ones. The
        // empty-body check keeps envelopes already written by `handle`. The provider check leaves
        // streamed answers alone, and the drop flag leaves a dropped answer with its empty body.
        if (response.body.empty() && !response.content_provider_ &&
            !currentExchange().dropRequested) {
            sendJson(response,
                     envelope(std::to_string(response.status), "Permintaan tidak dapat diproses"),
                     response.status);
        }
    });
    installControl();
    // Every endpoint group gets the same references, so they share one store, media store, control
    // state and config.
    const EndpointDeps deps{store_, media_, control_, config_};
    installSessionEndpoints(*this, deps);
    installCatalogueEndpoints(*this, deps);
    installReadingEndpoints(*this, deps);
    installAccountEndpoints(*this, deps);
    installFileEndpoints(*this, deps);
    // Anything else: a failure envelope, logged like every other request.
    const Endpoint unknown = [](const Call&, httplib::Response& response) {
        sendJson(response, envelope("404", "Alamat tidak dikenal"), 404);
    };
    get(".*", Access::Open, unknown);
    post(".*", Access::Open, unknown);
    server_.Put(".*", [this, unknown](const httplib::Request& rq, httplib::Response& rs) {
        handle(rq, rs, Access::Open, unknown);
    });
    server_.Delete(".*", [this, unknown](const httplib::Request& rq, httplib::Response& rs) {
        handle(rq, rs, Access::Open, unknown);
    });
}

void Service::get(const std::string& pattern, Access access, Endpoint endpoint) {
    // The handler captures `this`, so the `Service` must outlive the server's use of its routes.
    server_.Get(pattern, [this, access, endpoint = std::move(endpoint)](
                             const httplib::Request& request, httplib::Response& response) {
        handle(request, response, access, endpoint);
    });
}

void Service::post(const std::string& pattern, Access access, Endpoint endpoint) {
    server_.Post(pattern, [this, access, endpoint = std::move(endpoint)](
                              const httplib::Request& request, httplib::Response& response) {
        handle(request, response, access, endpoint);
    });
}

Service::Endpoint Service::json(JsonEndpoint endpoint) {
    return [endpoint = std::move(endpoint)](const Call& call, httplib::Response& response) {
        // The status is left to `sendJson`'s default. A `JsonEndpoint` that needs another status
        // has to throw `BadRequest`.
        sendJson(response, endpoint(call));
    };
}

void Service::logRequest(const httplib::Request& request) {
    Json headers = Json::array();
    // Headers go in as [name, value] pairs in the order kept by the exchange, so repeated headers
    // are all recorded.
    for (const auto& [name, value] : currentExchange().rawHeaders) {
        headers.push_back(Json::array({name, value}));
    }
    Json entry{
        {"method", request.method},  {"path", request.path},
        {"query", queryOf(request)}, {"headers", std::move(headers)},
        {"body", request.body},      {"content_type", request.get_header_value("Content-Type")}};
    if (!request.files.empty()) {
        // httplib hands multipart bodies over as parts, not as bytes.
        Json parts = Json::array();
        for (const auto& [name, part] : request.files) {
            Json item{{"name", part.name},
                      {"filename", part.filename},
                      {"content_type", part.content_type},
                      {"size", part.content.size()}};
            // Only parts without a filename, which are plain form fields, have their content
            // logged. File parts are logged by size alone.
            if (part.filename.empty()) {
                item["content"] = part.content;
            }
            parts.push_back(std::move(item));
        }
        entry["parts"] = std::move(parts);
    }
    control_.record(std::move(entry));
}

void Service::pause(int ms) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // In slices, so that a stop is not held up; the last one no longer than what is left.
    for (auto now = std::chrono::steady_clock::now(); !server_.stopping() && now < until;
         now = std::chrono::steady_clock::now()) {
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            until - now, std::chrono::milliseconds(20)));
    }
}

// True when the failure replaces the answer entirely.
bool Service::applyFailure(const Failure& failure, httplib::Response& response) {
    // Each mode returning true writes the whole answer, and `handle` then skips the endpoint.
    // Delay, Stall and Numeric return false: Delay waits and lets normal handling go on, while
    // Stall and Numeric act on the finished answer at the end of `handle`.
    switch (failure.mode) {
    case FailureMode::Http500:
        sendJson(response, envelope("500", "Internal Server Error"), 500);
        return true;
    case FailureMode::Http404:
        sendJson(response, envelope("404", "Not Found"), 404);
        return true;
    case FailureMode::Empty:
        response.status = 200;
        response.set_content("", "application/json");
        return true;
    case FailureMode::Array:
        response.status = 200;
        response.set_content(R"([{"code":"200","msg":"OK"}])", "application/json");
        return true;
    case FailureMode::Html:
        response.status = 200;
        response.set_content("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                             "<body><h1>Bad Gateway</h1></body></html>",
                             "text/html");
        return true;
    case FailureMode::Broken:
        // The body is cut off inside a string, so it is not valid JSON.
        response.status = 200;
        response.set_content(R"({"code":"200","msg":"OK","data":[{"id_konten":"1)",
                             "application/json");
        return true;
    case FailureMode::Delay:
        pause(failure.delayMs);
        return false;
    case FailureMode::Drop:
        // The body stays empty, and the flag also stops the error handler from filling in an
        // envelope for this 500.
        currentExchange().dropRequested = true;
        response.status = 500;
        return true;
    case FailureMode::Stall:
    case FailureMode::Numeric:
        return false;
    case FailureMode::Oversized:
    case FailureMode::OversizedChunked:
        serveOversized(response, failure);
        return true;
    }
    // This is reached only for a value outside the listed enumerators, which is then handled
    // normally.
    return false;
}

void Service::serveOversized(httplib::Response& response, const Failure& failure) {
    // Made as it is sent, so a document of any size costs the stand-in no memory.
    const auto size = static_cast<size_t>(std::max<int64_t>(failure.size, 0));
    auto fill = [](size_t offset, size_t length, httplib::DataSink& sink) {
        constexpr std::string_view head = "%PDF-1.4\n";
        // Each call writes at most 64 KiB. The first nine bytes of the stream are the PDF header
        // and the rest are '%'. At offset 4, for example, the chunk starts with "-1.4\n".
        std::string chunk(std::min<size_t>(length, 64 * 1024), '%');
        for (size_t i = 0; i < chunk.size() && offset + i < head.size(); ++i) {
            chunk[i] = head[offset + i];
        }
        return sink.write(chunk.data(), chunk.size());
    };
    response.status = 200;
    if (failure.mode == FailureMode::Oversized) {
        response.set_content_provider(
            size, "application/pdf",
            [this, fill](size_t offset, size_t length, httplib::DataSink& sink) {
                // With a declared length, httplib sends a Content-Length of `size` and asks for
                // ranges until it is reached. Returning false while stopping ends the transfer.
                return !server_.stopping() && fill(offset, length, sink);
            });
        return;
    }
    // Chunked: the client learns the size only by reading it all.
    response.set_chunked_content_provider(
        "application/pdf", [this, fill, size](size_t offset, httplib::DataSink& sink) {
            // The chunked provider has no length of its own, so it ends the stream once `offset`
            // reaches the clamped size.
            if (offset >= size) {
                sink.done();
                return true;
            }
            return !server_.stopping() && fill(offset, size - offset, sink);
        });
}

void Service::sendCodeAsNumber(httplib::Response& response) {
    // Only an object whose "code" is a string of one to nine digits is changed: "200" becomes 200.
    // Anything else, including a non-JSON body, is left as it is. The status is kept, and the
    // Content-Type becomes the JSON type used by `sendJson`.
    Json body = Json::parse(response.body, nullptr, false);
    if (!body.is_object() || !body.contains("code") || !body["code"].is_string()) {
        return;
    }
    const std::string code = body["code"].get<std::string>();
    if (code.empty() || code.size() > 9 ||
        code.find_first_not_of("0123456789") != std::string::npos) {
        return;
    }
    body["code"] = std::stoi(code);
    sendJson(response, body, response.status);
}

void Service::stall(httplib::Response& response, int delayMs) {
    // The body moves into a shared string, so every copy of the provider lambda refers to the same
    // bytes.
    auto body = std::make_shared<std::string>(std::move(response.body));
    if (body->empty()) {
        // An empty body becomes one space, so the declared length is never zero. Half of one byte
        // rounds down, so nothing is written before the stall.
        body->push_back(' ');
    }
    auto type = response.get_header_value("Content-Type");
    response.body.clear();
    response.set_content_provider(
        body->size(), type.empty() ? "application/json" : type,
        [this, body, delayMs](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset == 0) {
                // Content-Length announces the full body, but only the first half is sent. A
                // 200-byte body, for example, sends 100 bytes.
                sink.write(body->data(), body->size() / 2);
            }
            // Then nothing until the delay is over, and the connection closes short.
            pause(delayMs);
            return false;
        });
}

void Service::handle(const httplib::Request& request, httplib::Response& response, Access access,
                     const Endpoint& endpoint) {
    logRequest(request);
    // The failure is looked up by path alone, so the query string does not affect which plan
    // applies.
    const std::optional<Failure> failure = control_.takeFailure(request.path);
    if (failure && applyFailure(*failure, response)) {
        // An answer replaced by a failure still waits the configured latency, like a normal one.
        pause(control_.latencyMs());
        return;
    }
    Call call{request, {}, {}};
    // `rfind` at position 0 is a prefix test, so a Content-Type with a charset parameter still
    // counts as a form.
    if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) ==
        0) {
        call.fields = parseForm(request.body);
    }
    // Query fields are appended after any body fields, so both sources end up in one list.
    for (auto& field : parseForm(queryOf(request))) {
        call.fields.push_back(std::move(field));
    }
    try {
        // Every route that is not Open requires this exact CLIENTID. Otherwise the request is
        // refused with 403 before any session check.
        if (access != Access::Open && call.header("CLIENTID") != "396") {
            throw BadRequest{403, "CLIENTID tidak dikenal"};
        }
        if (access == Access::Member) {
            const std::string key = call.header("KEY"), user = call.header("USERID");
            const std::string level = call.header("USERLEVEL"), uuid = call.header("UUID");
            if (key.empty() || user.empty() || level.empty() || uuid.empty()) {
                throw BadRequest{401, "Sesi tidak ditemukan, silakan masuk terlebih dahulu"};
            }
            if (!store_.sessionLive(user, key, uuid, level)) {
                // The account was signed in elsewhere (or signed out): the
                // client recognises exactly this answer.
                throw Refusal{"500", "Auth Failed"};
            }
            call.userId = user;
        }
        endpoint(call, response);
    } catch (const Refusal& refusal) {
        sendJson(response, envelope(refusal.code, refusal.msg));
    } catch (const BadRequest& bad) {
        sendJson(response, envelope(std::to_string(bad.status), bad.msg), bad.status);
    } catch (const std::exception& error) {
        sendJson(response, envelope("500", std::string("Kesalahan pada server: ") + error.what()),
                 500);
    }
    // The rewrite applies to whatever was produced, error envelopes included, but only when the
    // body parses as JSON. Because it runs before the numeric and stall steps, those act on the
    // rewritten body.
    if (const Json members = control_.rewriteFor(request.path); !members.empty()) {
        Json body = Json::parse(response.body, nullptr, false);
        if (!body.is_discarded()) {
            rewriteMembers(body, members);
            sendJson(response, body, response.status);
        }
    }
    if (failure && failure->mode == FailureMode::Numeric) {
        sendCodeAsNumber(response);
    }
    if (failure && failure->mode == FailureMode::Stall) {
        stall(response, failure->delayMs);
    }
    pause(control_.latencyMs());
}

void Service::installControl() {
    // Control requests are neither logged nor subject to planned failures.
    auto guarded = [](auto body) {
        return [body](const httplib::Request& request, httplib::Response& response) {
            if (!fromLoopback(request)) {
                sendJson(response, envelope("403", "Hanya dari komputer ini"), 403);
                return;
            }
            try {
                body(request, response);
            } catch (const std::exception& error) {
                sendJson(response, envelope("400", error.what()), 400);
            }
        };
    };
    auto parsedObject = [](const httplib::Request& request) {
        Json body = Json::parse(request.body);
        if (!body.is_object()) {
            throw std::runtime_error("a JSON object is expected");
        }
        return body;
    };
    server_.Post("/control/version",
                 guarded([this, parsedObject](const httplib::Request& rq, httplib::Response& rs) {
                     // The verdict object is stored whole; only the presence of "code" is checked.
                     Json verdict = parsedObject(rq);
                     if (!verdict.contains("code")) {
                         throw std::runtime_error("\"code\" is missing");
                     }
                     control_.setVersionVerdict(std::move(verdict));
                     sendJson(rs, envelope("200", "OK"));
                 }));
    server_.Get("/control/version", guarded([this](const httplib::Request&, httplib::Response& rs) {
                    sendJson(rs, control_.versionVerdict());
                }));
    server_.Post("/control/fail",
                 guarded([this, parsedObject](const httplib::Request& rq, httplib::Response& rs) {
                     const Json plan = parsedObject(rq);
                     // The path must start with '/' and is later compared with request paths,
                     // which exclude the query. When absent, "delay_ms" and "size" default to 0
                     // and "count" defaults to 1.
                     const auto mode = failureModeNamed(plan.value("mode", ""));
                     const std::string path = plan.value("path", "");
                     if (!mode || path.empty() || path[0] != '/') {
                         throw std::runtime_error("\"path\" and a known \"mode\" are required");
                     }
                     control_.planFailures(
                         path,
                         Failure{*mode, plan.value("delay_ms", 0), plan.value("size", int64_t{0})},
                         plan.value("count", 1));
                     sendJson(rs, envelope("200", "OK"));
                 }));
    server_.Post("/control/rewrite",
                 guarded([this](const httplib::Request& rq, httplib::Response& rs) {
                     // A body that is not an object makes `value` throw, which the wrapper reports
                     // as 400.
                     const Json plan = Json::parse(rq.body);
                     const std::string path = plan.value("path", "");
                     if (path.empty() || path[0] != '/' || !plan.contains("set") ||
                         !plan["set"].is_object()) {
                         throw std::runtime_error("\"path\" and a \"set\" object are required");
                     }
                     control_.setRewrite(path, plan["set"]);
                     sendJson(rs, envelope("200", "OK"));
                 }));
    server_.Post("/control/latency",
                 guarded([this, parsedObject](const httplib::Request& rq, httplib::Response& rs) {
                     const Json plan = parsedObject(rq);
                     // Only a JSON integer from 0 to `kMaxLatencyMs` is accepted. A float such as
                     // 5.0 is refused.
                     if (!plan.contains("ms") || !plan["ms"].is_number_integer() ||
                         plan["ms"].get<int64_t>() < 0 ||
                         plan["ms"].get<int64_t>() > kMaxLatencyMs) {
                         throw std::runtime_error("\"ms\" must be a whole number from 0 to " +
                                                  std::to_string(kMaxLatencyMs));
                     }
                     control_.setLatencyMs(plan["ms"].get<int>());
                     sendJson(rs, envelope("200", "OK"));
                 }));
    server_.Post("/control/clear-rewrites",
                 guarded([this](const httplib::Request&, httplib::Response& rs) {
                     control_.clearRewrites();
                     sendJson(rs, envelope("200", "OK"));
                 }));
    server_.Post("/control/clear-failures",
                 guarded([this](const httplib::Request&, httplib::Response& rs) {
                     control_.clearFailures();
                     sendJson(rs, envelope("200", "OK"));
                 }));
    server_.Get("/control/log", guarded([this](const httplib::Request&, httplib::Response& rs) {
                    sendJson(rs, control_.log());
                }));
    server_.Delete("/control/log", guarded([this](const httplib::Request&, httplib::Response& rs) {
                       control_.clearLog();
                       sendJson(rs, envelope("200", "OK"));
                   }));
    server_.Get("/control/stock/(\\d{1,9})",
                guarded([this](const httplib::Request& rq, httplib::Response& rs) {
                    // The route's 1–9 digit capture is passed to the store as text.
                    sendJson(rs, Json{{"code", "200"}, {"stok", store_.stock(rq.matches[1])}});
                }));
}

} // namespace standin
