// Pictures decoded on a thread of their own while the window and GL start (internal to the start).
#pragma once

#include "platform/assets/AssetFiles.h"
#include "platform/render/ImageFile.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace moto {

/// The first scene's pictures, decoded while the main thread opens the window, so that its first
/// frame only uploads them. The texture store takes each one once; one not taken goes with this.
class TexturePrefetch {
public:
    /// Asset paths; generated ("builtin/...") and the player's own pictures are left to the store.
    TexturePrefetch(std::shared_ptr<const AssetFiles> assets, std::vector<std::string> paths);
    ~TexturePrefetch();
    TexturePrefetch(const TexturePrefetch&) = delete;
    TexturePrefetch& operator=(const TexturePrefetch&) = delete;

    /// The picture of `path`, waiting for the thread when it is still decoding; nothing when that
    /// path was not asked for, was taken already or could not be decoded (the store then reads it
    /// itself and says why).
    std::optional<PixelImage> take(const std::string& path);

private:
    std::map<std::string, std::optional<PixelImage>> decoded_;
    std::thread worker_;
};

}  // namespace moto
