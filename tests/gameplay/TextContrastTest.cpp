// Every text of the shipped menu and ride reads against what it lies on: a contrast of at least
// 4.5 : 1 (the WCAG figure for text), as the controllers colour them once the scene runs.
#include "RideSession.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

double luminance(glm::vec3 c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(glm::vec3 a, glm::vec3 b) {
    const double la = luminance(glm::clamp(a, 0.0f, 1.0f)), lb = luminance(glm::clamp(b, 0.0f, 1.0f));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The colour under an object: the nearest plain-coloured image up its parents, blended over the
/// ones below it where it is see-through; none when that is a picture or the 3D view. A sliced
/// frame (a rounded button) is white in its middle, under the text: there it shows its colour.
std::optional<glm::vec3> backgroundOf(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        if (auto* raw = o->getComponent<RawImage>(); raw && raw->enabled()) return std::nullopt;
        const Image* image = o->getComponent<Image>();
        if (!image || !image->enabled()) continue;
        if (!image->sprite.empty() && !(image->border > 0.0f)) return std::nullopt;
        const glm::vec4 c = image->color * image->tint();
        if (c.a < 0.05f) continue;
        if (c.a >= 0.9f) return glm::vec3(c);
        const std::optional<glm::vec3> below = backgroundOf(*o);
        if (!below) return std::nullopt;
        return glm::mix(*below, glm::vec3(c), c.a);
    }
    return std::nullopt;
}

/// One line for each text under the loaded scenes' objects that reads badly, hidden ones too.
std::string poorlyReadTexts(Engine& engine) {
    std::ostringstream out;
    for (Text* text : engine.findObjectsOfType<Text>(true)) {
        const std::optional<glm::vec3> under = backgroundOf(text->gameObject());
        if (!under) continue;
        const glm::vec3 ink(text->color);
        const double ratio = contrast(ink, *under);
        if (ratio < 4.5) {
            out << text->gameObject().path() << " \"" << text->text << "\": " << std::round(ratio * 100) / 100
                << " : 1 (" << ink.r << " " << ink.g << " " << ink.b << " on " << under->r << " " << under->g
                << " " << under->b << ")\n";
        }
    }
    return out.str();
}

TEST(TextContrast, EveryTextOfTheMenuAndTheRideReadsAgainstItsBackground) {
    RideSession session(std::string(MOTO_SOURCE_DIR) + "/assets");
    ASSERT_TRUE(session.engine.scenes().loadNow("menu").ok);
    for (int i = 0; i < 10; ++i) session.frame(kDt);
    if (const std::string poor = poorlyReadTexts(session.engine); !poor.empty())
        ADD_FAILURE() << "menu:\n" << poor;

    std::string error;
    ASSERT_TRUE(session.start(1, 0, error)) << error;
    for (int i = 0; i < 10; ++i) session.frame(kDt);
    if (const std::string poor = poorlyReadTexts(session.engine); !poor.empty())
        ADD_FAILURE() << "ride:\n" << poor;
}

}  // namespace
}  // namespace moto::test
