// The sounds a game run has used, by clip name: built-in ones made on first use, files read once.
#pragma once

#include "platform/assets/AssetFiles.h"
#include "platform/audio/SoundData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace moto {

class SoundLibrary {
public:
    /// Files are looked up under the assets' sounds/ folder.
    explicit SoundLibrary(std::shared_ptr<const AssetFiles> assets);

    /// The sound for a clip name (see AudioClip.h for the forms), made or read on first use. A
    /// name that is neither a built-in sound nor a readable sound file gives null and logs one
    /// error line the first time it is asked for; later asks are silent.
    std::shared_ptr<const SoundData> find(std::string_view name);

    /// Largest sound file read, in bytes.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

private:
    std::shared_ptr<const SoundData> load(const std::string& name);

    std::shared_ptr<const AssetFiles> assets_;
    std::map<std::string, std::shared_ptr<const SoundData>, std::less<>> cache_;  // null: known to be missing
};

}  // namespace moto
