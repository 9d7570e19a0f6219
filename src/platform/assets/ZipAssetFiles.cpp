// libzip behind the archive: an index of the entries made once, whole files read under one lock.
#include "platform/assets/ZipAssetFiles.h"

#include "platform/assets/ZipLibrary.h"

#include <zip.h>

#include <algorithm>

namespace moto {
namespace {

// Reads assets out of one zip archive through libzip's function table. open() walks the archive's
// entries once and maps each accepted name to its entry index; contains() and list() answer from
// that map alone, while read() uses the index to reach the bytes. The map does not change after
// open(), so only read() takes the mutex, which guards the single zip handle that its calls share.
std::string zipErrorText(const ZipLibrary& lib, int code) {
    zip_error_t e;
    lib.errorInitWithCode(&e, code);
    std::string text = lib.errorStrerror(&e);
    lib.errorFini(&e);
    return text;
}

}  // namespace

// Owns the zip handle. Discarding closes it without writing anything back, and a null handle, left
// by a failed open, is skipped.
struct ZipAssetFiles::Archive {
    explicit Archive(const ZipLibrary& library) : lib(library) {}
    const ZipLibrary& lib;
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip) lib.discard(zip);
    }
};

std::unique_ptr<ZipAssetFiles> ZipAssetFiles::open(const std::filesystem::path& archive, std::string& error,
                                                   std::string_view inside) {
    if (!inside.empty() && !isPlainName(inside)) {
        error = archive.string() + ": \"" + std::string(inside) + "\" is not a folder name";
        return nullptr;
    }
    // The trailing '/' keeps "assets" from also matching a sibling such as "assets2/x". An empty
    // prefix matches every entry.
    const std::string prefix = inside.empty() ? std::string() : std::string(inside) + "/";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(archive, ec)) {
        error = archive.string() + ": no such archive";
        return nullptr;
    }
    std::string why;
    const ZipLibrary* lib = ZipLibrary::load(why);
    if (!lib) {
        error = archive.string() + ": zip archives cannot be read here (" + why + ")";
        return nullptr;
    }
    int code = 0;
    // The owner exists before the archive is opened, so each later return, including the one for
    // an empty index, closes the handle through its destructor.
    auto handle = std::make_unique<Archive>(*lib);
    handle->zip = lib->open(archive.c_str(), ZIP_RDONLY, &code);
    if (!handle->zip) {
        error = archive.string() + ": not a readable zip archive (" + zipErrorText(*lib, code) + ")";
        return nullptr;
    }
    const std::string origin =
        inside.empty() ? archive.string() : archive.string() + "/" + std::string(inside);
    std::unique_ptr<ZipAssetFiles> files(new ZipAssetFiles(std::move(handle), origin));
    const zip_int64_t count = lib->getNumEntries(files->archive_->zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = lib->getName(files->archive_->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name) continue;
        std::string_view n(name);
        // With inside "assets", "assets/fonts/a.ttf" is indexed as "fonts/a.ttf", "assets/"
        // becomes empty and is skipped, and "lib/x" never matches.
        if (!n.starts_with(prefix)) continue;
        n.remove_prefix(prefix.size());
        if (n.empty() || n.ends_with('/')) continue;  // a folder entry
        if (!isPlainName(n)) {
            ++files->refused_;
            continue;
        }
        // emplace() keeps the first entry when two have the same name. The index stored is the one
        // in the whole archive, not a count of accepted files.
        files->entries_.emplace(std::string(n), static_cast<std::uint64_t>(i));
    }
    if (files->entries_.empty()) {
        error = archive.string() + ": the archive holds no asset files" +
                (inside.empty() ? "" : " under " + prefix);
        return nullptr;
    }
    return files;
}

ZipAssetFiles::ZipAssetFiles(std::unique_ptr<Archive> archive, std::string origin)
    : archive_(std::move(archive)), origin_(std::move(origin)) {}

ZipAssetFiles::~ZipAssetFiles() = default;

std::optional<std::string> ZipAssetFiles::read(std::string_view name, std::string& error) const {
    if (!isPlainName(name)) {
        error = "not a name inside the assets";
        return std::nullopt;
    }
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        error = "no such file in the archive";
        return std::nullopt;
    }
    // Taken after the map lookup, which needs no lock, and held to the end because the stat, the
    // read and the error texts all go through the shared handle.
    std::lock_guard lock(mutex_);
    const ZipLibrary& lib = archive_->lib;
    zip_stat_t stat;
    lib.statInit(&stat);
    // libzip marks which fields it filled in; without the size bit stat.size means nothing and
    // could not be used for the limit or the buffer.
    if (lib.statIndex(archive_->zip, it->second, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = lib.strerror(archive_->zip);
        return std::nullopt;
    }
    if (stat.size > kMaxFileBytes) {
        error = "the file is too large";
        return std::nullopt;
    }
    zip_file_t* file = lib.fopenIndex(archive_->zip, it->second, 0);
    if (!file) {
        error = std::string("cannot be opened (") + lib.strerror(archive_->zip) + ")";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    std::size_t got = 0;
    std::string failure;
    // For a recorded size of 5, reads fill the buffer until got is 5, then one more byte is asked
    // for into spare: 0 means a proper end, 1 means the entry is too long. That last read also
    // takes libzip to the end of the data, where it compares the checksum.
    while (failure.empty()) {
        // One byte more than the size says, so that an entry longer than its header is caught.
        char spare = 0;
        char* into = got < bytes.size() ? bytes.data() + got : &spare;
        const std::size_t want = got < bytes.size() ? bytes.size() - got : 1;
        const zip_int64_t n = lib.fread(file, into, want);
        if (n < 0) {
            failure = lib.fileStrerror(file);
        } else if (n == 0) {
            break;
        } else if (got >= bytes.size()) {
            failure = "longer than its recorded size";
        } else {
            got += static_cast<std::size_t>(n);
        }
    }
    lib.fclose(file);
    // An early end leaves got below the size; without this check the rest of the buffer would be
    // returned as zero bytes.
    if (failure.empty() && got != bytes.size()) failure = "shorter than its recorded size";
    if (!failure.empty()) {
        error = "damaged in the archive (" + failure + ")";
        return std::nullopt;
    }
    return bytes;
}

bool ZipAssetFiles::contains(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

std::vector<std::string> ZipAssetFiles::list(std::string_view folder) const {
    std::vector<std::string> names;
    if (!isPlainName(folder)) return names;
    const std::string prefix = std::string(folder) + "/";
    // The map is sorted, so names sharing the prefix sit together and the loop stops at the first
    // other one. For "fonts", "fonts/a.ttf" is listed, but "fonts/old/b.ttf" has a further '/' and
    // is not.
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix);
         ++it) {
        if (it->first.find('/', prefix.size()) == std::string::npos) names.push_back(it->first);
    }
    return names;
}

}  // namespace moto
