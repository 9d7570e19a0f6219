// Loading, picking and showing the profile picture; the gallery's files come through the platform.
#include "frontend/PickerController.h"

#include "frontend/carryPic.h"
#include "gamedata/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/gallery/Gallery.h"
#include "platform/gallery/PictureLoader.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace moto {
namespace {

// Finds a profile picture, decodes it and puts it on the menu's displays. A picture comes from the
// saved location at start, from the gallery's picks of the frame, or from a slot of the paged
// list; the last two meet in ChoosePicture. Every load goes through decode, which hands the result
// to a callback and drops results that come too late. The location is saved only once its picture
// has decoded.
constexpr const char* kFileScheme = "file://";

PreferenceStore& prefs() {
    return PreferenceStore::shared();
}

std::filesystem::path fromLocation(const std::string& location) {
    return location.starts_with(kFileScheme) ? std::filesystem::path(location.substr(7))
                                             : std::filesystem::path(location);
}

}  // namespace

void PickerController::onStarted() {
    if (GameObject* list = galleryList.get()) list->setActive(false);
    if (!prefs().hasKey(keys::PicPath)) return;
    const std::string location = prefs().getString(keys::PicPath);
    // The callback takes its own copy of the location, since it may run after this method has
    // returned.
    decode(fromLocation(location), [location](PickerController& self, std::shared_ptr<const Picture> picture,
                                              const std::string& error) {
        if (!picture) {
            Log::warn("profile picture ", location, " cannot be shown (", error,
                      "); showing the default picture");
            return;
        }
        self.loaded_ = std::move(picture);
        self.LoadImage();
        if (carryPic* holder = carryPic::instance.get()) holder->profilePic = self.loaded_;
    });
}

// Without a loader the callback is never called, so the displays, the saved location and an open
// list all stay as they are.
void PickerController::decode(const std::filesystem::path& file, Decoded then) {
    PictureLoader* loader = PictureLoader::current();
    if (!loader) {
        Log::error("profile picture ", file.string(), " cannot be decoded: no picture loader is running");
        return;
    }
    // Numbers grow in the order of asking, whatever order the results arrive in. If requests 1 and
    // 2 are under way and 2 succeeds first, shownRequest_ becomes 2 and the result of 1 is
    // dropped, since 1 < 2.
    const int request = ++requests_;
    // The callback holds a handle instead of a bare pointer, so it can tell when this component no
    // longer exists.
    const Handle<PickerController> self(this);
    loader->load(file, [self, request, then = std::move(then)](std::shared_ptr<const Picture> picture,
                                                               const std::string& error) {
        PickerController* picker = self.get();
        // The menu is gone, or a picture asked for later already shows.
        if (!picker || request < picker->shownRequest_) return;
        // Only a success moves the mark: if request 2 fails, an earlier request 1 that finishes
        // later can still show its picture.
        if (picture) picker->shownRequest_ = request;
        then(*picker, std::move(picture), error);
    });
}

void PickerController::onFrameStep() {
    const Gallery* gallery = Gallery::current();
    if (!gallery || gallery->pickedThisFrame().empty()) return;
    // Several files in one drop: the last one is the pick.
    ChoosePicture(gallery->pickedThisFrame().back().string());
}

void PickerController::ChoosePicture(const std::string& path) {
    const std::filesystem::path file = fromLocation(path);
    decode(file,
           [file](PickerController& self, std::shared_ptr<const Picture> picture, const std::string& error) {
               if (!picture) {
                   Log::error("profile picture ", file.string(), " not taken: ", error,
                              "; the picture stays as it was");
                   return;
               }
               std::error_code ec;
               const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
               // Saved as an absolute path, so it does not depend on the working directory of the
               // next run; if that cannot be worked out, the path is saved as given. onStarted
               // strips the scheme again.
               prefs().setString(keys::PicPath, kFileScheme + (ec ? file : absolute).string());
               self.loaded_ = std::move(picture);
               // The list closes only after a success, so a file that fails to decode leaves it
               // open for another choice.
               self.HidePicker();
               self.LoadImage();
           });
}

