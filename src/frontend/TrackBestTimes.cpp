// Reads the best times from the store each time the track list opens.
#include "frontend/TrackBestTimes.h"

#include "gamedata/BestTimes.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace moto {

// Turns the stored finish times into label texts, taking each label's position in the list as its
// track.
void TrackBestTimes::onEnabled() {
    Refresh();
}

void TrackBestTimes::Refresh() {
    const PreferenceStore& store = PreferenceStore::shared();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Text* label = labels[i].get();
        if (!label) continue;
        // Labels count from 0 and tracks from 1, so labels[0] shows track 1.
        const std::optional<float> best = BestTimes::bestOfTrack(store, static_cast<int>(i) + 1);
        // A best of 75.4 seconds reads "最佳 BEST 01:15.40"; without one the label is emptied, which
        // also removes the scene's placeholder text.
        label->text = best ? "最佳 BEST " + BestTimes::format(*best) : "";
    }
}

void TrackBestTimes::registerType(Registry& registry) {
    registry.add<TrackBestTimes>("TrackBestTimes")
        .field("labels", &TrackBestTimes::labels)
        .op("Refresh", &TrackBestTimes::Refresh);
}

}  // namespace moto
