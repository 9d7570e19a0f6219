// The desktop's gallery: the pictures of one folder, and files dropped onto the window.
#pragma once

#include "platform/gallery/Gallery.h"

namespace moto {

class DesktopGallery final : public Gallery {
public:
    /// At most this many pictures are listed, so a huge folder does not stall the dialog.
    static constexpr std::size_t kMaxListed = 500;

    /// An empty folder means the user's pictures folder.
    DesktopGallery(Engine& engine, std::filesystem::path folder);

    /// XDG_PICTURES_DIR from the user's folder settings, else ~/Pictures.
    static std::filesystem::path defaultFolder();

    std::vector<std::filesystem::path> pictures() const override;
    std::filesystem::path folder() const override { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace moto
