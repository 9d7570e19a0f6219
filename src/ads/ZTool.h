// Class-wide helpers of the publisher layer: clipboard, folders, positions, chance and time checks.
#pragma once

#include "platform/core/Log.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class GameObject;

class ZTool {
public:
    ZTool() = delete;

    /// Puts `text` on the system clipboard; without an argument, an empty text.
    static void CopyText(std::string_view text = {});
    /// Creates the folder with its missing parents when it does not exist; returns `path`. A
    /// folder that cannot be made is one error line.
    static std::string CheckAndCreateDirectory(const std::string& path);
    /// The world position as a point local to the rectangle of `canvas` (a canvas or an element on
    /// one), through the main camera (the canvases draw over the screen); (0, 0) and a log line
    /// without a camera or a laid-out rectangle.
    static glm::vec2 WorldToScreenPoint(const GameObject& canvas, const glm::vec3& world);

    static void Identity(GameObject& transform);
    static void SetLocalPosX(GameObject& transform, float x);
    static void SetLocalPosY(GameObject& transform, float y);
    static void SetLocalPosZ(GameObject& transform, float z);
    static void SetLocalPosXY(GameObject& transform, float x, float y);
    static void SetLocalPosXZ(GameObject& transform, float x, float z);
    static void SetLocalPosYZ(GameObject& transform, float y, float z);
    /// Makes `child` a child of `transform`, keeping its world position.
    static void AddChild(GameObject& transform, GameObject& child);

    /// A uniform r with minInclusive <= r < maxExclusive, then r < range. An empty interval is
    /// false and one log line.
    static bool IsInRange(int range, int minInclusive, int maxExclusive);
    /// A uniformly chosen element; an empty list gives a default value and one log line.
    template <class T>
    static T GetRandomFrom(const std::vector<T>& values);

    /// Monday to Friday, 07:00:00 to 18:59:59 local time.
    static bool InShieldTime();
    /// True while the local date and time is earlier than the given moment; an impossible moment
    /// (month 13, 30 February) is false and one error line.
    static bool InTimeRange(int year, int month, int day, int hour, int minute, int second);

    /// The chance rolls draw from this; tests seed it.
    static std::mt19937& random();
};

template <class T>
T ZTool::GetRandomFrom(const std::vector<T>& values) {
    if (values.empty()) {
        Log::warn("ZTool::GetRandomFrom: the list is empty");
        return T{};
    }
    std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
    return values[pick(random())];
}

}  // namespace moto