void PickerController::OnPressShowPicker() {
    const Gallery* gallery = Gallery::current();
    // Paging and picking work on this copy of the listing until the list is opened again.
    listed_ = gallery ? gallery->pictures() : std::vector<std::filesystem::path>();
    galleryPage = 0;
    if (Text* where = galleryFolder.get()) {
        const std::string folder = gallery ? gallery->folder().string() : std::string();
        where->text = listed_.empty() ? "没有图片 No pictures in " + folder : folder;
    }
    // The slots are filled before the list is made active, so it opens on the new listing.
    showPage();
    if (GameObject* list = galleryList.get()) list->setActive(true);
}

void PickerController::showPage() {
    const std::size_t perPage = std::max<std::size_t>(gallerySlots.size(), 1);
    // Rounds up: 10 pictures in 4 slots give (10 + 3) / 4 = 3 pages. The minimum of 1 above avoids
    // a division by zero when there are no slots.
    const int pages = static_cast<int>((listed_.size() + perPage - 1) / perPage);
    // NextPicturePage and PreviousPicturePage step without checking and rely on this clamp: with 3
    // pages, stepping on from page 2 gives 3, which comes back to 2. An empty listing has 0 pages
    // and stays on page 0.
    galleryPage = std::clamp(galleryPage, 0, std::max(pages - 1, 0));
    for (std::size_t i = 0; i < gallerySlots.size(); ++i) {
        Button* slot = gallerySlots[i].get();
        if (!slot) continue;
        const std::size_t index = static_cast<std::size_t>(galleryPage) * perPage + i;
        // With 10 pictures and 4 slots, page 2 starts at index 8: slots 0 and 1 are used, 2 and 3
        // are hidden.
        const bool used = index < listed_.size();
        slot->gameObject().setActive(used);
        if (!used) continue;
        if (Text* label = slot->gameObject().getComponentInChildren<Text>(true)) {
            label->text = listed_[index].filename().string();
        }
    }
}

void PickerController::PickSlot(int slot) {
    const std::size_t perPage = std::max<std::size_t>(gallerySlots.size(), 1);
    const std::size_t index =
        static_cast<std::size_t>(galleryPage) * perPage + static_cast<std::size_t>(slot);
    // A negative slot needs its own test because the unsigned sum wraps: slot -1 on page 1 with 4
    // slots would give index 3, which looks valid.
    if (slot < 0 || index >= listed_.size()) {
        Log::error("profile: no picture in slot ", slot, " of page ", galleryPage);
        return;
    }
    ChoosePicture(listed_[index].string());
}

void PickerController::NextPicturePage() {
    ++galleryPage;
    showPage();
}

void PickerController::PreviousPicturePage() {
    --galleryPage;
    showPage();
}

void PickerController::HidePicker() {
    if (GameObject* list = galleryList.get()) list->setActive(false);
}

void PickerController::LoadImage() {
    for (const Handle<RawImage>& display : {imageRenderer, showProfImg, menuImg}) {
        if (RawImage* image = display.get()) image->setPicture(loaded_);
    }
}

// Takes the picture from the menu's display, not from loaded_, so the holder gets what is on show
// there. If either one is missing, the holder keeps what it had.
void PickerController::settingHere() {
    carryPic* holder = carryPic::instance.get();
    const RawImage* shown = menuImg.get();
    if (holder && shown) holder->profilePic = shown->picture();
}

void PickerController::registerType(Registry& registry) {
    registry.add<PickerController>("PickerController")
        .field("imageRenderer", &PickerController::imageRenderer)
        .field("menuImg", &PickerController::menuImg)
        .field("showProfImg", &PickerController::showProfImg)
        .field("galleryList", &PickerController::galleryList)
        .field("gallerySlots", &PickerController::gallerySlots)
        .field("galleryFolder", &PickerController::galleryFolder)
        .field("galleryPage", &PickerController::galleryPage)
        .op("OnPressShowPicker", &PickerController::OnPressShowPicker)
        .op("LoadImage", &PickerController::LoadImage)
        .op("settingHere", &PickerController::settingHere)
        .op("ChoosePicture", &PickerController::ChoosePicture)
        .op("PickSlot", &PickerController::PickSlot)
        .op("NextPicturePage", &PickerController::NextPicturePage)
        .op("PreviousPicturePage", &PickerController::PreviousPicturePage)
        .op("HidePicker", &PickerController::HidePicker);
}

}  // namespace moto
