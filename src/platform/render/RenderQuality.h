// The quality levels of the renderer, what each sets, and the level a GL is given at first start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moto {

enum class QualityLevel { Low, Medium, High };

/// What one level sets. Cheap phones and software GL draw low; the level never changes what the
/// game does, only what it costs to draw.
struct QualitySettings {
    /// Side of each shadow cascade's depth map in texels; 0 draws no shadows.
    int shadowMapSize = 2048;
    /// Shadow cascades: the first is fitted close around the view's near end (the bike), the
    /// second reaches far down the track.
    int shadowCascades = 2;
    /// Depth comparisons per shadow lookup (1, 4 or 9).
    int shadowTaps = 9;
    /// The 3D view is drawn at this fraction of the window's size, then stretched onto it.
    float renderScale = 1.0f;
    /// Multiplies the particles effects emit.
    float particleScale = 1.0f;
    /// Largest anisotropic filtering asked for (1 is plain trilinear); capped by what the GL has.
    float anisotropy = 8.0f;
    /// Octaves of cloud noise in the sky.
    int cloudOctaves = 4;
};

class RenderQuality {
public:
    static QualitySettings settingsFor(QualityLevel level);
    /// "low", "medium", "high".
    static const char* name(QualityLevel level);
    /// The level of a name; none for anything else.
    static std::optional<QualityLevel> parse(std::string_view name);
    /// The level a GL is given when the player has not chosen one: software rasterisers and
    /// old phone GPUs low, small GLs medium, the rest high.
    static QualityLevel detect(std::string_view glRenderer, std::string_view glVersion, int maxTextureSize);
    /// A rasteriser on the processor (Mesa's llvmpipe, SwiftShader): it filters anisotropically at
    /// many times the cost of a plain lookup, so it is never asked to.
    static bool isSoftware(std::string_view glRenderer);

    /// The particle scale of the level in use; 1 where no renderer runs (headless).
    static float particleScale();
    static void setParticleScale(float scale);
};

}  // namespace moto
