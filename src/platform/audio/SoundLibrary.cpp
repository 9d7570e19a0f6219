// Finds a clip name among the built-in sounds, then as a file under assets/sounds/, and keeps the result.
#include "platform/audio/SoundLibrary.h"

#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <vector>

namespace moto {
namespace {

/// The name inside sounds/, or empty when it would leave that folder.
std::string relativeSoundName(std::string_view name) {
    // One leading folder name is dropped, so "sounds/horn.wav" and "horn.wav" lead to the same
    // file.
    if (name.starts_with("sounds/")) name.remove_prefix(7);
    return AssetFiles::isPlainName(name) ? std::string(name) : std::string();
}

}  // namespace

SoundLibrary::SoundLibrary(std::shared_ptr<const AssetFiles> assets) : assets_(std::move(assets)) {}

std::shared_ptr<const SoundData> SoundLibrary::find(std::string_view name) {
    if (name.empty()) return nullptr;
    // The map's transparent comparison lets a hit be found without building a string. A stored
    // null counts as a hit, so a failed name is neither loaded nor logged again, even if its file
    // appears later.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::string key(name);
    auto sound = load(key);
    // The key is the name as given, so "horn" and "sounds/horn" are cached as separate entries.
    cache_.emplace(std::move(key), sound);
    return sound;
}

std::shared_ptr<const SoundData> SoundLibrary::load(const std::string& name) {
    // Built-in sounds are tried first, so a file with the same bare name is never reached.
    if (auto made = GeneratedSounds::make(name)) return std::make_shared<const SoundData>(std::move(*made));

    const std::string relative = relativeSoundName(name);
    if (relative.empty()) {
        Log::error("audio: the sound \"", name, "\" is not a built-in sound and not a name inside ",
                   assets_->describe("sounds"));
        return nullptr;
    }
    std::vector<std::string> candidates;
    // Any dot suffix counts as an extension: "v1.2" is looked up only as "sounds/v1.2", while
    // "horn" tries "sounds/horn.wav", then "sounds/horn.ogg".
    if (std::filesystem::path(relative).has_extension()) {
        candidates.push_back("sounds/" + relative);
    } else {
        for (const char* ext : {".wav", ".ogg"}) candidates.push_back("sounds/" + relative + ext);
    }
    for (const auto& file : candidates) {
        // Only an absent file moves on to the next candidate; one that is present but unusable
        // ends the search, so a broken .wav is not covered by an .ogg beside it.
        if (!assets_->contains(file)) continue;
        std::string error;
        const std::optional<std::string> bytes = assets_->read(file, error);
        if (bytes && bytes->size() > kMaxFileBytes) error = "it is too large";
        if (!bytes || !error.empty()) {
            Log::error("audio: cannot use the sound file ", assets_->describe(file), ": ", error);
            return nullptr;
        }
        auto sound = SoundDecoder::decode(*bytes, name, error);
        if (!sound) {
            Log::error("audio: cannot play the sound file ", assets_->describe(file), ": ", error);
            return nullptr;
        }
        return std::make_shared<const SoundData>(std::move(*sound));
    }
    Log::error("audio: no sound \"", name, "\": not a built-in sound and no file ",
               candidates.size() == 1 ? assets_->describe(candidates[0])
                                      : assets_->describe("sounds/" + relative) + ".wav or .ogg");
    return nullptr;
}

}  // namespace moto
