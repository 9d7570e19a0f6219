// The sounds the game makes itself: clicks, the counter tick, the star chime, the crash, the engine, the
// landing thump, the tyre skid, the wind and the music.
#pragma once

#include "platform/audio/SoundData.h"

#include <optional>
#include <span>
#include <string_view>

namespace moto {

/// Synthesised at 44.1 kHz, mono, 16-bit, on first use; nothing is read from disk. Any clip
/// field may name them:
///
/// | name     | seconds | loops | what                                                   |
/// |----------|---------|-------|--------------------------------------------------------|
/// | "click"  | 0.04    | no    | a button click                                         |
/// | "tick"   | 0.03    | no    | one tick of a counter counting up                      |
/// | "chime"  | 1.2     | no    | the star chime: two bell notes                         |
/// | "crash"  | 1.2     | no    | a bike hitting the ground: thump, scrape, metal clanks |
/// | "engine" | 1.0     | yes   | an engine hum at idle; pitch it up with the revs (about 0.7 to 2.6)  |
/// | "music"  | 8.0     | yes   | a calm four-bar tune in C (C, Am, F, G) at 120 beats a minute      |
/// | "thump"  | 0.5     | no    | the bike landing on its wheels: a low thud and a short knock       |
/// | "skid"   | 1.0     | yes   | a locked tyre squealing on the road                                |
/// | "wind"   | 2.0     | yes   | air rushing past at speed, in slow gusts                           |
///
/// The looping ones join end to start without a click.
class GeneratedSounds {
public:
    struct Entry {
        std::string_view name;
        float seconds;
        bool loops;
    };

    static std::span<const Entry> list();
    static bool has(std::string_view name);
    /// The samples of a built-in sound; none for a name that is not one.
    static std::optional<SoundData> make(std::string_view name);
};

}  // namespace moto
