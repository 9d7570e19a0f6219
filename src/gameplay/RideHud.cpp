// The HUD's texts from the ride timer, the bike and the store; the track line from the active track's route.
#include "gameplay/RideHud.h"

#include "gamedata/PrefKeys.h"
#include "gameplay/CheckPoint.h"
#include "gameplay/GameManager.h"
#include "gameplay/GhostRider.h"
#include "gameplay/LevelComplete.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicles/RideVehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace moto {
namespace {

// activeTrack tries the names Track1 up to this number, so a track numbered higher would never be
// found.
constexpr int kTracks = 6;
/// From the speed reading to km/h.
/// The ghost's tag floats this far above its bike.
constexpr float kLabelHeight = 1.9f;

// An empty handle, or an object without a Text, is passed over silently, so a HUD may leave out
// any of its texts.
void setText(const Handle<GameObject>& object, const std::string& value) {
    if (GameObject* o = object.get()) {
        if (auto* text = o->getComponent<Text>()) text->text = value;
    }
}

// The lowest-numbered track whose own active flag is set wins; 0 means none was found.
int activeTrack(Engine& engine) {
    for (int n = 1; n <= kTracks; ++n) {
        const GameObject* root = engine.find("Track" + std::to_string(n));
        if (root && root->activeSelf()) return n;
    }
    return 0;
}

// An object counts as under itself. A null root gives false for everything, so with no track
// object found no finish line or checkpoint is taken.
bool under(const GameObject& object, const GameObject* root) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

}  // namespace

// The order matters: along() needs both the pieces and their runs, and the checkpoint shares need
// finish_, which is itself measured with along().
void RideHud::onStarted() {
    ghost_ = Handle<GhostRider>(engine().findObjectOfType<GhostRider>(true));
    const int track = activeTrack(engine());
    segments_.clear();
    std::optional<glm::vec2> last;
    float metres = 0.0f;
    for (const glm::vec3& p : routePoints) {
        // The number is stored as a float, hence the rounding. Points of other tracks are skipped
        // without touching `last`, so one track's points must be in riding order but need not be
        // adjacent in the list.
        if (static_cast<int>(std::lround(p.y)) != track) continue;
        const glm::vec2 at(p.x, p.z);
        if (last) {
            const glm::vec2 step = at - *last;
            const float length2 = glm::dot(step, step);
            const float length = std::sqrt(length2);
            // From (0, 0) to (3, 4) length2 is 25, so the inverse is 0.04 and the length 5; the
            // next piece then starts at 5 metres. Two equal points get an inverse of 0, which
            // keeps the division by zero out and makes the piece act as its starting point.
            segments_.push_back({*last, step, length2 > 1e-6f ? 1.0f / length2 : 0.0f, length, metres});
            metres += length;
        }
        last = at;
    }
    // The whole length of the line stands in until a finish line of this track replaces it below.
    finish_ = metres;
    runs_.clear();
    constexpr std::size_t kRun = 16;
    // `end` is one past the last piece: 40 pieces make the runs 0 to 16, 16 to 32 and 32 to 40.
    for (std::size_t first = 0; first < segments_.size(); first += kRun) {
        Run run;
        run.first = first;
        run.end = std::min(first + kRun, segments_.size());
        glm::vec2 low = segments_[first].from, high = low;
        for (std::size_t i = first; i < run.end; ++i) {
            // Both ends are enough: a straight piece whose ends lie in the circle lies in it
            // whole.
            for (const glm::vec2 p : {segments_[i].from, segments_[i].from + segments_[i].step}) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        }
        run.centre = 0.5f * (low + high);
        // A little over half the diagonal, so rounding never leaves a piece's end outside.
        run.radius = 0.5f * glm::length(high - low) * 1.001f + 1e-3f;
        runs_.push_back(run);
    }
    const GameObject* root = engine().find("Track" + std::to_string(track));
    // The finish line ends the bar; the route may run on past it.
    for (const LevelComplete* finish : engine().findObjectsOfType<LevelComplete>()) {
        // Finish lines of other tracks may be in the scene too; they must not set this bar's
        // length.
        if (!under(finish->gameObject(), root)) continue;
        const glm::vec3 at = finish->transform().position();
        // At least one metre, because every share is divided by it.
        finish_ = std::max(along({at.x, at.z}), 1.0f);
    }
    GameObject* bar = progressLine.get();
    // Under their own holder, which comes first on the bar: the bike's and the ghost's marks lie over them.
    GameObject* holder = bar ? engine().findByPath(bar->path() + "/Checkpoints") : nullptr;
    if (!holder) holder = bar;
    for (const CheckPoint* point : engine().findObjectsOfType<CheckPoint>()) {
        if (!bar || !under(point->gameObject(), root)) continue;
        const glm::vec3 at = point->transform().position();
        // A checkpoint 150 m along with the finish at 600 m gets 0.25; one beyond the finish is
        // held at the right end.
        const float share = std::clamp(along({at.x, at.z}) / finish_, 0.0f, 1.0f);
        GameObject& mark = engine().createObject("Checkpoint" + std::to_string(marks_.size() + 1), holder);
        mark.setLayer(bar->layer());
        auto* rect = mark.addComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
        rect->sizeDelta = {6.0f, 20.0f};
        auto* image = mark.addComponent<Image>();
        image->color = checkpointColor;
        image->raycastTarget = false;
        marks_.emplace_back(&mark);
        // Pushed together with the mark: onFrameStep reads both lists with the same index.
        markAt_.push_back(share);
        place(&mark, share);
    }
    checkpoints = static_cast<int>(marks_.size());
}

