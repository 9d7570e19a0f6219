// Texture caches of the interface and the one place that emits quads.
#include "platform/ui/UiPainter.h"

#include "platform/ui/Picture.h"
#include "platform/ui/UiElement.h"

namespace moto {

// Turns asset paths and in-memory pictures into textures and draws quads with them on one overlay
// canvas. Both lookups upload on first use and answer from a map afterwards. Picture entries hold
// only weak references, so collectPictures can free a texture once its picture is gone. A quad's
// local rectangle becomes screen corners through the element's placement.
UiPainter::UiPainter(OverlayCanvas& canvas) : canvas_(canvas), atlas_(canvas) {}

TextureId UiPainter::assetTexture(const std::string& path) {
    if (path.empty()) return 0;
    auto it = assets_.find(path);
    // The id is stored as loadTexture returned it, so later calls with this path do not load
    // again.
    if (it == assets_.end()) it = assets_.emplace(path, canvas_.loadTexture(path)).first;
    return it->second;
}

TextureId UiPainter::pictureTexture(const std::shared_ptr<const Picture>& picture) {
    if (!picture || !picture->valid()) return 0;
    auto it = pictures_.find(picture.get());
    // The same address may be a new picture once the old one is gone.
    if (it != pictures_.end() && it->second.picture.lock() == picture) return it->second.texture;
    if (it != pictures_.end()) {
        // The map holds bare ids, so erasing the entry alone would leave the old texture
        // allocated.
        if (it->second.texture) canvas_.destroyTexture(it->second.texture);
        pictures_.erase(it);
    }
    const TextureId id = canvas_.createTexture(picture->width, picture->height, picture->rgba.data());
    pictures_[picture.get()] = {picture, id};
    return id;
}

void UiPainter::collectPictures() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.picture.expired()) {
            if (it->second.texture) canvas_.destroyTexture(it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiPainter::release() {
    atlas_.release();
    for (const auto& [address, entry] : pictures_) {
        if (entry.texture) canvas_.destroyTexture(entry.texture);
    }
    pictures_.clear();
}

void UiPainter::quad(const UiElement& element, glm::vec2 lo, glm::vec2 hi, const glm::vec4& uv,
                     TextureId texture, const glm::vec4& color) {
    if (color.a <= 0.0f) return;
    canvas_.drawQuad(element.placement.screenCorners(lo, hi), uv, texture, color);
}

}  // namespace moto
