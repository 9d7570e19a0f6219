// Reading whole files under the assets folder, refusing names that would leave it.
#include "platform/assets/FolderAssetFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace moto {

// Serves assets straight from the disk: each call joins the name to root_ and asks the file system
// again, so nothing is cached and no state changes after construction. A name must pass
// isPlainName() before it is joined, since ".." or a leading '/' would lead out of root_. origin_
// is made from root_, which is declared first and so already holds the moved path.
FolderAssetFiles::FolderAssetFiles(std::filesystem::path root)
    : root_(std::move(root)), origin_(root_.string()) {}

std::optional<std::string> FolderAssetFiles::read(std::string_view name, std::string& error) const {
    if (!isPlainName(name)) {
        error = "not a name inside the assets";
        return std::nullopt;
    }
    const std::filesystem::path file = root_ / std::filesystem::path(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // On failure file_size() returns the largest value, so ec must pick the message, or an error
    // would read as a file too large.
    if (ec || size > kMaxFileBytes) {
        error = ec ? ec.message() : std::string("the file is too large");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "reading failed";
        return std::nullopt;
    }
    return bytes;
}

bool FolderAssetFiles::contains(std::string_view name) const {
    std::error_code ec;
    return isPlainName(name) && std::filesystem::is_regular_file(root_ / std::filesystem::path(name), ec);
}

std::vector<std::string> FolderAssetFiles::list(std::string_view folder) const {
    std::vector<std::string> names;
    if (!isPlainName(folder)) return names;
    std::error_code ec;
    std::filesystem::directory_iterator it(root_ / std::filesystem::path(folder), ec);
    // A missing folder sets ec and gives an empty list; an error midway keeps the names found so
    // far.
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(std::string(folder) + "/" + it->path().filename().string());
    }
    // Directory order is unspecified; sorting gives the same byte order as the archive's map.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace moto
