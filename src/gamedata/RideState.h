// The ride that was going on when the game last stopped, kept so that it can be continued.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class PreferenceStore;

/// Coins are not part of it: a continued ride pays at its finish like any other.
struct RideState {
    int track = 1;
    int bike = 0;
    /// Free revivals left.
    int Chance = 1;
    /// The ride timer, seconds.
    float timer = 0.0f;
    /// The saved pose: world position and Euler angles in degrees.
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    /// The checkpoints passed, by their order in the scene.
    std::vector<int> checkpoints;

    /// One line of text: "ride1 track bike chance timer px py pz rx ry rz n c1 .. cn".
    std::string encode() const;
    /// Nothing for text that is not such a line, or whose numbers are out of range.
    static std::optional<RideState> decode(std::string_view text);

    /// Written under "RideInProgress"; it reaches the file with the frame's commit.
    static void save(PreferenceStore& store, const RideState& state);
    /// The stored ride, if any; a stored text that does not read is cleared and `error` says why.
    static std::optional<RideState> load(PreferenceStore& store, std::string* error = nullptr);
    /// A ride that ended normally leaves nothing to continue.
    static void clear(PreferenceStore& store);
};

}  // namespace moto
