// Fuzzes the picture loader (PNG and JPEG from outside the game): a picture within the limits or a reason.
#include "platform/core/Log.h"
#include "platform/gallery/PictureFile.h"
#include "platform/ui/Picture.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "picture fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moto;
    static const std::filesystem::path file = [] {
        Log::silence();
        const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        return dir / ("moto-picture-fuzz-" + std::to_string(::getpid()));
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Small limits, so that the fuzzer reaches the refusals and the scaling down quickly.
    PictureLimits limits;
    limits.maxFileBytes = 1u << 16;
    limits.maxSide = 2048;
    limits.maxDecodedSide = 64;
    std::string error;
    const auto picture = PictureFile::read(file, error, limits);
    require(picture != nullptr || !error.empty(), "a refused picture gave no reason");
    if (!picture) return 0;
    require(picture->width > 0 && picture->height > 0, "an accepted picture is empty");
    require(picture->width <= limits.maxDecodedSide && picture->height <= limits.maxDecodedSide,
            "an accepted picture is larger than the decoded limit");
    require(picture->rgba.size() == static_cast<std::size_t>(picture->width) * picture->height * 4,
            "the pixels do not fill the picture");
    return 0;
}
