// The command line of the game binary, parsed into one record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace moto {

struct AppOptions {
    bool headless = false;
    float dt = 1.0f / 60.0f;
    std::string dataDir;      ///< empty: the per-user data folder
    std::string assetsDir;    ///< a folder or a zip; empty: found beside the binary or in the source tree
    std::string scene;        ///< build name, build index or a .json path; empty: build index 0
    std::string picturesDir;  ///< the gallery's folder; empty: the user's pictures folder
    std::string script;
    /// The window's size, or the screen a headless run lays its interface out on.
    int width = 1280;
    int height = 720;
    /// The window's GL: "desktop" (OpenGL 3.3) or "es" (OpenGL ES 3.0, as on a phone), and nothing
    /// else; empty: OpenGL 3.3, else OpenGL ES 3.0 where the driver has only that.
    std::string gl;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::uint32_t> randomPlaySeed;  ///< plays by itself from this seed (scripts/soak)
    std::optional<double> minutes;                ///< real minutes of random play

    // The prefs command.
    bool prefsCommand = false;
    std::string prefsAction;  ///< list, get or set
    std::string prefsType;
    std::string prefsKey;
    std::string prefsValue;
};

/// Exit codes of the binary.
enum ExitCode { kExitPassed = 0, kExitFailed = 1, kExitBadInput = 2 };

/// Reads "1280x720"; false (and nothing written) unless both sides are whole numbers of 200 to 8192.
bool parseScreenSize(const std::string& text, int& width, int& height);

/// Parses argv; returns an exit code when the program should stop at once (help, bad arguments).
std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& options);

}  // namespace moto
