#include "standin/Endpoints.h"

#include <filesystem>

namespace standin {
namespace {

UploadedFile uploaded(const httplib::Request& request, const char* name) {
    // A missing part raises BadRequest, while a part that is present but empty raises Refusal; the
    // two are separate kinds of error.
    if (!request.has_file(name)) {
        throw BadRequest{400, std::string("Berkas ") + name + " wajib dikirim"};
    }
    const auto part = request.get_file_value(name);
    if (part.content.empty()) {
        throw Refusal{"400", "Foto harus berupa berkas JPG atau PNG"};
    }
    return UploadedFile{part.filename, part.content_type, part.content};
}

} // namespace

void installAccountEndpoints(Service& service, const EndpointDeps& d) {
    service.get(
        "/api/generic/provinsi", Service::Access::Open, Service::json([d](const Service::Call&) {
            // Provinces are requested with an empty parent code.
            return Json{{"code", "200"}, {"msg", "OK"}, {"data", d.store.regions("provinsi", "")}};
        }));
    // One route per level. The parent code is 1 to 20 ASCII letters or digits, passed as
    // matches[1]; for example, /api/generic/kota/32 calls regions("kota", "32").
    for (const char* level : {"kota", "kecamatan", "kelurahan"}) {
        service.get(std::string("/api/generic/") + level + "/([0-9A-Za-z]{1,20})",
                    Service::Access::Open,
                    Service::json([d, level = std::string(level)](const Service::Call& call) {
                        return Json{{"code", "200"},
                                    {"msg", "OK"},
                                    {"data", d.store.regions(level, call.request.matches[1])}};
                    }));
    }

    service.post("/api/wl/executeRegistration", Service::Access::Client,
                 Service::json([d](const Service::Call& call) {
                     const httplib::Request& request = call.request;
                     if (!request.has_file("data")) {
                         throw BadRequest{400, "Bagian data wajib dikirim"};
                     }
                     Json record =
                         Json::parse(request.get_file_value("data").content, nullptr, false);
                     if (record.is_discarded() || !record.is_object()) {
                         throw BadRequest{400, "Data registrasi harus berupa objek JSON"};
                     }
                     // The JSON is checked before any file. The order in which the two uploaded()
                     // calls are evaluated is unspecified, so when both files are missing, either
                     // name may be the one reported.
                     d.store.registerMember(
                         record, uploaded(request, "foto_identitas"), uploaded(request, "photo"),
                         (std::filesystem::path(d.config.stateDir) / "uploads").string());
                     return envelope("200", "Pendaftaran berhasil. Silakan cek e-mail anda untuk "
                                            "verifikasi akun.");
                 }));
}

} // namespace standin
