// One thread decodes every picture asked for, then ends; the first take waits for it.
#include "platform/render/TexturePrefetch.h"

#include <utility>

namespace moto {
namespace {

constexpr int kMaxSide = 8192;  // as the texture store's

bool isAsset(const std::string& path) {
    return !path.empty() && !path.starts_with("builtin/") && !path.starts_with("file://") &&
           !std::filesystem::path(path).is_absolute();
}

}  // namespace

TexturePrefetch::TexturePrefetch(std::shared_ptr<const AssetFiles> assets, std::vector<std::string> paths) {
    // Every slot exists before the thread starts, which only fills them: no lock is needed.
    for (const std::string& path : paths) {
        if (isAsset(path)) decoded_.emplace(path, std::nullopt);
    }
    if (decoded_.empty() || !assets) return;
    worker_ = std::thread([this, assets = std::move(assets)] {
        for (auto& [path, image] : decoded_) {
            std::string error;
            if (const std::optional<std::string> bytes = assets->read(path, error))
                image = decodeImage(*bytes, error, kMaxSide);
        }
    });
}

TexturePrefetch::~TexturePrefetch() {
    if (worker_.joinable()) worker_.join();
}

std::optional<PixelImage> TexturePrefetch::take(const std::string& path) {
    // The thread writes only the slots' pictures, never the map itself, so finding one is safe.
    auto it = decoded_.find(path);
    if (it == decoded_.end()) return std::nullopt;
    if (worker_.joinable()) worker_.join();
    std::optional<PixelImage> image = std::move(it->second);
    decoded_.erase(it);
    return image;
}

}  // namespace moto
