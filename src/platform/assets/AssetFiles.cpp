// Choosing the folder or archive implementation, and the names both accept.
#include "platform/assets/AssetFiles.h"

#include "platform/assets/FolderAssetFiles.h"
#include "platform/assets/ZipAssetFiles.h"

namespace moto {

// Picks the reader for an asset location and holds the name rule the readers share. open() tries a
// folder first, then a regular file as an archive; a file system error counts as neither and ends
// in the message. isPlainName() looks only at the text, never at the disk.
std::string AssetFiles::describe(std::string_view name) const {
    std::string out = origin();
    if (!out.empty() && out.back() != '/') out += '/';
    return out.append(name);
}

std::unique_ptr<AssetFiles> AssetFiles::open(const std::filesystem::path& location, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(location, ec)) return std::make_unique<FolderAssetFiles>(location);
    if (std::filesystem::is_regular_file(location, ec)) return ZipAssetFiles::open(location, error);
    error = "no assets folder or archive at " + location.string();
    return nullptr;
}

bool AssetFiles::isPlainName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    // For "a//b" the second part starts at index 2 and is empty, so the name is refused. The last
    // part ends at size(), which puts start past it and ends the loop.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    for (const char c : name) {
        if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

}  // namespace moto