// Works in two passes: the first finds a distance that some piece surely reaches, the second uses
// it to skip far runs. Without any pieces the result is 0.
float RideHud::along(glm::vec2 at) const {
    // Squared distances rank the pieces as the distances do.
    const auto measure = [&at](const Segment& s, float& t) {
        const glm::vec2 from = at - s.from;
        // The clamp keeps the nearest point on the piece. For a piece from (0, 0) to (10, 0) and a
        // point at (4, 3), t is 40 * 0.01 = 0.4 and the squared distance returned is 9.
        t = std::clamp(glm::dot(from, s.step) * s.inverseLength2, 0.0f, 1.0f);
        const glm::vec2 off = from - s.step * t;
        return glm::dot(off, off);
    };
    // A first bound from the run whose centre is nearest: runs that cannot come within it are
    // passed over whole, and the rest are searched in order, so the first nearest piece wins.
    const Run* closest = nullptr;
    float closestD2 = 1e30f;
    for (const Run& run : runs_) {
        const glm::vec2 d = at - run.centre;
        if (glm::dot(d, d) < closestD2) {
            closestD2 = glm::dot(d, d);
            closest = &run;
        }
    }
    float bound = 1e30f;
    float t = 0.0f;
    if (closest) {
        for (std::size_t i = closest->first; i < closest->end; ++i) bound = std::min(bound, measure(segments_[i], t));
    }
    float best = 0.0f, nearest = 1e30f;
    for (const Run& run : runs_) {
        // No piece of the run is nearer than its circle's edge.
        const float edge = std::max(glm::length(at - run.centre) - run.radius, 0.0f);
        // Both sides are squared. With a bound of 25, a run 40 m away with a radius of 30 has its
        // edge at 10, and 100 is over 25, so it is skipped. The run that gave the bound always
        // passes this test, so some piece is always measured.
        if (edge * edge > bound) continue;
        for (std::size_t i = run.first; i < run.end; ++i) {
            const Segment& s = segments_[i];
            const float d2 = measure(s, t);
            // Strictly less, so where the line crosses itself the earlier piece keeps a tie.
            if (d2 < nearest) {
                nearest = d2;
                best = s.metres + s.length * t;
            }
        }
    }
    return best;
}

void RideHud::place(GameObject* mark, float share) const {
    const GameObject* bar = progressLine.get();
    auto* rect = mark ? mark->getComponent<RectTransform>() : nullptr;
    const auto* barRect = bar ? bar->getComponent<RectTransform>() : nullptr;
    if (!rect || !barRect) return;
    // Anchored to the middle of the bar's left end, so x below counts from the start: a share of
    // 0.25 on a bar 400 wide gives 100.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
    rect->setAnchoredPosition({barRect->sizeDelta.x * std::clamp(share, 0.0f, 1.0f), 0.0f});
}

