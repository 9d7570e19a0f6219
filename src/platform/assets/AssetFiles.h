// The one way the game reads its assets: by relative name, from a folder or from a zip archive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

/// The game's read-only asset files (scenes, templates, textures, sounds, fonts, controllers,
/// handling). Names are relative and '/'-separated ("scenes/menu.json"), the same whether the
/// files sit in a folder on the desktop or in the archive a phone's package carries. Reads may
/// come from any thread.
class AssetFiles {
public:
    virtual ~AssetFiles() = default;

    /// The whole file; nothing, with the reason alone in `error` (the caller names the file), when
    /// the name is not a plain relative name, the file is missing, too large or cannot be read.
    virtual std::optional<std::string> read(std::string_view name, std::string& error) const = 0;
    /// True when `name` is a file that read() would find.
    virtual bool contains(std::string_view name) const = 0;
    /// The names of the files directly inside `folder` ("fonts" gives "fonts/a.ttf" ...), sorted.
    virtual std::vector<std::string> list(std::string_view folder) const = 0;
    /// The folder or archive they come from; also what caches tell assets of different engines by.
    virtual const std::string& origin() const = 0;

    /// "origin/name", for messages.
    std::string describe(std::string_view name) const;

    /// The assets at `location`: a folder, or a file taken as a zip archive. Null with `error`
    /// saying why when it is neither or the archive cannot be opened.
    static std::unique_ptr<AssetFiles> open(const std::filesystem::path& location, std::string& error);

    /// A name of letters, digits and punctuation in '/'-separated parts, none of them empty, "."
    /// or "..", with no leading '/' and no '\\': it cannot reach outside the assets.
    static bool isPlainName(std::string_view name);

    /// The largest file read whole, so that a damaged or hostile archive cannot ask for more memory.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;
};

}  // namespace moto
