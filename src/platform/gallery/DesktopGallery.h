// The desktop's gallery: the pictures of one folder, and files dropped onto the window.
#pragma once

#include "platform/gallery/Gallery.h"

#include <string>

namespace moto {

class DesktopGallery final : public Gallery {
public:
    /// An empty folder means the user's pictures folder.
    DesktopGallery(Engine& engine, std::filesystem::path folder);

    /// XDG_PICTURES_DIR from the user's folder settings, else ~/Pictures.
    static std::filesystem::path defaultFolder();

    /// Every picture of the folder in natural order (p2 before p10, letters without case); the
    /// dialog pages through them.
    std::vector<std::filesystem::path> pictures() const override;

    /// Names as people sort them: runs of digits by their value, letters without case, and byte
    /// order only between names that are otherwise the same ("p01" and "p1").
    static bool naturalLess(const std::string& a, const std::string& b);
    std::filesystem::path folder() const override { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace moto
