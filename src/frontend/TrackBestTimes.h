// The track list's best times: one label under each track button, filled when the list shows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace moto {

class Registry;
class Text;

class TrackBestTimes final : public Component {
public:
    /// One label per track, in track order.
    std::vector<Handle<Text>> labels;

    void onEnabled() override;
    /// Writes each track's fastest finish on any bike, or nothing for a track never finished.
    void Refresh();

    static void registerType(Registry& registry);
};

}  // namespace moto
