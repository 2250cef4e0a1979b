/*
 * Registers the member endpoints for borrowing and returning books, saving the read status, and
 * storing annotations and copied text. Every handler reads its fields through the `Call` helpers,
 * which turn a missing or malformed field into a 400 envelope. It then passes the work to
 * `d.store` and answers with a JSON envelope. The annotation and copied-text routes take a JSON
 * document as the body. `documentBook` checks its book id, and then the whole raw body is stored.
 */
#include "standin/Endpoints.h"

namespace standin {
namespace {

// The annotation and copied-text documents: an object with the book's
// "id_konten" (text or number) and a "data" array.
std::string documentBook(const std::string& body) {
    // Parsing with exceptions turned off gives a discarded value for malformed text, which becomes
    // the 400 below rather than an exception.
    Json document = Json::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        throw BadRequest{400, "Dokumen harus berupa objek JSON"};
    }
    // The `contains` check keeps the non-const `operator[]` from adding the key. A missing key
    // gives null, which is neither a string nor an unsigned number, so `idKonten` stays empty and
    // `isIdentifier` judges it.
    const Json& id = document.contains("id_konten") ? document["id_konten"] : Json();
    std::string idKonten;
    if (id.is_string()) {
        idKonten = id.get<std::string>();
    } else if (id.is_number_unsigned()) {
        idKonten = std::to_string(id.get<uint64_t>());
    }
    if (!isIdentifier(idKonten)) {
        throw BadRequest{400, "id_konten tidak valid"};
    }
    // Only the type of "data" is checked; its items are stored as they are.
    if (!document.contains("data") || !document["data"].is_array()) {
        throw BadRequest{400, "data harus berupa array"};
    }
    return idKonten;
}

} // namespace

void installReadingEndpoints(Service& service, const EndpointDeps& d) {
    service.post("/api/wl/requestBaca", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     const std::string idKonten = call.identifier("id_konten");
                     const LoanGrant grant = d.store.requestLoan(call.userId, idKonten);
                     // With an annotation, the client gets the URL of the `fileAnotasi` route
                     // below, such as `baseUrl` + "/api/wl/fileAnotasi/17". Otherwise it gets the
                     // string "0".
                     const std::string annotation =
                         grant.hasAnnotation ? d.config.baseUrl + "/api/wl/fileAnotasi/" + idKonten
                                             : "0";
                     return Json{{"code", "200"},
                                 {"msg", "Selamat membaca"},
                                 {"id_baca", grant.idBaca},
                                 {"page_index", grant.pageIndex},
                                 {"file_anotasi", annotation},
                                 {"rate", grant.rate}};
                 }));

    service.post("/api/wl/bookReturn", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     const std::string idKonten = call.identifier("id_konten");
                     const std::string idBaca = call.identifier("id_baca");
                     d.store.returnBook(call.userId, idBaca, idKonten, call.integer("page_index"));
                     return envelope("200", "Buku berhasil dikembalikan");
                 }));

    service.post("/api/wl/updateReadStatus", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     const std::string idBaca = call.identifier("id_baca");
                     const int status = call.integer("status");
                     // `integer` accepts any value from -999999999 to 999999999, so this narrows
                     // status to the two allowed values.
                     if (status != 0 && status != 1) {
                         throw BadRequest{400, "status harus 0 atau 1"};
                     }
                     d.store.updateReadStatus(call.userId, idBaca, status);
                     return envelope("200", "Status baca disimpan");
                 }));

    service.post("/api/wl/saveAnotasi", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     const std::string idKonten = documentBook(call.request.body);
                     // The body is stored byte for byte as it arrived, not as re-serialised from
                     // the parsed document.
                     d.store.saveAnnotation(call.userId, idKonten, call.request.body);
                     return envelope("200", "Anotasi berhasil disimpan");
                 }));

    service.post("/api/wl/copyText", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     const std::string idKonten = documentBook(call.request.body);
                     d.store.saveCopyText(call.userId, idKonten, call.request.body);
                     return envelope("200", "Teks salinan disimpan");
                 }));

    // The stored annotation document, only for the member who saved it.
    service.get("/api/wl/fileAnotasi/(\\d{1,9})", Service::Access::Member,
                [d](const Service::Call& call, httplib::Response& response) {
                    // `matches[1]` is the 1–9 digit id captured by the route. The lookup also
                    // takes the caller's user id, so a document saved by another member is
                    // answered with 404.
                    const auto document = d.store.annotation(call.userId, call.request.matches[1]);
                    if (!document) {
                        throw BadRequest{404, "Anotasi tidak ditemukan"};
                    }
                    response.status = 200;
                    response.set_content(*document, "application/json; charset=utf-8");
                });
}

} // namespace standin
