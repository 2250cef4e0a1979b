/*
 * Registers the catalogue's member-only JSON endpoints on the service: banners, the department
 * menu, homepage sections and their books, category and subcategory listings, the three reading
 * charts, a book's detail and the two searches. Each handler reads its parameters from the call
 * and throws BadRequest with status 400 when a page or limit is out of range. It then asks the
 * store for the rows and wraps them in an answer with code "200" and msg "OK". The handlers copy
 * `d`, whose members are references into objects that outlive the server.
 */
#include "standin/Endpoints.h"

namespace standin {
namespace {

// Wraps list results in the shared answer shape; the code is sent as the string "200", not as a
// number.
Json listAnswer(Json data) {
    return Json{{"code", "200"}, {"msg", "OK"}, {"data", std::move(data)}};
}

} // namespace

void installCatalogueEndpoints(Service& service, const EndpointDeps& d) {
    service.get("/api/wl/listBanner", Service::Access::Member,
                Service::json([d](const Service::Call&) { return listAnswer(d.store.banners()); }));

    // The menu carries its departments under data_departemen instead of data, so it does not go
    // through listAnswer.
    service.get(
        "/api/wl/menu", Service::Access::Member, Service::json([d](const Service::Call&) {
            return Json{{"code", "200"}, {"msg", "OK"}, {"data_departemen", d.store.departments()}};
        }));

    service.post("/api/wl/listHomepage", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     // Both values are read before the bounds check. A limit is accepted from 1 to
                     // 100, so page 1 with limit 101 answers 400.
                     const int page = call.integer("page");
                     const int limit = call.integer("limit");
                     if (page < 1 || limit < 1 || limit > 100) {
                         throw BadRequest{400, "page dan limit harus lebih dari 0"};
                     }
                     // homeSections fills count through the reference; total is only the number of
                     // sections returned for this page.
                     int count = 0;
                     Json sections = d.store.homeSections(page, limit, count);
                     const int total = static_cast<int>(sections.size());
                     return Json{{"code", "200"},
                                 {"msg", "OK"},
                                 {"count", count},
                                 {"total", total},
                                 {"data", std::move(sections)}};
                 }));

    service.post("/api/wl/listHomepageDetail", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     const std::string id = call.identifier("id_homepage");
                     // The page is optional here and defaults to 1 when the call does not carry
                     // it.
                     const int page = call.has("page") ? call.integer("page") : 1;
                     return listAnswer(d.store.sectionBooks(id, page));
                 }));

    service.post("/api/wl/listContentCategory", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     return listAnswer(d.store.categoryBooks(call.required("id_dept"),
                                                             call.required("id_kategori")));
                 }));

    service.post("/api/wl/listContentSubCategory", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     return listAnswer(d.store.subCategoryBooks(call.required("id_dept"),
                                                                call.required("id_sub_kategori")));
                 }));

    // The three charts share one handler and differ only in the kind handed to store.chart; each
    // lambda keeps its own std::string copy of kind.
    for (const auto& [path, kind] : {std::pair{"/api/wl/listTopRead", "topRead"},
                                     {"/api/wl/listLastRead", "lastRead"},
                                     {"/api/wl/listLastView", "lastView"}}) {
        service.post(path, Service::Access::Member,
                     Service::json([d, kind = std::string(kind)](const Service::Call& call) {
                         const int page = call.integer("page");
                         if (page < 1) {
                             throw BadRequest{400, "page harus lebih dari 0"};
                         }
                         // call.userId goes to the store with the kind and page; total counts only
                         // the rows returned for this page.
                         Json rows = d.store.chart(kind, call.userId, page);
                         const int total = static_cast<int>(rows.size());
                         return Json{{"code", "200"},
                                     {"msg", "OK"},
                                     {"total", total},
                                     {"data", std::move(rows)}};
                     }));
    }

    service.post("/api/wl/detailKonten", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     return listAnswer(d.store.detail(call.identifier("id_konten"), call.userId,
                                                      d.config.baseUrl));
                 }));

    service.post("/api/wl/searching", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     // The keyword and field are required before the page is checked, so a call
                     // without a keyword fails on that even when its page is also below 1.
                     const int page = call.integer("page");
                     const std::string keyword = call.required("keyword");
                     const std::string field = call.required("field");
                     if (page < 1) {
                         throw BadRequest{400, "page harus lebih dari 0"};
                     }
                     int totalRows = 0;
                     // total_rows comes back from the store through the reference, apart from the
                     // rows of this page.
                     Json rows = d.store.search(field, keyword, page, totalRows);
                     return Json{{"code", "200"},
                                 {"msg", "OK"},
                                 {"total_rows", totalRows},
                                 {"data", std::move(rows)}};
                 }));

    service.post("/api/wl/searchingKalimat", Service::Access::Member,
                 Service::json([d](const Service::Call& call) {
                     const int page = call.integer("page");
                     const std::string keyword = call.required("keyword");
                     if (page < 1) {
                         throw BadRequest{400, "page harus lebih dari 0"};
                     }
                     int totalRows = 0;
                     // Sentence search takes no field: searchSentence receives only the keyword
                     // and the page.
                     Json hits = d.store.searchSentence(keyword, page, totalRows);
                     return Json{{"code", "200"},
                                 {"msg", "OK"},
                                 {"total_rows", totalRows},
                                 {"data", std::move(hits)}};
                 }));
}

} // namespace standin
