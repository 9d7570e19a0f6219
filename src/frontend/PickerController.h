// The profile picture: loaded at start from the stored location, picked from the gallery, shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace moto {

class Button;
class GameObject;
class RawImage;
class Registry;
class Text;
struct Picture;

/// The gallery picker's part is here too: a picked file is decoded within the gallery's limits,
/// and only a picture that loaded is stored under "PicPath" and shown; anything else is one error
/// line and the old picture stays. Pictures decode off the frame (the stored one at start too):
/// the displays keep what they show until the new picture is ready. On the desktop a file dropped onto the
/// window is a pick, and the picker is a list of the gallery folder's pictures inside the profile dialog.
class PickerController final : public Component {
public:
    /// The picture in the profile dialog, on the main menu and in the profile view.
    Handle<RawImage> imageRenderer;
    Handle<RawImage> menuImg;
    Handle<RawImage> showProfImg;

    /// The picker's list: shown by OnPressShowPicker, one slot button per picture of a page.
    Handle<GameObject> galleryList;
    std::vector<Handle<Button>> gallerySlots;
    /// Where the pictures come from, or that there are none.
    Handle<Text> galleryFolder;
    int galleryPage = 0;

    void onStarted() override;
    void onFrameStep() override;

    void OnPressShowPicker();
    /// Shows the picture the picker loaded.
    void LoadImage();
    void settingHere();

    /// The picker's choice of the file at `path` ("file://" in front is allowed).
    void ChoosePicture(const std::string& path);
    void PickSlot(int slot);
    void NextPicturePage();
    void PreviousPicturePage();
    void HidePicker();

    const std::shared_ptr<const Picture>& loadedPicture() const { return loaded_; }

    static void registerType(Registry& registry);

private:
    using Decoded =
        std::function<void(PickerController&, std::shared_ptr<const Picture>, const std::string&)>;
    /// Decodes `file` on the picture loader and runs `then` when it is ready, unless the
    /// component is gone or a picture asked for later is already shown.
    void decode(const std::filesystem::path& file, Decoded then);
    void showPage();

    std::shared_ptr<const Picture> loaded_;
    std::vector<std::filesystem::path> listed_;
    int requests_ = 0;
    int shownRequest_ = 0;
};

}  // namespace moto
