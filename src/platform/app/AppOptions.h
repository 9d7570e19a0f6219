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
    std::string assetsDir;    ///< empty: found beside the binary or in the source tree
    std::string scene;        ///< build name, build index or a .json path; empty: build index 0
    std::string picturesDir;  ///< the gallery's folder; empty: the user's pictures folder
    std::string script;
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

/// Parses argv; returns an exit code when the program should stop at once (help, bad arguments).
std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& options);

}  // namespace moto
