// The demo catalogue a new state folder starts with: members, the
// departments and their books with their page texts, sections, charts, and
// the partner's look.
#include "standin/StoreSeed.h"

#include "standin/Catalogue.h"
#include "standin/Json.h"

namespace standin {
namespace {

// Newlines become spaces, runs of spaces collapse to one, and leading and trailing spaces are
// dropped: "  a\n\nb " skips both leading spaces, keeps one space for the two newlines and loses
// the final one, giving "a b". Tabs are left as they are.
std::string flattened(const std::string& page) {
    std::string text;
    for (char c : page) {
        const char d = c == '\n' ? ' ' : c;
        if (d == ' ' && (text.empty() || text.back() == ' ')) {
            continue;
        }
        text += d;
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

} // namespace

// Stores the partner's look as one JSON text row under id 396; Store::partner adds id_mitra and
// completes foto_intro when serving it.
void seedPartner(Database& db) {
    const Catalogue& catalogue = demoCatalogue();
    // "foto_intro" is kept as a file name under /prod/img/logo/; the
    // address is completed with the base URL when it is served.
    const Json partner{{"nama", catalogue.partnerName},
                       {"warna_header", "#1b5e8c"},
                       {"warna_button_login", "#f39c12"},
                       {"warna_hover_button_login", "#d35400"},
                       {"warna_hover_baca", "#27ae60"},
                       {"logo_login", catalogue.loginLogoFile},
                       {"logo", catalogue.logoFile},
                       {"foto_intro", catalogue.introFile},
                       {"keterangan_intro", catalogue.introText},
                       {"daftar_pekerjaan", catalogue.occupations}};
    Statement(db, "INSERT INTO partner VALUES ('396', ?)").bind(1, partner.dump()).run();
}

void seedDemoCatalogue(Database& db) {
    const Catalogue& catalogue = demoCatalogue();
    // All seed rows go in one transaction, committed at the end.
    Transaction transaction(db);

    Statement member(db, "INSERT INTO members (id_user, username, password, nama, level, "
                         "tgl_berakhir, photo) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // One prepared statement serves every member; reset after each run lets it be bound again. The
    // photo name follows the id, e.g. id 3 gives "avatar-3.png". uuid and token stay NULL, so no
    // session is live before a sign-in.
    for (const Member& m : catalogue.members) {
        member.bind(1, m.id).bind(2, m.username).bind(3, m.password).bind(4, m.nama);
        member.bind(5, m.level).bind(6, m.tglBerakhir);
        member.bind(7, "avatar-" + std::to_string(m.id) + ".png").run();
        member.reset();
    }

    Statement dept(db, "INSERT INTO departments VALUES (?, ?, ?)");
    Statement category(db, "INSERT INTO categories VALUES (?, ?, ?, ?)");
    Statement sub(db, "INSERT INTO sub_categories VALUES (?, ?, ?, ?)");
    // One counter runs across departments, categories and sub-categories, so positions rise in
    // depth-first order: a department 0, its first category 1, that category's subs 2 and 3, the
    // next category 4.
    int position = 0;
    for (const Department& d : catalogue.departments) {
        dept.bind(1, d.id).bind(2, d.nama).bind(3, position++).run();
        dept.reset();
        for (const Category& c : d.categories) {
            category.bind(1, c.id).bind(2, d.id).bind(3, c.nama).bind(4, position++).run();
            category.reset();
            for (const SubCategory& s : c.subs) {
                sub.bind(1, s.id).bind(2, c.id).bind(3, s.nama).bind(4, position++).run();
                sub.reset();
            }
        }
    }

    // The 27 placeholders fill the 27 columns of books in their declared order; halaman_total is
    // taken from the number of pages.
    Statement book(db, "INSERT INTO books VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement page(db, "INSERT INTO book_pages VALUES (?, ?, ?)");
    for (const Book& b : catalogue.books) {
        book.bind(1, b.id).bind(2, b.kode).bind(3, b.judul).bind(4, b.penulis);
        book.bind(5, b.penerbit).bind(6, b.tahunTerbit).bind(7, b.isbn);
        book.bind(8, b.idDept).bind(9, b.idKategori).bind(10, b.idSubKategori);
        book.bind(11, b.namaDept).bind(12, b.namaKategori);
        book.bind(13, b.stok).bind(14, b.qty).bind(15, b.nilaiRate);
        book.bind(16, b.halamanRomawi).bind(17, static_cast<int>(b.pages.size()));
        book.bind(18, b.sinopsis).bind(19, b.coverFile()).bind(20, b.documentFile());
        book.bind(21, b.mla).bind(22, b.chicago).bind(23, b.turabian).bind(24, b.apa);
        book.bind(25, b.harvard).bind(26, b.ieee).bind(27, b.timesRead);
        book.run();
        book.reset();
        // Pages are stored zero-based by page_index, with flattened text.
        for (size_t p = 0; p < b.pages.size(); ++p) {
            page.bind(1, b.id).bind(2, static_cast<int>(p)).bind(3, flattened(b.pages[p])).run();
            page.reset();
        }
    }

    Statement section(db, "INSERT INTO sections VALUES (?, ?)");
    Statement sectionBook(db, "INSERT INTO section_books VALUES (?, ?, ?)");
    for (const Section& s : catalogue.sections) {
        section.bind(1, s.id).bind(2, s.judul).run();
        section.reset();
        // A book's position in a section is its index in bookIds.
        for (size_t k = 0; k < s.bookIds.size(); ++k) {
            sectionBook.bind(1, s.id).bind(2, static_cast<int>(k)).bind(3, s.bookIds[k]).run();
            sectionBook.reset();
        }
    }

    Statement banner(db, "INSERT INTO banners (img, has_link, url_link) VALUES (?, ?, ?)");
    for (const Banner& b : catalogue.banners) {
        banner.bind(1, b.img).bind(2, b.hasLink ? 1 : 0);
        // nullLink stores SQL NULL for url_link instead of a text value.
        if (b.nullLink) {
            banner.bindNull(3);
        } else {
            banner.bind(3, b.link);
        }
        banner.run();
        banner.reset();
    }

    Statement region(db, "INSERT INTO regions VALUES (?, ?, ?, ?)");
    for (const Region& r : catalogue.regions) {
        region.bind(1, r.id).bind(2, r.level).bind(3, r.parent).bind(4, r.nama).run();
        region.reset();
    }

    // A reading history for the first demo member, so that the charts of
    // recent reads and views have something to show.
    Statement history(db, "INSERT INTO loans (id_user, id_konten, active, returned_at) "
                          "VALUES (1, ?, 0, CURRENT_TIMESTAMP)");
    Statement viewed(db, "INSERT INTO views (id_user, id_konten) VALUES (1, ?)");
    // Member 1 gets twelve returned loans of books at indices 1, 4, … 34, and fourteen views of
    // indices 5, 7, … 31, so the catalogue must hold at least 35 books.
    for (int k = 0; k < 12; ++k) {
        history.bind(1, catalogue.books[static_cast<size_t>(k * 3 + 1)].id).run();
        history.reset();
    }
    for (int k = 0; k < 14; ++k) {
        viewed.bind(1, catalogue.books[static_cast<size_t>(k * 2 + 5)].id).run();
        viewed.reset();
    }
    transaction.commit();
}

} // namespace standin
