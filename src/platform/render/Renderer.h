// The OpenGL renderer: draws every enabled camera in depth order, then the overlays; screenshots.
#pragma once

#include "platform/core/EngineModule.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderQuality.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace moto {

class Camera;
class Engine;
class Light;
class MeshBatcher;
class MeshRenderer;
class ParticleEffect;
class PostProcessing;

/// What the last frame cost. The shadow maps' draws are counted apart: `drawCalls` are the draws
/// of the cameras, the grade and the overlays, as before shadows were drawn.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int shadowDrawCalls = 0;
    int shadowTriangles = 0;
};

/// Lives only where there is a GL context (the desktop window); headless runs have no renderer and
/// the render components simply find no service. Components register with it while they are
/// enabled on an active object. Overlays (the interface, the desktop host's pages) are OverlayPass
/// objects added here; they are drawn right after the first camera whose culling mask holds the
/// "UI" layer, or after every camera when none does. While a PostProcessing component is enabled the
/// cameras draw into an offscreen picture that is graded onto the window before the overlays, or
/// before a camera that draws only the "UI" layer, whichever comes first; what follows is ungraded.
class Renderer final : public EngineModule {
public:
    /// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context. Installs itself as the engine's
    /// Renderer service and frame module; null and an error text when the context will not do.
    static std::unique_ptr<Renderer> create(Engine& engine, std::string& error);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The renderer of the current engine; null headless.
    static Renderer* current();

    void render(Engine& engine) override;
    /// Draws the scene into the window's back buffer now.
    void drawFrame();
    RenderStats stats() const;

    /// Draws a frame and writes it as a PNG; false and an error line when it cannot.
    bool screenshot(const std::filesystem::path& file);
    /// Draws a frame and reads it back: RGBA8, rows from top to bottom.
    std::vector<std::uint8_t> capture(int& width, int& height);

    /// The level drawn at; high until set. Shadows, the 3D view's size, anisotropy, the sky's
    /// detail and the particle scale (RenderQuality::particleScale) follow it from the next frame.
    void setQuality(QualityLevel level);
    QualityLevel quality() const;
    const QualitySettings& qualitySettings() const;
    /// The level this GL is given at first start (RenderQuality::detect on its own strings).
    QualityLevel detectedQuality() const;
    /// The side of one shadow cascade's map as last drawn; 0 when the last frame drew no shadow.
    int shadowMapSize() const;
    /// The size the 3D view was last drawn at (smaller than the window below full render scale).
    glm::ivec2 sceneSize() const;
    /// The anisotropic filtering textures use now (1 where the GL has none, and on software GL).
    float anisotropy() const;
    /// A graph of the last frames' times in the top right corner, with the mean in milliseconds.
    void setFrameTimeOverlay(bool on);
    bool frameTimeOverlay() const;

    /// The GL context went (a phone may take it while the app is in the background): every GPU
    /// object is forgotten without a GL call, and the overlays are told their textures are gone.
    /// Shaders, meshes, textures, shadow maps and render targets are made again from their
    /// sources in the next frame, in whatever context is current then.
    void contextLost();
    /// False from contextLost() until a frame has made everything again.
    bool contextReady() const;

    /// Made again first when the context was lost; needs a current context then.
    OverlayCanvas& canvas();
    /// Passes draw by ascending order (ties in the order added); a pass must be removed before it goes away.
    void addOverlay(OverlayPass& pass, int order = 0);
    void removeOverlay(OverlayPass& pass);

    // Registration by the components themselves.
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(Light& light);
    void remove(Light& light);
    void add(ParticleEffect& effect);
    void remove(ParticleEffect& effect);
    void add(PostProcessing& grade);
    void remove(PostProcessing& grade);
    void add(MeshBatcher& batcher);
    void remove(MeshBatcher& batcher);

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace moto
