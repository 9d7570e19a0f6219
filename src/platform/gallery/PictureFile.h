// Reading gallery pictures (PNG and JPEG) within limits, scaled down while decoding, and writing them.
#pragma once

#include "platform/ui/Picture.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace moto {

/// What a picture from outside the game may be.
struct PictureLimits {
    std::uintmax_t maxFileBytes = 16u << 20;
    /// Wider or taller pictures are refused, whatever the file size.
    int maxSide = 4096;
    /// Larger pictures are averaged down to this while they decode, so a big photo never sits in
    /// memory at full size.
    int maxDecodedSide = 1024;
    /// A progressive JPEG with more scans is refused: each scan walks the whole picture again, and
    /// cameras and editors write about ten.
    int maxScans = 100;
};

class PictureFile {
public:
    PictureFile() = delete;

    /// A PNG or JPEG file (told by its content, not its name) as RGBA pixels. Anything else (a
    /// missing file, a folder, an empty, too large, truncated or damaged file) gives null and the
    /// reason, in the player's words, in `error`.
    static std::shared_ptr<Picture> read(const std::filesystem::path& file, std::string& error,
                                         const PictureLimits& limits = {});
    /// The same, given up (null, and `error` says so) soon after `stop` turns true: a decode on
    /// another thread ends when the program does.
    static std::shared_ptr<Picture> read(const std::filesystem::path& file, std::string& error,
                                         const PictureLimits& limits, const std::atomic<bool>& stop);

    /// Writes PNG, or JPEG when the name ends in .jpg or .jpeg (tests and benchmarks make their
    /// pictures with it).
    static bool write(const std::filesystem::path& file, const Picture& picture, std::string& error);
};

}  // namespace moto
