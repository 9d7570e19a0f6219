// The riding buttons' places on the screen: kept on it and apart, the presets, stored as text.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>

namespace moto {

class PreferenceStore;

/// Places are in the interface canvas's reference pixels, origin at the bottom left: a centre and
/// a size for each of the six riding buttons. The layout is only ever changed into another that
/// keeps every button wholly on the canvas and kGap away from the others.
class TouchLayout {
public:
    /// The buttons the player places, by the names of the gameplay screen's objects.
    enum Button { Gas, Brake, LeftSteer, RightSteer, HandBrake, Nitro };
    static constexpr int kButtonCount = 6;
    enum class Preset { Default, LeftHanded, OneThumb };

    struct Place {
        glm::vec2 centre{0.0f};
        glm::vec2 size{150.0f};
    };

    static constexpr float kMinSide = 70.0f;
    static constexpr float kMaxSide = 260.0f;
    static constexpr float kGap = 8.0f;

    /// The default preset on a canvas of this size.
    explicit TouchLayout(glm::vec2 canvas = {1280.0f, 720.0f});
    static TouchLayout preset(Preset preset, glm::vec2 canvas);

    /// "GasInput", "BackInput", "LeftSteerInput", "RightSteerInput", "HandBrake", "Shift".
    static const char* buttonName(int button);
    /// The class of screen shape a layout is kept for: "4x3" (up to 1.55 wide for 1 high), "16x9"
    /// (up to 1.9) or "20x9" (wider). A portrait screen is measured on its side.
    static std::string aspectClass(glm::vec2 screen);

    glm::vec2 canvas() const { return canvas_; }
    const Place& place(int button) const { return places_[static_cast<std::size_t>(button)]; }
    /// The topmost button under a canvas point, or -1.
    int buttonAt(glm::vec2 point) const;

    /// Moves the button's centre to `centre`, or as near as it goes: inside the canvas and pushed
    /// out of the others. False, and nothing moves, when it finds no room there.
    bool moveTo(int button, glm::vec2 centre);
    /// The button's size about its centre, each side within kMinSide..kMaxSide (the shape is
    /// kept), then placed as moveTo does. False, and nothing changes, when there is no room.
    bool resizeTo(int button, glm::vec2 size);
    /// Every button on the canvas and apart from the others.
    bool valid() const;

    /// One entry per button, "GasInput 0.91406 0.15278 150.0 150.0; BackInput ...": the name, the
    /// centre as fractions of the canvas, the size in reference pixels.
    std::string toText() const;
    /// A stored layout put on a canvas of this size; a malformed text, an unknown or missing button
    /// or a layout that does not fit is refused with the reason in `error`.
    static std::optional<TouchLayout> fromText(const std::string& text, glm::vec2 canvas, std::string& error);

    /// The layout stored for this canvas's shape class, put on it; the default preset when none is
    /// stored, or when the stored one is refused (one error line; the stored text is kept).
    static TouchLayout load(const PreferenceStore& store, glm::vec2 canvas);
    /// Stores the layout under its canvas's shape class.
    void save(PreferenceStore& store) const;

private:
    bool overlaps(int a, int b, const Place& pa) const;
    glm::vec2 keptOn(const Place& p) const;
    bool settle(int button, Place& p) const;

    glm::vec2 canvas_;
    std::array<Place, kButtonCount> places_{};
};

}  // namespace moto
