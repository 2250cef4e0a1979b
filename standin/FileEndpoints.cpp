/*
 * Serves the generated pictures and book documents on open GET routes, so they need no member
 * session. In the first route the regex groups give the folder (cover, banner or logo) and the
 * file name; in the second the group gives the document name. When the media store has nothing for
 * a name, the handler throws BadRequest with 404.
 */
#include "standin/Endpoints.h"

namespace standin {

void installFileEndpoints(Service& service, const EndpointDeps& d) {
    service.get("/prod/img/(cover|banner|logo)/([^/]+)", Service::Access::Open,
                [d](const Service::Call& call, httplib::Response& response) {
                    const auto image =
                        d.media.image(call.request.matches[1], call.request.matches[2]);
                    if (!image) {
                        throw BadRequest{404, "Gambar tidak ditemukan"};
                    }
                    response.status = 200;
                    response.set_content(*image, "image/png");
                });

    service.get("/pc/swr/([^/]+)", Service::Access::Open,
                [d](const Service::Call& call, httplib::Response& response) {
                    const auto document = d.media.document(call.request.matches[1]);
                    if (!document) {
                        throw BadRequest{404, "Dokumen buku tidak ditemukan"};
                    }
                    response.status = 200;
                    response.set_content(*document, "application/pdf");
                });
}

} // namespace standin
