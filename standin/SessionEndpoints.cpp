/*
 * Installs the session routes: the partner look-up, the app version check, sign-in, sign-out and
 * the password-reset request. Each handler reads its form fields through Service::Call, hands the
 * work to Store or ControlState, and returns a JSON envelope. A thrown BadRequest becomes a 4xx
 * status, while a Refusal is answered with 200 and its own code.
 */
#include "standin/Endpoints.h"

namespace standin {

void installSessionEndpoints(Service& service, const EndpointDeps& d) {
    // The partner is chosen by the CLIENTID header that Client access already demands;
    // Store::partner throws a 404 BadRequest for an unknown one.
    service.get(
        "/api/wl/mitra", Service::Access::Client, Service::json([d](const Service::Call& call) {
            return Json{{"code", "200"},
                        {"msg", "OK"},
                        {"data", d.store.partner(call.header("CLIENTID"), d.config.baseUrl)}};
        }));

    service.post("/api/wl/checkAppVersion", Service::Access::Open,
                 Service::json([d](const Service::Call& call) {
                     const std::string kode = call.required("kode");
                     // os and versi are only checked for presence; the verdict comes from
                     // ControlState, not from the version the client sent.
                     call.required("os");
                     call.required("versi");
                     if (kode != "QWZ5093pmr") {
                         return envelope("403", "Aplikasi tidak dikenal");
                     }
                     return d.control.versionVerdict();
                 }));

    service.post(
        "/api/wl/executeLogin", Service::Access::Client,
        Service::json([d](const Service::Call& call) {
            const std::string user = call.required("user"), pass = call.required("pass");
            const std::string uuid = call.required("uuid");
            // required only ensures the field exists, so an empty uuid needs its own check; it
            // becomes the one device bound to the new token.
            if (uuid.empty()) {
                throw BadRequest{400, "Perangkat tidak dikenal"};
            }
            auto data = d.store.login(user, pass, uuid);
            if (!data) {
                throw Refusal{"401", "E-mail atau kata sandi yang anda masukkan salah"};
            }
            return Json{{"code", "200"}, {"msg", "Login berhasil"}, {"data", std::move(*data)}};
        }));

    service.post("/api/wl/executeLogout", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     // A member can sign out only their own session; logout clears the token, so
                     // later calls with it no longer pass sessionLive.
                     if (call.required("id_user") != call.userId) {
                         throw BadRequest{400, "id_user tidak sesuai dengan sesi"};
                     }
                     d.store.logout(call.userId);
                     return envelope("200", "Logout berhasil");
                 }));

    service.post("/api/wl/forgotPassword", Service::Access::Client,
                 Service::json([d](const Service::Call& call) {
                     const std::string username = call.required("username");
                     // Malformed addresses are refused here; well-formed but unknown ones are
                     // still recorded by passwordReset before it refuses.
                     if (!isWellFormedEmail(username)) {
                         throw Refusal{"400", "Format E-mail salah"};
                     }
                     d.store.passwordReset(username);
                     return envelope("200",
                                     "Tautan untuk mengatur ulang kata sandi telah dikirim ke "
                                     "e-mail anda");
                 }));
}

} // namespace standin
