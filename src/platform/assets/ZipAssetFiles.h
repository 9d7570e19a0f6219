// Assets read from one zip archive, the way a phone's package carries them.
#pragma once

#include "platform/assets/AssetFiles.h"

#include <map>
#include <mutex>

namespace moto {

class ZipAssetFiles final : public AssetFiles {
public:
    /// Null with `error` when the file is missing or not a zip archive this can read. With `inside`
    /// ("assets"), only the files under that folder of the archive are the assets, named without
    /// it: a phone's own package holds the game's assets that way, beside its code.
    static std::unique_ptr<ZipAssetFiles> open(const std::filesystem::path& archive, std::string& error,
                                               std::string_view inside = {});
    ~ZipAssetFiles() override;
    ZipAssetFiles(const ZipAssetFiles&) = delete;
    ZipAssetFiles& operator=(const ZipAssetFiles&) = delete;

    /// Also fails, with the reason, when the stored bytes are damaged (their checksum differs).
    std::optional<std::string> read(std::string_view name, std::string& error) const override;
    bool contains(std::string_view name) const override;
    std::vector<std::string> list(std::string_view folder) const override;
    const std::string& origin() const override { return origin_; }

    /// How many entries were left out because their names could reach outside the assets.
    std::size_t refusedEntries() const { return refused_; }

private:
    struct Archive;
    ZipAssetFiles(std::unique_ptr<Archive> archive, std::string origin);

    std::unique_ptr<Archive> archive_;
    std::string origin_;
    std::map<std::string, std::uint64_t, std::less<>> entries_;  // file name to entry index
    std::size_t refused_ = 0;
    mutable std::mutex mutex_;  // one archive handle, shared by every reader
};

}  // namespace moto
