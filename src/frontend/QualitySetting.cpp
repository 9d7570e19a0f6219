// Reading, storing and applying the drawing quality, and its indicators.
#include "frontend/QualitySetting.h"

#include "gamedata/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"

namespace moto {

// Resolves the quality level and applies it to the renderer and the three indicators. The level is
// a stored string that counts only if it parses; otherwise the renderer's detected level is used,
// and High without a renderer. Creation and SetQuality both end by updating the renderer, if there
// is one, and then the indicators.
std::string QualitySetting::current() const {
    const std::string stored = PreferenceStore::shared().getString(keys::quality, "");
    if (RenderQuality::parse(stored)) return stored;
    if (const Renderer* r = Renderer::current()) return RenderQuality::name(r->detectedQuality());
    return RenderQuality::name(QualityLevel::High);
}

void QualitySetting::onCreated() {
    PreferenceStore& prefs = PreferenceStore::shared();
    Renderer* renderer = Renderer::current();
    // A stored value that does not parse is reported but not overwritten; only a missing one is
    // filled in below.
    if (prefs.hasKey(keys::quality) && !RenderQuality::parse(prefs.getString(keys::quality, ""))) {
        Log::warn("the stored quality \"", prefs.getString(keys::quality, ""),
                  "\" is not low, medium or high; drawing at ", current(), " until one is chosen");
    } else if (!prefs.hasKey(keys::quality) && renderer) {
        prefs.setString(keys::quality, RenderQuality::name(renderer->detectedQuality()));
    }
    const std::string level = current();
    // The parse result is used unchecked because current() returns either a string that has just
    // parsed or a name made by RenderQuality.
    if (renderer) renderer->setQuality(*RenderQuality::parse(level));
    show(level);
}

void QualitySetting::SetQuality(const std::string& level) {
    // Parsed before storing, so a bad level reaches neither the preferences nor the renderer.
    const std::optional<QualityLevel> parsed = RenderQuality::parse(level);
    if (!parsed) {
        Log::error("quality \"", level, "\" is not low, medium or high; it stays ", current());
        return;
    }
    PreferenceStore::shared().setString(keys::quality, level);
    if (Renderer* r = Renderer::current()) r->setQuality(*parsed);
    show(level);
}

// At most one indicator is on, as the level is compared with three different words.
void QualitySetting::show(const std::string& level) {
    if (GameObject* o = lowOn.get()) o->setActive(level == "low");
    if (GameObject* o = mediumOn.get()) o->setActive(level == "medium");
    if (GameObject* o = highOn.get()) o->setActive(level == "high");
}

void QualitySetting::registerType(Registry& registry) {
    registry.add<QualitySetting>("QualitySetting")
        .field("lowOn", &QualitySetting::lowOn)
        .field("mediumOn", &QualitySetting::mediumOn)
        .field("highOn", &QualitySetting::highOn)
        .computed<std::string>("current", [](QualitySetting& q) { return q.current(); })
        .op("SetQuality", &QualitySetting::SetQuality);
}

}  // namespace moto
