// Finds a clip name among the built-in sounds, then as a file under assets/sounds/, and keeps the result.
#include "platform/audio/SoundLibrary.h"

#include "platform/audio/GeneratedSounds.h"
#include "platform/audio/SoundDecoder.h"
#include "platform/core/Log.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace moto {
namespace {

/// A path inside the sounds folder, or empty when the name would leave it.
std::filesystem::path relativeSoundPath(std::string_view name) {
    // The folder prefix is optional: "sounds/horn" and "horn" lead to the same file.
    if (name.starts_with("sounds/")) name.remove_prefix(7);
    std::filesystem::path p(name);
    // The root name is tested separately because on Windows "C:horn" has one and yet is not
    // absolute.
    if (p.empty() || p.is_absolute() || p.has_root_name()) return {};
    // Whole path parts are compared, so "a/../b" is turned down while "a..b" passes.
    for (const auto& part : p) {
        if (part == "..") return {};
    }
    return p;
}

}  // namespace

SoundLibrary::SoundLibrary(std::filesystem::path soundsDir) : soundsDir_(std::move(soundsDir)) {}

std::shared_ptr<const SoundData> SoundLibrary::find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::string key(name);
    auto sound = load(key);
    // A null result is stored as well, which is why a missing sound is searched for and logged
    // once per name.
    cache_.emplace(std::move(key), sound);
    return sound;
}

std::shared_ptr<const SoundData> SoundLibrary::load(const std::string& name) {
    // Built-in sounds come first, so a file of the same name is not reached.
    if (auto made = GeneratedSounds::make(name)) return std::make_shared<const SoundData>(std::move(*made));

    const std::filesystem::path relative = relativeSoundPath(name);
    if (relative.empty()) {
        Log::error("audio: the sound \"", name, "\" is not a built-in sound and not a path inside ",
                   soundsDir_.string());
        return nullptr;
    }
    std::vector<std::filesystem::path> candidates;
    // A name with an extension stands for that one file; "horn" tries horn.wav and then horn.ogg.
    if (relative.has_extension()) {
        candidates.push_back(soundsDir_ / relative);
    } else {
        for (const char* ext : {".wav", ".ogg"}) candidates.push_back(soundsDir_ / (relative.string() + ext));
    }
    std::error_code ec;
    for (const auto& file : candidates) {
        // Only a missing file moves the search on. One that exists but cannot be used ends it, so
        // a damaged horn.wav is reported and horn.ogg is not tried in its place.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec || size > kMaxFileBytes) {
            Log::error("audio: cannot use the sound file ", file.string(),
                       ec ? ": " + ec.message() : ": it is too large");
            return nullptr;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in.is_open()) {
            Log::error("audio: cannot read the sound file ", file.string());
            return nullptr;
        }
        std::ostringstream bytes;
        // Inserting an empty stream buffer would set the stream's fail bit; an empty file goes to
        // the decoder as an empty string and is refused there with a reason.
        if (size > 0) bytes << in.rdbuf();
        std::string error;
        auto sound = SoundDecoder::decode(bytes.str(), name, error);
        if (!sound) {
            Log::error("audio: cannot play the sound file ", file.string(), ": ", error);
            return nullptr;
        }
        return std::make_shared<const SoundData>(std::move(*sound));
    }
    Log::error(
        "audio: no sound \"", name, "\": not a built-in sound and no file ",
        candidates.size() == 1 ? candidates[0].string() : (soundsDir_ / relative).string() + ".wav or .ogg");
    return nullptr;
}

}  // namespace moto
