// Placing the riding buttons: clamping, pushing apart, the three presets and the stored text.
#include "gamedata/TouchLayout.h"

#include "gamedata/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

namespace moto {
namespace {

// Keeps six button rectangles on a canvas and a gap apart, and turns them into text and back.
// moveTo and resizeTo change a copy of one place, let settle find room for it and write it back
// only on success, so a refused change leaves the layout as it was. fromText builds a layout entry
// by entry, settles each button on the present canvas and checks the whole with valid; load falls
// back on the constructor's places when that fails. The names stand in the order of the Button
// enum, because buttonName, toText and fromText index them by it.
constexpr const char* kNames[TouchLayout::kButtonCount] = {"GasInput",        "BackInput", "LeftSteerInput",
                                                           "RightSteerInput", "HandBrake", "Shift"};

bool finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

TouchLayout::TouchLayout(glm::vec2 canvas) : canvas_(canvas) {
    // The gameplay screen as it ships: steering bottom left, gas and brake bottom right, hand
    // brake and nitro above them.
    const float w = canvas.x;
    // Places are pixels from the left or right edge and do not pass through settle. At 1280 wide,
    // gas spans 1095..1245 and brake 915..1065, 30 apart. Brake and RightSteer close in on each
    // other as the canvas narrows and keep kGap down to a width of 738.
    places_[Gas] = {{w - 110.0f, 110.0f}, {150.0f, 150.0f}};
    places_[Brake] = {{w - 290.0f, 110.0f}, {150.0f, 150.0f}};
    places_[LeftSteer] = {{110.0f, 110.0f}, {150.0f, 150.0f}};
    places_[RightSteer] = {{290.0f, 110.0f}, {150.0f, 150.0f}};
    places_[HandBrake] = {{w - 110.0f, 290.0f}, {130.0f, 110.0f}};
    places_[Nitro] = {{w - 290.0f, 290.0f}, {130.0f, 110.0f}};
}

TouchLayout TouchLayout::preset(Preset which, glm::vec2 canvas) {
    TouchLayout layout(canvas);
    const float w = canvas.x;
    if (which == Preset::LeftHanded) {
        // At 1280 wide, LeftSteer goes from 110 to 1170 and RightSteer from 290 to 990; the swap
        // below then puts LeftSteer at 990 and RightSteer at 1170.
        for (Place& p : layout.places_) p.centre.x = w - p.centre.x;
        // Mirrored, but ◀ still steers from the left of ▶.
        std::swap(layout.places_[LeftSteer], layout.places_[RightSteer]);
    } else if (which == Preset::OneThumb) {
        // Everything within reach of the right thumb, in the bottom right corner.
        layout.places_[Gas] = {{w - 100.0f, 95.0f}, {150.0f, 150.0f}};
        // These places are not settled either, so a change to one must be checked against its
        // neighbours by hand. Gas ends at height 170 and brake begins at 185: 15 apart, where kGap
        // asks for 8.
        layout.places_[RightSteer] = {{w - 255.0f, 80.0f}, {120.0f, 120.0f}};
        layout.places_[LeftSteer] = {{w - 390.0f, 80.0f}, {120.0f, 120.0f}};
        layout.places_[Brake] = {{w - 100.0f, 250.0f}, {130.0f, 130.0f}};
        layout.places_[HandBrake] = {{w - 245.0f, 225.0f}, {110.0f, 100.0f}};
        layout.places_[Nitro] = {{w - 370.0f, 225.0f}, {110.0f, 100.0f}};
    }
    return layout;
}

const char* TouchLayout::buttonName(int button) {
    return button >= 0 && button < kButtonCount ? kNames[button] : "";
}

std::string TouchLayout::aspectClass(glm::vec2 screen) {
    const float longSide = std::max(screen.x, screen.y);
    const float shortSide = std::min(screen.x, screen.y);
    // A screen without height or width counts as 16:9 instead of dividing by zero. 2400 by 1080
    // gives 2.22 and so "20x9", 1024 by 768 gives 1.33 and so "4x3".
    const float ratio = shortSide > 0.0f ? longSide / shortSide : 16.0f / 9.0f;
    if (ratio <= 1.55f) return "4x3";
    if (ratio <= 1.9f) return "16x9";
    return "20x9";
}

int TouchLayout::buttonAt(glm::vec2 point) const {
    for (int i = kButtonCount - 1; i >= 0; --i) {
        const Place& p = places_[static_cast<std::size_t>(i)];
        // The distance is measured to the button itself, without kGap, so a point in the gap
        // between two buttons hits neither.
        const glm::vec2 d = glm::abs(point - p.centre);
        if (d.x <= 0.5f * p.size.x && d.y <= 0.5f * p.size.y) return i;
    }
    return -1;
}

// `pa` is a trial place for button `a`, not necessarily its stored one, while `b` is taken where
// it stands. Two buttons of 150 have a reach of 158 each way and overlap only when they are nearer
// than that on both axes. Exactly 158 counts as apart, which is the distance settle pushes to.
bool TouchLayout::overlaps(int a, int b, const Place& pa) const {
    const Place& pb = places_[static_cast<std::size_t>(b)];
    const glm::vec2 reach = 0.5f * (pa.size + pb.size) + kGap;
    const glm::vec2 d = glm::abs(pa.centre - pb.centre);
    return a != b && d.x < reach.x && d.y < reach.y;
}

glm::vec2 TouchLayout::keptOn(const Place& p) const {
    const glm::vec2 half = 0.5f * p.size;
    // The inner max keeps the upper bound from falling below the lower one when the button is
    // larger than the canvas. The button then sticks out at the far side, and settle refuses it.
    return glm::clamp(p.centre, half, glm::max(half, canvas_ - half));
}

// Works on the caller's copy and leaves the stored places alone; the caller writes `p` back when
// this returns true. On false, `p` has still been moved about and must be thrown away.
bool TouchLayout::settle(int button, Place& p) const {
    // Push out of each button in the way along the shorter way out, then back onto the canvas;
    // a few rounds settle a button among its neighbours or show that there is no room.
    for (int round = 0; round < 8; ++round) {
        p.centre = keptOn(p);
        bool moved = false;
        for (int other = 0; other < kButtonCount; ++other) {
            // Tested against `p` as already pushed in this round, so one push can lead into the
            // next neighbour.
            if (!overlaps(button, other, p)) continue;
            const Place& o = places_[static_cast<std::size_t>(other)];
            const glm::vec2 reach = 0.5f * (p.size + o.size) + kGap;
            const glm::vec2 d = p.centre - o.centre;
            // For two buttons of 150 with centres 100 apart sideways and 20 in height, the depth
            // is 58 by 138, so the push goes 58 sideways.
            const glm::vec2 depth = reach - glm::abs(d);
            Place sideways = p;
            sideways.centre.x += (d.x < 0.0f ? -1.0f : 1.0f) * depth.x;
            Place upOrDown = p;
            upOrDown.centre.y += (d.y < 0.0f ? -1.0f : 1.0f) * depth.y;
            // The shorter way out, unless it leads off the canvas and the other does not.
            const bool sidewaysOn = keptOn(sideways) == sideways.centre;
            const bool upOrDownOn = keptOn(upOrDown) == upOrDown.centre;
            // Equal flags mean that both ways stay on the canvas or both leave it, and the depth
            // decides, with a tie going up or down. Otherwise the way that stays on wins, however
            // long it is.
            const bool goSideways = sidewaysOn == upOrDownOn ? depth.x < depth.y : sidewaysOn;
            p = goSideways ? sideways : upOrDown;
            moved = true;
        }
        if (!moved) break;
    }
    // The last push may have ended off the canvas, and pulling it back may land it on a neighbour.
    // Both conditions are therefore tested again below, whatever the rounds achieved.
    p.centre = keptOn(p);
    const glm::vec2 half = 0.5f * p.size;
    // The small slack takes up float rounding for a button that sits right at the edge.
    if (p.centre.x - half.x < -1e-3f || p.centre.y - half.y < -1e-3f ||
        p.centre.x + half.x > canvas_.x + 1e-3f || p.centre.y + half.y > canvas_.y + 1e-3f)
        return false;
    for (int other = 0; other < kButtonCount; ++other) {
        if (overlaps(button, other, p)) return false;
    }
    return true;
}

bool TouchLayout::moveTo(int button, glm::vec2 centre) {
    // NaN has to be stopped here: it compares false with everything, so settle's edge and overlap
    // tests would find nothing wrong with it.
    if (button < 0 || button >= kButtonCount || !finite(centre)) return false;
    Place p = places_[static_cast<std::size_t>(button)];
    p.centre = centre;
    if (!settle(button, p)) return false;
    places_[static_cast<std::size_t>(button)] = p;
    return true;
}

bool TouchLayout::resizeTo(int button, glm::vec2 size) {
    if (button < 0 || button >= kButtonCount || !finite(size) || size.x <= 0.0f || size.y <= 0.0f)
        return false;
    // One factor for both sides keeps the button's shape within the limits.
    const float longSide = std::max(size.x, size.y);
    const float shortSide = std::min(size.x, size.y);
    float factor = 1.0f;
    if (longSide > kMaxSide) factor = kMaxSide / longSide;
    // The lower limit wins over the shape. 300 by 60 first gets the factor 0.87, which leaves the
    // short side at 52, so the factor becomes 70 / 60 and gives 350 by 70; the min below cuts that
    // to 260 by 70.
    if (shortSide * factor < kMinSide) factor = kMinSide / shortSide;
    Place p = places_[static_cast<std::size_t>(button)];
    p.size = glm::min(size * factor, glm::vec2(kMaxSide));
    if (!settle(button, p)) return false;
    places_[static_cast<std::size_t>(button)] = p;
    return true;
}

bool TouchLayout::valid() const {
    for (int i = 0; i < kButtonCount; ++i) {
        const Place& p = places_[static_cast<std::size_t>(i)];
        const glm::vec2 lo = p.centre - 0.5f * p.size;
        const glm::vec2 hi = p.centre + 0.5f * p.size;
        if (!finite(p.centre) || lo.x < -1e-3f || lo.y < -1e-3f || hi.x > canvas_.x + 1e-3f ||
            hi.y > canvas_.y + 1e-3f)
            return false;
        // Starting after `i` is enough, because the overlap test gives the same answer both ways
        // round.
        for (int j = i + 1; j < kButtonCount; ++j) {
            if (overlaps(i, j, p)) return false;
        }
    }
    return true;
}

std::string TouchLayout::toText() const {
    std::string out;
    char line[128];
    for (int i = 0; i < kButtonCount; ++i) {
        const Place& p = places_[static_cast<std::size_t>(i)];
        // The centre is stored as a fraction so that it follows the canvas; five decimals place it
        // to about a hundredth of a pixel at 1280 wide.
        std::snprintf(line, sizeof line, "%s%s %.5f %.5f %.1f %.1f", i > 0 ? "; " : "", kNames[i],
                      static_cast<double>(p.centre.x / canvas_.x),
                      static_cast<double>(p.centre.y / canvas_.y), static_cast<double>(p.size.x),
                      static_cast<double>(p.size.y));
        out += line;
    }
    return out;
}

std::optional<TouchLayout> TouchLayout::fromText(const std::string& text, glm::vec2 canvas,
                                                 std::string& error) {
    TouchLayout layout(canvas);
    std::array<bool, kButtonCount> seen{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line, ';')) {
        ++number;
        // A blank entry, as after a closing semicolon, is skipped but still counted, so the number
        // in an error is the entry's position in the text.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream fields(line);
        std::string name;
        Place p;
        std::string extra;
        // Reading one more word must fail; if it succeeds, the entry has too many fields.
        if (!(fields >> name >> p.centre.x >> p.centre.y >> p.size.x >> p.size.y) || (fields >> extra)) {
            error = "entry " + std::to_string(number) + " is not a name and four numbers: \"" + line + "\"";
            return std::nullopt;
        }
        const auto* known = std::find(std::begin(kNames), std::end(kNames), name);
        if (known == std::end(kNames)) {
            error = "entry " + std::to_string(number) + " names no riding button: \"" + name + "\"";
            return std::nullopt;
        }
        // A fraction of 0.91406 becomes 1170 on a canvas 1280 wide and 1462.5 on one 1600 wide,
        // while the size stays in pixels. Distances between buttons therefore change with the
        // canvas.
        p.centre *= canvas;
        const auto index = static_cast<std::size_t>(known - std::begin(kNames));
        if (!finite(p.centre) || !finite(p.size) || p.size.x < kMinSide || p.size.y < kMinSide ||
            p.size.x > kMaxSide || p.size.y > kMaxSide) {
            error = "entry " + std::to_string(number) + " places " + name +
                    " off any screen or at a size outside " + std::to_string(static_cast<int>(kMinSide)) +
                    ".." + std::to_string(static_cast<int>(kMaxSide));
            return std::nullopt;
        }
        // A name given twice keeps its later entry.
        layout.places_[index] = p;
        seen[index] = true;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        if (!seen[static_cast<std::size_t>(i)]) {
            error = std::string("the layout leaves out ") + kNames[i];
            return std::nullopt;
        }
    }
    // A canvas a little other than the one it was made on (same shape class) may need a nudge.
    for (int i = 0; i < kButtonCount; ++i) {
        Place p = layout.places_[static_cast<std::size_t>(i)];
        // Each button settles against the others as they stand at that moment, some of them not
        // settled yet, so valid has the last word on the whole.
        if (!layout.settle(i, p)) {
            error = std::string("the buttons do not fit apart on this screen: ") + kNames[i] + " has no room";
            return std::nullopt;
        }
        layout.places_[static_cast<std::size_t>(i)] = p;
    }
    if (!layout.valid()) {
        error = "the buttons do not fit apart on this screen";
        return std::nullopt;
    }
    return layout;
}

TouchLayout TouchLayout::load(const PreferenceStore& store, glm::vec2 canvas) {
    // Layouts for different screen shapes have their own keys and do not replace one another.
    const std::string key = keys::touchLayout(aspectClass(canvas));
    if (!store.hasKey(key)) return TouchLayout(canvas);
    std::string error;
    if (auto stored = fromText(store.getString(key), canvas, error)) return *stored;
    Log::error("touch layout: the stored \"", key, "\" is refused (", error,
               "); the buttons take their default places");
    return TouchLayout(canvas);
}

void TouchLayout::save(PreferenceStore& store) const {
    store.setString(keys::touchLayout(aspectClass(canvas_)), toText());
}

}  // namespace moto
