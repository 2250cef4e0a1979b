/*
 * Keeps all service state in one SQLite database: it creates the schema, seeds the demo catalogue
 * and the partner on first use, and answers the session, partner, region, registration and
 * password-reset queries. The methods shown that query after construction take mutex_ before
 * preparing statements; registerMember validates its input first and locks only for the database
 * and file work. login issues a random token and binds one device to it, sessionLive matches the
 * request headers against that row, and logout clears the token. Registrations are kept as pending
 * rows whose two pictures are written under the upload folder.
 */
#include "standin/Store.h"

#include <filesystem>
#include <fstream>

#include <openssl/rand.h>

#include "standin/StoreSeed.h"

namespace standin {
namespace {

// Every table is created with IF NOT EXISTS, so running the script on an existing file keeps its
// tables and rows.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS partner (id_mitra TEXT PRIMARY KEY, config TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS members (
    id_user INTEGER PRIMARY KEY, username TEXT UNIQUE NOT NULL, password TEXT NOT NULL,
    nama TEXT, level TEXT, tgl_berakhir TEXT, photo TEXT, uuid TEXT, token TEXT);
CREATE TABLE IF NOT EXISTS departments (
    id TEXT PRIMARY KEY, nama TEXT, position INTEGER);
CREATE TABLE IF NOT EXISTS categories (
    id TEXT PRIMARY KEY, id_dept TEXT, nama TEXT, position INTEGER);
CREATE TABLE IF NOT EXISTS sub_categories (
    id TEXT PRIMARY KEY, id_kategori TEXT, nama TEXT, position INTEGER);
CREATE TABLE IF NOT EXISTS books (
    id INTEGER PRIMARY KEY, kode TEXT, judul TEXT, penulis TEXT, penerbit TEXT,
    tahun_terbit TEXT, isbn TEXT, id_dept TEXT, id_kategori TEXT, id_sub_kategori TEXT,
    nama_dept TEXT, nama_kategori TEXT, stok INTEGER, qty INTEGER, nilai_rate INTEGER,
    halaman_romawi INTEGER, halaman_total INTEGER, sinopsis TEXT, img TEXT, pdf TEXT,
    mla TEXT, chicago TEXT, turabian TEXT, apa TEXT, harvard TEXT, ieee TEXT,
    times_read INTEGER);
CREATE TABLE IF NOT EXISTS book_pages (
    id_konten INTEGER, page_index INTEGER, text TEXT, PRIMARY KEY (id_konten, page_index));
CREATE TABLE IF NOT EXISTS sections (id INTEGER PRIMARY KEY, judul TEXT);
CREATE TABLE IF NOT EXISTS section_books (
    id_section INTEGER, position INTEGER, id_konten INTEGER, PRIMARY KEY (id_section, position));
CREATE TABLE IF NOT EXISTS banners (
    id INTEGER PRIMARY KEY, img TEXT, has_link INTEGER, url_link TEXT);
CREATE TABLE IF NOT EXISTS regions (
    id TEXT PRIMARY KEY, level TEXT, parent TEXT, nama TEXT);
CREATE TABLE IF NOT EXISTS loans (
    id_baca INTEGER PRIMARY KEY AUTOINCREMENT, id_user INTEGER, id_konten INTEGER,
    page_index INTEGER DEFAULT 0, status INTEGER DEFAULT 1, active INTEGER DEFAULT 1,
    started_at TEXT DEFAULT CURRENT_TIMESTAMP, returned_at TEXT);
CREATE TABLE IF NOT EXISTS read_status (
    id INTEGER PRIMARY KEY AUTOINCREMENT, id_baca INTEGER, status INTEGER,
    at TEXT DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE IF NOT EXISTS positions (
    id_user INTEGER, id_konten INTEGER, page_index INTEGER, PRIMARY KEY (id_user, id_konten));
CREATE TABLE IF NOT EXISTS views (
    id INTEGER PRIMARY KEY AUTOINCREMENT, id_user INTEGER, id_konten INTEGER,
    at TEXT DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE IF NOT EXISTS annotations (
    id_user INTEGER, id_konten INTEGER, document TEXT, saved_at TEXT DEFAULT CURRENT_TIMESTAMP,
    PRIMARY KEY (id_user, id_konten));
CREATE TABLE IF NOT EXISTS copied_texts (
    id INTEGER PRIMARY KEY AUTOINCREMENT, id_user INTEGER, id_konten INTEGER, document TEXT,
    saved_at TEXT DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE IF NOT EXISTS registrations (
    id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT, record TEXT,
    identity_file TEXT, identity_size INTEGER, photo_file TEXT, photo_size INTEGER,
    status TEXT DEFAULT 'menunggu verifikasi', at TEXT DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE IF NOT EXISTS password_resets (
    id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT, known INTEGER,
    at TEXT DEFAULT CURRENT_TIMESTAMP);
)sql";

// Each of the 20 random bytes becomes two lowercase hex digits, high nibble first, giving 40
// characters; a byte 0x3a adds "3a".
std::string randomToken() {
    unsigned char bytes[20];
    RAND_bytes(bytes, sizeof bytes);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

// --reset starts from an empty database file.
std::string prepared(const std::string& path, bool reset) {
    if (reset) {
        // The WAL and shared-memory side files are removed too, so no journal of the old database
        // is left beside the new one; removing a missing file is not an error.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path + suffix);
        }
    }
    return path;
}

} // namespace

// prepared runs inside the initializer, so a reset finishes before db_ opens the file.
Store::Store(const std::string& path, bool reset) : db_(prepared(path, reset)) {
    db_.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    createSchema();
    Statement count(db_, "SELECT COUNT(*) FROM books");
    // The catalogue is seeded only when books is empty, so reopening a state folder keeps its
    // data.
    if (count.step() && count.integer(0) == 0) {
        seedDemoCatalogue(db_);
    }
    // State folders made before the partner was kept in the database get it now.
    Statement partners(db_, "SELECT COUNT(*) FROM partner");
    // The partner is checked separately from the books, so a folder whose catalogue exists but
    // whose partner row is missing still gets one.
    if (partners.step() && partners.integer(0) == 0) {
        seedPartner(db_);
    }
}

void Store::createSchema() {
    db_.exec(kSchema);
}

std::optional<Json> Store::login(const std::string& user, const std::string& pass,
                                 const std::string& uuid) {
    std::lock_guard lock(mutex_);
    // The username matches case-insensitively and the password must equal the stored text exactly;
    // no row means nullopt, which the endpoint turns into a refusal.
    Statement find(db_, "SELECT id_user, username, nama, level, tgl_berakhir, photo FROM members "
                        "WHERE username = ? COLLATE NOCASE AND password = ?");
    find.bind(1, user).bind(2, pass);
    if (!find.step()) {
        return std::nullopt;
    }
    // The id is returned as text although the column is an integer.
    const std::string id = std::to_string(find.integer(0));
    const std::string token = randomToken();
    // One device per account: a new sign-in replaces the device and the key.
    Statement update(db_, "UPDATE members SET uuid = ?, token = ? WHERE id_user = ?");
    // Overwriting both uuid and token ends any earlier session, since sessionLive must match both.
    update.bind(1, uuid).bind(2, token).bind(3, find.integer(0)).run();
    return Json{{"id_user", id},         {"username", find.text(1)},     {"nama", find.text(2)},
                {"level", find.text(3)}, {"tgl_berakhir", find.text(4)}, {"token", token},
                {"photo", find.text(5)}};
}

bool Store::sessionLive(const std::string& userId, const std::string& key, const std::string& uuid,
                        const std::string& level) {
    // Only up to 9 digits pass, so std::stoll below never sees letters and cannot go out of range.
    if (!isIdentifier(userId)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT 1 FROM members WHERE id_user = ? AND token = ? AND uuid = ? "
                        "AND level = ? AND token IS NOT NULL");
    find.bind(1, std::stoll(userId)).bind(2, key).bind(3, uuid).bind(4, level);
    return find.step();
}

void Store::logout(const std::string& userId) {
    std::lock_guard lock(mutex_);
    Statement clear(db_, "UPDATE members SET token = NULL WHERE id_user = ?");
    // Only the token is cleared; the uuid stays until the next sign-in replaces it.
    clear.bind(1, std::stoll(userId)).run();
}

Json Store::partner(const std::string& clientId, const std::string& base) {
    std::lock_guard lock(mutex_);
    Statement query(db_, "SELECT config FROM partner WHERE id_mitra = ?");
    query.bind(1, clientId);
    if (!query.step()) {
        throw BadRequest{404, "Mitra tidak ditemukan"};
    }
    Json config = Json::parse(query.text(0));
    Json data{{"id_mitra", clientId}};
    for (auto& [key, value] : config.items()) {
        data[key] =
            key == "foto_intro" ? Json(base + "/prod/img/logo/" + value.get<std::string>()) : value;
    }
    return data;
}

// Examples: "123456789" passes, "1234567890" has ten digits and fails, "12a" and "" fail.
bool isIdentifier(const std::string& text) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Accounts ------------------------------------------------------------------
namespace {

// Only the leading bytes are checked, the JPEG start FF D8 or the eight-byte PNG signature; the
// file name and content type are ignored.
bool isImage(const UploadedFile& file) {
    const std::string& b = file.bytes;
    const bool jpeg = b.size() > 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
                      static_cast<unsigned char>(b[1]) == 0xD8;
    const bool png = b.size() > 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
    return jpeg || png;
}

// Called only after isImage has passed, so bytes[0] exists and a non-JPEG first byte means PNG.
std::string extensionOf(const UploadedFile& file) {
    return static_cast<unsigned char>(file.bytes[0]) == 0xFF ? ".jpg" : ".png";
}

} // namespace

bool isWellFormedEmail(const std::string& text) {
    const size_t at = text.find('@');
    if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos ||
        text.size() > 254) {
        return false;
    }
    const std::string domain = text.substr(at + 1);
    const size_t dot = domain.rfind('.');
    // dot is below domain.size(), so the count of characters after it cannot wrap around.
    if (dot == std::string::npos || dot == 0 || domain.size() - dot - 1 < 2) {
        return false;
    }
    for (char c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == '"' || c == '\'' ||
            c == ';' || c == ',') {
            return false;
        }
    }
    return domain.find("..") == std::string::npos;
}

// Only ASCII letters and digits are allowed, any other character rejects at once; at least eight
// characters with one of each kind. "abcd1234" passes, "abcdefgh" and "abcd 1234" fail.
bool isStrongPassword(const std::string& text) {
    bool letter = false, digit = false;
    for (char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            letter = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            return false;
        }
    }
    return text.size() >= 8 && letter && digit;
}