void RideHud::onFrameStep() {
    const GameManager* game = GameManager::_instance.get();
    const RideVehicle* bike = game ? game->ridden() : nullptr;
    // Cut, not rounded: 59.9 seconds still reads as 59.
    shownSeconds = game ? static_cast<int>(game->HiddenTimer) : 0;
    shownSpeed = bike ? static_cast<int>(std::lround(bike->rideSpeedKmh())) : 0;
    shownCoins = PreferenceStore::shared().getInt(keys::TotalCash, 0);
    // The texts change only when what they show does.
    if (shownSeconds != lastSeconds_) {
        char text[16];
        // 125 seconds reads 02:05. The minutes stop at 99, which also keeps the text within the
        // buffer.
        std::snprintf(text, sizeof text, "%02d:%02d", std::min(shownSeconds / 60, 99), shownSeconds % 60);
        setText(timerText, text);
        // The last values start at -1, so a first reading of 0 is still written.
        lastSeconds_ = shownSeconds;
    }
    if (shownSpeed != lastSpeed_) {
        setText(speedText, std::to_string(shownSpeed) + " km/h");
        lastSpeed_ = shownSpeed;
    }
    if (shownCoins != lastCoins_) {
        setText(coinsText, std::to_string(shownCoins));
        lastCoins_ = shownCoins;
    }
    // With no length to divide by, the bar, its marks and the ghost's tag are all left as they
    // are.
    if (finish_ <= 0.0f) return;
    // Without a bike the last progress and mark stay.
    if (bike) {
        const glm::vec3 at = bike->rideComponent().transform().position();
        progress = std::clamp(along({at.x, at.z}) / finish_, 0.0f, 1.0f);
        place(playerMark.get(), progress);
    }
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        if (GameObject* m = marks_[i].get()) {
            // The colour follows the bike's place on the line, not the checkpoint's own state:
            // riding back behind a mark turns it back.
            if (auto* image = m->getComponent<Image>())
                image->color = progress >= markAt_[i] ? passedColor : checkpointColor;
        }
    }
    const GameObject* ghostBike = shownGhost();
    if (GameObject* m = ghostMark.get()) {
        if (m->activeSelf() != (ghostBike != nullptr)) m->setActive(ghostBike != nullptr);
    }
    // -1 tells readers that no ghost is shown, unlike 0, which is a ghost at the start.
    ghostProgress = -1.0f;
    if (ghostBike) {
        const glm::vec3 at = ghostBike->transform().position();
        ghostProgress = std::clamp(along({at.x, at.z}) / finish_, 0.0f, 1.0f);
        place(ghostMark.get(), ghostProgress);
    }
    // Called with null too, since that is what hides the tag.
    showGhostLabel(ghostBike);
}

// The mark on the bar and the tag both go by this one answer, so they appear and vanish together.
const GameObject* RideHud::shownGhost() const {
    const GhostRider* ghost = ghost_.get();
    if (!ghost || !ghost->gameObject().activeInHierarchy() || !ghost->ghostShown()) return nullptr;
    return ghost->ghostObject();
}

void RideHud::showGhostLabel(const GameObject* ghostBike) {
    GameObject* label = ghostLabel.get();
    if (!label) return;
    const GameObject* eye = camera.get();
    const Camera* cam = eye && eye->activeInHierarchy() ? eye->getComponent<Camera>() : nullptr;
    const Canvas* canvas = UiLayout::rootCanvasOf(gameObject());
    // The canvas is part of the test because its scale is read below without another check.
    bool shown = ghostBike && cam && cam->enabled() && canvas;
    glm::vec3 screen(0.0f);
    if (shown) {
        screen =
            cam->worldToScreenPoint(ghostBike->transform().position() + glm::vec3(0.0f, kLabelHeight, 0.0f));
        // Behind the camera, or too far to read.
        shown = screen.z > 0.5f && screen.z < 150.0f;
    }
    if (label->activeSelf() != shown) label->setActive(shown);
    if (!shown) return;
    if (auto* rect = label->getComponent<RectTransform>()) {
        rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
        // Screen pixels become canvas units: x = 600 at a scale of 2 is placed at 300. The floor
        // avoids dividing by a zero scale.
        rect->setAnchoredPosition(glm::vec2(screen) / std::max(canvas->scaleFactor(), 1e-3f));
    }
}

void RideHud::registerType(Registry& registry) {
    // The pieces, runs and marks are left out: onStarted builds them from routePoints and the
    // scene.
    registry.add<RideHud>("RideHud")
        .field("timerText", &RideHud::timerText)
        .field("speedText", &RideHud::speedText)
        .field("coinsText", &RideHud::coinsText)
        .field("progressLine", &RideHud::progressLine)
        .field("playerMark", &RideHud::playerMark)
        .field("ghostMark", &RideHud::ghostMark)
        .field("ghostLabel", &RideHud::ghostLabel)
        .field("camera", &RideHud::camera)
        .field("routePoints", &RideHud::routePoints)
        .field("checkpointColor", &RideHud::checkpointColor)
        .field("passedColor", &RideHud::passedColor)
        .field("progress", &RideHud::progress)
        .field("ghostProgress", &RideHud::ghostProgress)
        .field("checkpoints", &RideHud::checkpoints)
        .field("shownSeconds", &RideHud::shownSeconds)
        .field("shownSpeed", &RideHud::shownSpeed)
        .field("shownCoins", &RideHud::shownCoins);
}

}  // namespace moto
