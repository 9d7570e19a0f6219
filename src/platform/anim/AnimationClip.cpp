// Sampling a clip's tracks at a time and mapping a state's time onto the clip.
#include "platform/anim/AnimationClip.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace moto {

float AnimationClip::clipTime(double stateTime) const {
    if (stateTime <= 0.0) return 0.0f;
    if (length <= 0.0f) return 0.0f;
    if (!loop) return static_cast<float>(std::min(stateTime, static_cast<double>(length)));
    return static_cast<float>(std::fmod(stateTime, static_cast<double>(length)));
}

glm::vec4 AnimationClip::sample(const ClipTrack& track, float time) {
    const std::vector<ClipKey>& keys = track.keys;
    if (keys.empty()) return glm::vec4(0.0f);
    // The first key later than `time`; the one before it is where the value comes from.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const ClipKey& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const ClipKey& a = *(next - 1);
    const ClipKey& b = *next;
    if (isStepped(track.property)) return a.value;
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    if (track.property == ClipProperty::Rotation) {
        const glm::quat qa(a.value.w, a.value.x, a.value.y, a.value.z);
        const glm::quat qb(b.value.w, b.value.x, b.value.y, b.value.z);
        const glm::quat q = glm::slerp(qa, qb, f);
        return {q.x, q.y, q.z, q.w};
    }
    return glm::mix(a.value, b.value, f);
}

}  // namespace moto
