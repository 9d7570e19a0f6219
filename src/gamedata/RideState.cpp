// The ride in progress as one line of text in the store.
#include "gamedata/RideState.h"

#include "gamedata/PrefKeys.h"
#include "gamedata/StoredNumbers.h"
#include "platform/store/PreferenceStore.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace moto {
namespace {

// Turns a ride into one line of space-separated text and back, through a single store key. encode
// writes the fields in a fixed order and decode reads them in that same order, so the two must
// change together. decode gives a ride only when the tag matches, the numbers are in range and the
// list has exactly the announced length. load clears a line that decode refuses, so the same text
// is not reported at the next start.
constexpr const char* kTag = "ride1";
constexpr int kMaxCheckpoints = 256;

// Finite and near enough to the origin for the physics to place a body there.
bool sane(const glm::vec3& v) {
    // The finite test comes first because an infinity or NaN is no place at all. decode applies
    // the same limit to the rotation, where it bounds degrees.
    const auto near = [](float c) { return std::isfinite(c) && std::fabs(c) <= StoredNumbers::kMaxCoordinate; };
    return near(v.x) && near(v.y) && near(v.z);
}

}  // namespace

std::string RideState::encode() const {
    std::string text;
    char number[48];
    const auto add = [&](const char* format, auto value) {
        std::snprintf(number, sizeof number, format, value);
        text += ' ';
        text += number;
    };
    text = kTag;
    add("%d", track);
    add("%d", bike);
    add("%d", Chance);
    // Nine significant digits are enough for a float to read back as the same value.
    add("%.9g", static_cast<double>(timer));
    for (int i = 0; i < 3; ++i) add("%.9g", static_cast<double>(position[i]));
    for (int i = 0; i < 3; ++i) add("%.9g", static_cast<double>(rotation[i]));
    add("%zu", checkpoints.size());
    for (int c : checkpoints) add("%d", c);
    return text;
}

std::optional<RideState> RideState::decode(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string tag;
    RideState s;
    int count = 0;
    in >> tag >> s.track >> s.bike >> s.Chance >> s.timer >> s.position.x >> s.position.y >> s.position.z >>
        s.rotation.x >> s.rotation.y >> s.rotation.z >> count;
    // A failed read makes the later ones fail too, so this one test covers the whole chain above.
    if (!in || tag != kTag) return std::nullopt;
    if (s.track < 1 || s.track > keys::kTrackCount || s.bike < 0 || s.bike >= keys::kBikeCount ||
        (s.Chance != 0 && s.Chance != 1) || !std::isfinite(s.timer) || s.timer < 0.0f ||
        s.timer > StoredNumbers::kMaxRideSeconds || !sane(s.position) || !sane(s.rotation) || count < 0 ||
        count > kMaxCheckpoints) {
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
        int c = -1;
        // A count of 3 with two numbers after it fails here on the third read.
        if (!(in >> c) || c < 0) return std::nullopt;
        s.checkpoints.push_back(c);
    }
    std::string rest;
    // A count too small for its list is refused as well, instead of dropping the checkpoints that
    // follow.
    if (in >> rest) return std::nullopt;
    return s;
}

void RideState::save(PreferenceStore& store, const RideState& state) {
    store.setString(keys::RideInProgress, state.encode());
}

std::optional<RideState> RideState::load(PreferenceStore& store, std::string* error) {
    const std::string text = store.getString(keys::RideInProgress);
    if (text.empty()) return std::nullopt;
    std::optional<RideState> state = decode(text);
    if (!state) {
        if (error) *error = "the ride to continue does not read (\"" + text.substr(0, 80) + "\"); dropped it";
        clear(store);
    }
    return state;
}

void RideState::clear(PreferenceStore& store) {
    // A store without the key does not gain one by being cleared.
    if (store.hasKey(keys::RideInProgress)) store.setString(keys::RideInProgress, "");
}

}  // namespace moto