Json Store::regions(const std::string& level, const std::string& parent) {
    std::lock_guard lock(mutex_);
    // For provinces the parent is not checked for existence but still filters the rows; for other
    // levels an unknown parent gives 404, while a known parent with no children gives an empty
    // array.
    if (level != "provinsi") {
        Statement exists(db_, "SELECT 1 FROM regions WHERE id = ?");
        exists.bind(1, parent);
        if (!exists.step()) {
            throw BadRequest{404, "Wilayah tidak ditemukan"};
        }
    }
    Statement query(db_, "SELECT id, nama FROM regions WHERE level = ? AND parent = ? ORDER BY id");
    query.bind(1, level).bind(2, parent);
    Json list = Json::array();
    while (query.step()) {
        list.push_back({{"id", query.text(0)}, {"nama", query.text(1)}});
    }
    return list;
}

void Store::registerMember(const Json& record, const UploadedFile& identity,
                           const UploadedFile& photo, const std::string& uploadFolder) {
    static constexpr const char* kMembers[] = {
        "id_mitra",     "username",     "password",  "nama",   "id_provinsi",     "id_kota",
        "id_kecamatan", "id_kelurahan", "tgl_lahir", "gender", "nomor_identitas", "jenis_identitas",
        "pekerjaan",    "pendidikan",   "alamat",    "kota",   "no_telepon"};
    // All 17 fields must be present as strings before any other check, so the later record[member]
    // reads find strings.
    for (const char* member : kMembers) {
        if (!record.contains(member) || !record[member].is_string()) {
            throw BadRequest{400, std::string("Data registrasi tidak lengkap: ") + member};
        }
    }
    // The id must equal the partner row that seedPartner inserts.
    if (record["id_mitra"] != "396") {
        throw BadRequest{400, "Mitra tidak dikenal"};
    }
    const std::string username = record["username"];
    if (!isWellFormedEmail(username)) {
        throw Refusal{"400", "Format E-mail salah"};
    }
    if (!isStrongPassword(record["password"])) {
        throw Refusal{"400", "Kata Sandi Minimal 8-Karakter dengan kombinasi huruf angka"};
    }
    for (const char* member : {"nama", "nomor_identitas", "alamat", "no_telepon"}) {
        if (record[member].get<std::string>().empty()) {
            throw Refusal{"400", "Semua Kolom Wajib Diisi"};
        }
    }
    if (record["gender"] != "L" && record["gender"] != "P") {
        throw Refusal{"400", "Jenis kelamin tidak dikenal"};
    }
    if (!isImage(identity) || !isImage(photo)) {
        throw Refusal{"400", "Foto harus berupa berkas JPG atau PNG"};
    }

    // The lock is taken only after the input checks, so rejected registrations never wait on the
    // database.
    std::lock_guard lock(mutex_);
    Statement region(db_, "SELECT 1 FROM regions WHERE id = ? AND level = 'kelurahan'");
    region.bind(1, record["id_kelurahan"].get<std::string>());
    if (!region.step()) {
        throw Refusal{"400", "Wilayah yang dipilih tidak dikenal"};
    }
    // The table name comes from this fixed list; only the username is bound. Matching is
    // case-insensitive in both tables, so a pending registration also blocks the address.
    for (const char* table : {"members", "registrations"}) {
        Statement taken(db_, std::string("SELECT 1 FROM ") + table +
                                 " WHERE username = ? COLLATE NOCASE");
        taken.bind(1, username);
        if (taken.step()) {
            throw Refusal{"409", "E-mail sudah terdaftar"};
        }
    }
    // The row is inserted first because its id names the files: id 7 with a JPEG identity and a
    // PNG photo gives "7-foto_identitas.jpg" and "7-photo.png". The file names are stored only
    // after both files are written, and the commit comes last.
    Transaction transaction(db_);
    Statement insert(db_, "INSERT INTO registrations (username, record, identity_size, photo_size) "
                          "VALUES (?, ?, ?, ?)");
    insert.bind(1, username).bind(2, record.dump());
    insert.bind(3, static_cast<int64_t>(identity.bytes.size()));
    insert.bind(4, static_cast<int64_t>(photo.bytes.size())).run();
    const std::string id = std::to_string(db_.lastInsertId());
    std::filesystem::create_directories(uploadFolder);
    const std::string identityName = id + "-foto_identitas" + extensionOf(identity);
    const std::string photoName = id + "-photo" + extensionOf(photo);
    for (const auto& [name, file] : {std::pair{identityName, &identity}, {photoName, &photo}}) {
        std::ofstream out(std::filesystem::path(uploadFolder) / name, std::ios::binary);
        out << file->bytes;
    }
    Statement files(db_, "UPDATE registrations SET identity_file = ?, photo_file = ? WHERE id = ?");
    files.bind(1, identityName).bind(2, photoName).bind(3, std::stoll(id)).run();
    transaction.commit();
}

void Store::passwordReset(const std::string& username) {
    std::lock_guard lock(mutex_);
    Statement known(db_, "SELECT 1 FROM members WHERE username = ? COLLATE NOCASE");
    known.bind(1, username);
    const bool exists = known.step();
    // Every request is recorded, unknown addresses with known 0, before the refusal is thrown.
    Statement record(db_, "INSERT INTO password_resets (username, known) VALUES (?, ?)");
    record.bind(1, username).bind(2, exists ? 1 : 0).run();
    if (!exists) {
        throw Refusal{"404", "E-mail tidak terdaftar"};
    }
}

} // namespace standin
