// Assets read from a folder on disk: the desktop build and the tests' fixtures.
#pragma once

#include "platform/assets/AssetFiles.h"

namespace moto {

class FolderAssetFiles final : public AssetFiles {
public:
    /// An empty root reads names relative to the working folder.
    explicit FolderAssetFiles(std::filesystem::path root);

    std::optional<std::string> read(std::string_view name, std::string& error) const override;
    bool contains(std::string_view name) const override;
    std::vector<std::string> list(std::string_view folder) const override;
    const std::string& origin() const override { return origin_; }

private:
    std::filesystem::path root_;
    std::string origin_;
};

}  // namespace moto
