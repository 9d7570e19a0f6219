// Registers the audio layer's component types with their fields and operations.
#pragma once

namespace moto {

class Registry;

/// AudioSource: fields clip, volume, pitch, mute, loop, playOnAwake (and enabled, from
/// Component), read-only isPlaying; operations Play, Stop, PlayOneShot(clip).
void registerAudioTypes(Registry& registry);

}  // namespace moto
