// The ride's bike and track come from the store each time the scene is created.
#include "riding/ChangePlayerInGamePlayTest.h"

#include "gamedata/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"

namespace moto {
namespace {

// An index outside the list or an empty handle is skipped silently, so a list may be shorter than
// the number of tracks: with two entries in RainSmoke, track 3 asks for index 2 and shows no
// effect.
void showEntry(const std::vector<Handle<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    if (GameObject* o = list[static_cast<std::size_t>(index)].get()) o->setActive(true);
}

// The remainder of a negative number is negative in C++, hence the second addition: for -1 of 5,
// -1 % 5 is -1, plus 5 is 4, and 4 % 5 stays 4. An empty list gives 0, as a remainder by zero is
// undefined.
int wrap(int value, std::size_t count) {
    const int n = static_cast<int>(count);
    if (n == 0) return 0;
    return ((value % n) + n) % n;
}

// Track numbers count from 1 and 0 is no track, so they wrap within 1 to the number of tracks.
int wrapTrack(int value, std::size_t count) {
    // Shifts to a zero-based index, wraps and shifts back. Stepping down from track 1 of 6 passes
    // 0, which becomes wrap(-1, 6) + 1 = 6; stepping up from 6 passes 7, which becomes wrap(6, 6)
    // + 1 = 1.
    return count == 0 ? 1 : wrap(value - 1, count) + 1;
}

}  // namespace

Handle<ChangePlayerInGamePlayTest> ChangePlayerInGamePlayTest::_instance;
// Both numbers are shared by all instances, and these starting values last only until readChoice()
// replaces them.
int ChangePlayerInGamePlayTest::PlayerNumber = 3;
int ChangePlayerInGamePlayTest::LevelNumber = 4;

void ChangePlayerInGamePlayTest::readChoice() {
    const PreferenceStore& prefs = PreferenceStore::shared();
    PlayerNumber = prefs.getInt(keys::BikeNumber);
    LevelNumber = prefs.getInt(keys::levelNumber);
    // No track chosen yet, or a damaged value: ride something that exists instead of nothing.
    if (PlayerNumber < 0 || PlayerNumber >= static_cast<int>(Players.size())) {
        Log::warn("ChangePlayerInGamePlayTest: no bike ", PlayerNumber, " of ", Players.size(),
                  " (\"BikeNumber\"); riding bike 0");
        // Only the static changes, not the store, so the warning comes back at each creation while
        // the stored number stays out of range.
        PlayerNumber = 0;
    }
    // With 6 tracks, 1 to 6 pass while 0 and 7 become 1. From here on LevelNumber - 1 is never
    // negative, which the unsigned index in onCreated() relies on.
    if (LevelNumber < 1 || LevelNumber > static_cast<int>(Levels.size())) {
        Log::warn("ChangePlayerInGamePlayTest: no track ", LevelNumber, " of ", Levels.size(),
                  " (\"levelNumber\"); riding track 1");
        LevelNumber = 1;
    }
}

// The choice must be read first, as everything after it indexes by the two numbers. Hiding comes
// before showing, so that bikes and tracks left active in the scene do not stay beside the chosen
// ones.
void ChangePlayerInGamePlayTest::onCreated() {
    readChoice();
    hidePlayers();
    hideLevels();
    showEntry(Players, PlayerNumber);
    showEntry(Levels, LevelNumber - 1);
    // Each track has its own sky when the scene lists one per track; else the one sky serves all.
    const auto level = static_cast<std::size_t>(LevelNumber - 1);
    // With three skies, track 4 has index 3 and gets none here; an empty entry ends the same way.
    // Both fall back to SkyBoxe, and if that is empty too, the current sky is kept.
    Material* sky = level < SkyBoxes.size() ? SkyBoxes[level].get() : nullptr;
    if (!sky) sky = SkyBoxe.get();
    if (sky) RenderSettings::setSkybox(sky);
    // Switches on one effect only; the others keep the state the scene gave them.
    showEntry(RainSmoke, LevelNumber - 1);
}

void ChangePlayerInGamePlayTest::onStarted() {
    // Set at start rather than at creation, so code that runs before then must not count on this
    // object being found here.
    _instance = this;
}

void ChangePlayerInGamePlayTest::onFrameStep() {
    RotateSkyBox();
}

void ChangePlayerInGamePlayTest::hidePlayers() {
    for (const Handle<GameObject>& p : Players) {
        if (GameObject* o = p.get()) o->setActive(false);
    }
}

void ChangePlayerInGamePlayTest::hideLevels() {
    for (const Handle<GameObject>& l : Levels) {
        if (GameObject* o = l.get()) o->setActive(false);
    }
}

void ChangePlayerInGamePlayTest::RotateSkyBox() {
    if (Material* sky = RenderSettings::skybox()) {
        // The angle is taken from the clock instead of being added up per frame, so the turning
        // speed, one unit a second, does not depend on the frame rate.
        sky->setFloat("_Rotation", static_cast<float>(time().timeSinceLevelLoad()));
    }
}

void ChangePlayerInGamePlayTest::restart() {
    engine().scenes().loadScene(engine().scenes().activeSceneName());
}

void ChangePlayerInGamePlayTest::OnButtonNext() {
    PlayerNumber = wrap(PlayerNumber + 1, Players.size());
    restart();
}

void ChangePlayerInGamePlayTest::OnButtonPrev() {
    PlayerNumber = wrap(PlayerNumber - 1, Players.size());
    restart();
}

void ChangePlayerInGamePlayTest::OnButtonNextLevel() {
    LevelNumber = wrapTrack(LevelNumber + 1, Levels.size());
    restart();
}

void ChangePlayerInGamePlayTest::OnButtonPrevLevel() {
    LevelNumber = wrapTrack(LevelNumber - 1, Levels.size());
    restart();
}

// The static members are registered beside the per-object ones; writing one of them through any
// object changes it for all.
void ChangePlayerInGamePlayTest::registerType(Registry& registry) {
    registry.add<ChangePlayerInGamePlayTest>("ChangePlayerInGamePlayTest")
        .field("_instance", &ChangePlayerInGamePlayTest::_instance)
        .field("Players", &ChangePlayerInGamePlayTest::Players)
        .field("Levels", &ChangePlayerInGamePlayTest::Levels)
        .field("PlayerNumber", &ChangePlayerInGamePlayTest::PlayerNumber)
        .field("LevelNumber", &ChangePlayerInGamePlayTest::LevelNumber)
        .field("SkyBoxes", &ChangePlayerInGamePlayTest::SkyBoxes)
        .field("SkyBoxe", &ChangePlayerInGamePlayTest::SkyBoxe)
        .field("HeavyBikeTexture", &ChangePlayerInGamePlayTest::HeavyBikeTexture)
        .field("TrailBikeTexture", &ChangePlayerInGamePlayTest::TrailBikeTexture)
        .field("RainSmoke", &ChangePlayerInGamePlayTest::RainSmoke)
        .op("hidePlayers", &ChangePlayerInGamePlayTest::hidePlayers)
        .op("hideLevels", &ChangePlayerInGamePlayTest::hideLevels)
        .op("RotateSkyBox", &ChangePlayerInGamePlayTest::RotateSkyBox)
        .op("restart", &ChangePlayerInGamePlayTest::restart)
        .op("OnButtonNext", &ChangePlayerInGamePlayTest::OnButtonNext)
        .op("OnButtonPrev", &ChangePlayerInGamePlayTest::OnButtonPrev)
        .op("OnButtonNextLevel", &ChangePlayerInGamePlayTest::OnButtonNextLevel)
        .op("OnButtonPrevLevel", &ChangePlayerInGamePlayTest::OnButtonPrevLevel);
}

}  // namespace moto
