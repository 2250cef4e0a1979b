// Packs a folder into a zip archive whose entries are stored, not compressed:
// the program unpacks the viewer assets at every start, and inflating them took
// longer than everything else it does before its first page.
// Entries go in name order with one fixed time, so the archive is the same at
// every build.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <minizip/zip.h>

namespace fs = std::filesystem;

namespace {

struct ZipCloser {
    void operator()(void* zip) const { zipClose(static_cast<zipFile>(zip), nullptr); }
};

bool add(zipFile zip, const std::string& name, const std::string& bytes) {
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2020; // 2020-01-01 00:00
    info.tmz_date.tm_mday = 1;
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0,
                              bytes.size() >= 0xffffffffu) != ZIP_OK)
        return false;
    const bool written =
        bytes.empty() ||
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
    return zipCloseFileInZip(zip) == ZIP_OK && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER ARCHIVE\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    std::vector<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());

    std::unique_ptr<void, ZipCloser> zip(zipOpen64(argv[2], APPEND_STATUS_CREATE));
    if (!zip) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    for (const fs::path& path : entries) {
        std::string name = path.lexically_relative(folder).generic_string();
        std::string bytes;
        if (fs::is_directory(path)) {
            name += '/';
        } else {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            if (!in && !in.eof()) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 1;
            }
        }
        if (!add(static_cast<zipFile>(zip.get()), name, bytes)) {
            std::fprintf(stderr, "cannot add %s to %s\n", name.c_str(), argv[2]);
            return 1;
        }
    }
    if (zipClose(static_cast<zipFile>(zip.release()), nullptr) != ZIP_OK) {
        std::fprintf(stderr, "cannot finish %s\n", argv[2]);
        return 1;
    }
    return 0;
}
