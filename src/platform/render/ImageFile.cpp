// Picture decoding with stb_image (size checked before decoding) and PNG writing with stb_image_write.
#include "platform/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace moto {

// Reads the whole file into memory and leaves every check on its content to decodeImage, so files
// and assets follow the same limits.
std::optional<PixelImage> loadImage(const std::filesystem::path& file, std::string& error, int maxSide) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "no such file";
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeImage(bytes, error, maxSide);
}

std::optional<PixelImage> decodeImage(std::string_view file, std::string& error, int maxSide) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    if (file.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    // stb_image takes the length as an int; a cap of 1 GiB keeps the cast below from overflowing.
    if (file.size() > static_cast<std::size_t>(1) << 30) {
        error = "the file is too large";
        return std::nullopt;
    }
    const int length = static_cast<int>(file.size());
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so a small file that claims huge dimensions is refused before memory
    // for its pixels is allocated.
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels)) {
        error = std::string("not a picture this game can read (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                std::to_string(maxSide) + " on a side";
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds; `channels` still reports the file's own
    // count, so the copy below must use 4.
    unsigned char* pixels = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("the picture is damaged (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    PixelImage image;
    image.width = w;
    image.height = h;
    // Widened before multiplying, since maxSide is the caller's choice: 30000 x 30000 x 4 is 3.6
    // billion, too much for an int.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return image;
}

// The buffer must match the dimensions exactly, because the writer gets a bare pointer and reads
// width x height x 4 bytes.
bool savePng(const std::filesystem::path& file, const PixelImage& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "no picture to write";
        return false;
    }
    std::error_code ec;
    // An error here is not reported by itself: without the folder the write below fails and gives
    // the message.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace moto
