// The helpers on the platform's clipboard, file system, camera and local clock.
#include "ads/ZTool.h"

#include "platform/core/Clipboard.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <filesystem>
#include <tuple>

namespace moto {
namespace {

// Offers static helpers that work on the objects and values passed in. The state they keep is the
// generator behind random(), which IsInRange and GetRandomFrom share, so their draws come from one
// sequence. Both time checks read Clock::current(). The position setters all go through setLocal,
// and InTimeRange relies on daysIn, which needs a month from 1 to 12 because it indexes a table
// with it.
int daysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads the whole local position, changes one axis (0 is x, 1 is y, 2 is z) and writes it back.
// The other axes keep their values, which is why the two-axis setters can call it twice.
void setLocal(GameObject& object, int axis, float value) {
    glm::vec3 p = object.transform().localPosition();
    p[axis] = value;
    object.transform().setLocalPosition(p);
}

}  // namespace

void ZTool::CopyText(std::string_view text) {
    Clipboard::setText(std::string(text));
}

std::string ZTool::CheckAndCreateDirectory(const std::string& path) {
    std::error_code ec;
    // The overloads with an error code report failure through ec instead of throwing. If this test
    // itself fails it returns false, and the creation below then sets ec anew.
    if (!std::filesystem::exists(path, ec)) {
        std::filesystem::create_directories(path, ec);
        if (ec) Log::error("the folder ", path, " cannot be made: ", ec.message());
    }
    return path;
}

glm::vec2 ZTool::WorldToScreenPoint(const GameObject& canvas, const glm::vec3& world) {
    const Camera* camera = Camera::main();
    std::optional<RectPlacement> placement;
    // A canvas gives its root placement, any other element that of its own rectangle. With neither
    // component the placement stays empty and the check below returns.
    if (const Canvas* root = canvas.getComponent<Canvas>()) {
        placement = root->rootPlacement();
    } else if (const RectTransform* rect = canvas.getComponent<RectTransform>()) {
        placement = rect->placement();
    }
    if (!camera || !placement) {
        Log::warn("ZTool::WorldToScreenPoint: ", camera ? "the canvas is not laid out" : "no main camera");
        return glm::vec2(0.0f);
    }
    const glm::vec3 screen = camera->worldToScreenPoint(world);
    // toScreen leads from the rectangle to the screen, so its inverse leads back; the third
    // coordinate 1 makes the translation count. With a pure translation of (100, 50), screen point
    // (130, 70) becomes (30, 20).
    const glm::vec3 local = glm::inverse(placement->toScreen) * glm::vec3(screen.x, screen.y, 1.0f);
    return glm::vec2(local);
}

void ZTool::Identity(GameObject& transform) {
    Transform& t = transform.transform();
    t.setLocalPosition(glm::vec3(0.0f));
    // The quaternion constructor takes w first, so this is no rotation.
    t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.setLocalScale(glm::vec3(1.0f));
}

void ZTool::SetLocalPosX(GameObject& transform, float x) {
    setLocal(transform, 0, x);
}
void ZTool::SetLocalPosY(GameObject& transform, float y) {
    setLocal(transform, 1, y);
}
void ZTool::SetLocalPosZ(GameObject& transform, float z) {
    setLocal(transform, 2, z);
}
void ZTool::SetLocalPosXY(GameObject& transform, float x, float y) {
    setLocal(transform, 0, x);
    setLocal(transform, 1, y);
}
void ZTool::SetLocalPosXZ(GameObject& transform, float x, float z) {
    setLocal(transform, 0, x);
    setLocal(transform, 2, z);
}
void ZTool::SetLocalPosYZ(GameObject& transform, float y, float z) {
    setLocal(transform, 1, y);
    setLocal(transform, 2, z);
}

void ZTool::AddChild(GameObject& transform, GameObject& child) {
    child.setParent(&transform, true);
}

bool ZTool::IsInRange(int range, int minInclusive, int maxExclusive) {
    if (minInclusive >= maxExclusive) {
        Log::warn("ZTool::IsInRange: no number lies in [", minInclusive, ", ", maxExclusive, ")");
        return false;
    }
    // The distribution includes both ends, hence the minus 1. A range of 30 over 0 to 100 draws 0
    // to 99 and is true for 30 of the 100 values.
    std::uniform_int_distribution<int> draw(minInclusive, maxExclusive - 1);
    return draw(random()) < range;
}

std::mt19937& ZTool::random() {
    // MOTO_RANDOM_SEED makes the draws repeat, so that a random run of one seed ends the same way.
    static std::mt19937 engine{[] {
        // Read once, at the first draw, so setting the variable later has no effect. Text that
        // does not start with a number seeds with 0.
        const char* seed = std::getenv("MOTO_RANDOM_SEED");
        return seed && *seed ? static_cast<std::mt19937::result_type>(std::strtoul(seed, nullptr, 10))
                             : std::random_device{}();
    }()};
    return engine;
}

bool ZTool::InShieldTime() {
    const LocalDateTime now = Clock::current().now();
    const bool weekday = now.weekday >= 1 && now.weekday <= 5;
    return weekday && now.hour > 6 && now.hour <= 18;
}

bool ZTool::InTimeRange(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before daysIn uses it as an index, so this order must stay. 29 February
    // passes only in a leap year.
    const bool valid = month >= 1 && month <= 12 && day >= 1 && day <= daysIn(year, month) && hour >= 0 &&
                       hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    if (!valid) {
        Log::error("ZTool::InTimeRange: ", year, "-", month, "-", day, " ", hour, ":", minute, ":", second,
                   " is not a moment of the calendar");
        return false;
    }
    const LocalDateTime now = Clock::current().now();
    // Fields are compared from the year down, and a later one counts only when all before it are
    // equal: on the same day 10:59:59 is earlier than 11:00:00. The given moment itself is no
    // longer in range.
    return std::tie(now.year, now.month, now.day, now.hour, now.minute, now.second) <
           std::tie(year, month, day, hour, minute, second);
}

}  // namespace moto
