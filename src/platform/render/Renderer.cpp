// Drawing one frame: cameras in depth order with sky, meshes and particles, the grade, then the overlays.
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StableSort.h"
#include "platform/core/Transform.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameTimeGraph.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayBatcher.h"
#include "platform/render/TexturePrefetch.h"
#include "platform/render/PartRuns.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PostProcessPass.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/TextureStore.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace moto {
namespace {

// Draws a frame with OpenGL from lists of components that register through add and remove.
// drawFrame prepares the merged meshes, draws the cameras by depth into the window or an offscreen
// picture, grades that picture onto the window and lays the overlays on top. The interface's
// program is built at start, while ensureScene builds the 3D view's later. When the context is
// lost, loseContext drops the GPU objects but keeps the lists and the quality level, and the next
// frame rebuilds through restoreContext. The GL calls need the context current on the calling
// thread.
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
    // A second add of the same pointer is ignored, so a component is never drawn twice. New items
    // go to the end, and that order matters: light() and activeGrade() take the first active
    // entry.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void removeAll(std::vector<T*>& list, T* item) {
    // The remaining items keep their order, and removing a pointer that is not in the list does
    // nothing.
    std::erase(list, item);
}

// One corner of a particle's quad, in the layout the vertex buffer receives. buildGpuObjects binds
// the three members to attributes 0, 1 and 2, so a member added here needs an attribute there
// before a shader can read it.
struct ParticleVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// The texture unit of the shadow map; unit 0 is the surface's own picture.
constexpr int kShadowUnit = 1;
// Light is added up and tone mapped at this exposure.
constexpr float kExposure = 1.1f;
// Haze: metres over which it takes about two thirds of the view, unless the sky says otherwise.
constexpr float kHazeDistance = 450.0f;
// Pieces whose bounding radius is under this share of their distance are left out: at a 60 degree
// lens on a 1080 line screen they would be under five pixels across, and mostly lost in the haze.
constexpr float kSmallestSeen = 0.0025f;

/// The surface program's uniforms, looked up once.
struct SurfaceUniforms {
    int model, viewProj, normalMatrix, uvTransform, color, lit, worldUv, gloss;
    int lightDir, lightColor, ambient, texture, shadow, eye, hazeColor, sunColor, haze, exposure;
    int cascades, shadowMatrix, cascadeEnd, cascadeTexel, shadowTexel, taps;

    // The locations belong to the program passed in, so this object must be made again whenever
    // the surface program is; dropGpuObjects lets both go and ensureScene makes both.
    explicit SurfaceUniforms(GlProgram& p)
        : model(p.uniform("uModel")),
          viewProj(p.uniform("uViewProj")),
          normalMatrix(p.uniform("uNormalMatrix")),
          uvTransform(p.uniform("uUvTransform")),
          color(p.uniform("uColor")),
          lit(p.uniform("uLit")),
          worldUv(p.uniform("uWorldUv")),
          gloss(p.uniform("uGloss")),
          lightDir(p.uniform("uLightDir")),
          lightColor(p.uniform("uLightColor")),
          ambient(p.uniform("uAmbient")),
          texture(p.uniform("uTexture")),
          shadow(p.uniform("uShadow")),
          eye(p.uniform("uEye")),
          hazeColor(p.uniform("uHazeColor")),
          sunColor(p.uniform("uSunColor")),
          haze(p.uniform("uHaze")),
          exposure(p.uniform("uExposure")),
          cascades(p.uniform("uCascades")),
          shadowMatrix(p.uniform("uShadowMatrix")),
          cascadeEnd(p.uniform("uCascadeEnd")),
          cascadeTexel(p.uniform("uCascadeTexel")),
          shadowTexel(p.uniform("uShadowTexel")),
          taps(p.uniform("uTaps")) {}
};

}  // namespace

// The component and overlay pointers in here are not owned. Each must be removed before its object
// is destroyed, or the next frame would follow a dangling pointer.
struct Renderer::Impl {
    Engine& engine;
    // Set by create before init, because the shader builds depend on it.
    bool es = false;
    // The first three stay null until ensureScene succeeds in building them; overlay exists from
    // init on, except while the context is lost.
    std::unique_ptr<GlProgram> surface, sky, particles, overlay;
    std::unique_ptr<SurfaceUniforms> su;
    std::unique_ptr<TextureStore> textures;
    std::unique_ptr<MeshCache> meshes;
    std::unique_ptr<OverlayBatcher> canvas;
    std::unique_ptr<PostProcessPass> post;
    std::unique_ptr<ShadowPass> shadows;
    // Has no attributes at all. The sky triangle reads no vertex buffer, yet a core profile
    // refuses to draw without a vertex array bound.
    unsigned emptyVao = 0;
    unsigned particleVao = 0;
    unsigned particleVbo = 0;
    // Scratch space refilled for each effect; clearing keeps its capacity.
    std::vector<ParticleVertex> particleVertices;

    // The order of this list is the drawing order within a pass, as drawMeshes does not sort.
    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleEffect*> effects;
    std::vector<PostProcessing*> grades;
    std::vector<MeshBatcher*> batchers;
    int framesSinceSweep = 0;
    struct Overlay {
        OverlayPass* pass;
        int order;
    };
    std::vector<Overlay> overlays;
    // Kept between frames so a steady frame allocates nothing.
    std::vector<Camera*> order;
    // Drawing walks this copy, so a pass may add or remove overlays from inside drawOverlay. One
    // removed that way is still called in the same frame if its turn is yet to come, and must live
    // until then.
    std::vector<Overlay> sortedOverlays;
    PartRuns runs;

    QualityLevel level = QualityLevel::High;
    QualitySettings quality = RenderQuality::settingsFor(QualityLevel::High);
    // Only a suggestion for the caller: init stores it but starts at High.
    QualityLevel detected = QualityLevel::High;
    bool software = false;
    ShadowCascades cascades;
    // Side of the shadow map used in the current frame, 0 when no camera drew shadows.
    int shadowSizeDrawn = 0;
    glm::ivec2 sceneSize{0, 0};
    float sceneScale = 1.0f;  // of the picture being drawn into, against the window
    FrameTimeGraph frameTimes;
    bool showFrameTimes = false;
    std::chrono::steady_clock::time_point lastFrame{};

    RenderStats stats;
    // Counts gather here during a frame and are copied to stats at its end, so a reader in the
    // middle of a frame, such as an overlay, sees the last finished frame and not a partial sum.
    RenderStats building;
    bool glErrorReported = false;
    /// The GL context went; nothing is drawn until the next one has everything made again.
    bool lost = false;
    bool restoreFailed = false;
    // The 3D view's programs and passes are built before the first frame that draws the world, or
    // else right after the first frame: a start that shows only the interface does not wait for them.
    bool sceneReady = false;
    // Remembers a failed build so that it is not tried, and logged, again each frame. A lost
    // context clears it, since the new one may succeed.
    bool sceneFailed = false;
    long framesDrawn = 0;

    explicit Impl(Engine& e) : engine(e) {}

    // The GL objects are deleted here, so the context must be current. The canvas goes before the
    // textures it was given by reference. After a failed init the names are still 0, which the
    // glDelete calls ignore.
    ~Impl() {
        if (lost) return;  // nothing left to give back
        shadows.reset();
        post.reset();
        canvas.reset();
        meshes.reset();
        textures.reset();
        glDeleteBuffers(1, &particleVbo);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteVertexArrays(1, &emptyVao);
    }

    bool init(std::string& error) {
        if (!buildGpuObjects(error)) return false;
        GLint maxTexture = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        detected =
            RenderQuality::detect(name, reinterpret_cast<const char*>(glGetString(GL_VERSION)), maxTexture);
        software = RenderQuality::isSoftware(name);
        // High is applied whatever was detected; the caller may read detectedQuality and then call
        // setQuality.
        applyQuality(QualityLevel::High);
        return true;
    }

    /// What the interface draws with, made from a source that the next context can make again;
    /// the 3D view's programs and passes follow in ensureScene, and textures and meshes fill
    /// their caches again as they are drawn.
    bool buildGpuObjects(std::string& error) {
        // The one step here that can fail comes first, so a failure leaves no other object to
        // undo.
        overlay = GlProgram::build("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment, es, error);
        if (!overlay) return false;
        textures = std::make_unique<TextureStore>(engine.sharedAssets());
        textures->setPrefetch(engine.service<TexturePrefetch>());
        meshes = std::make_unique<MeshCache>();
        canvas = std::make_unique<OverlayBatcher>(*textures, *overlay);
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVbo);
        // The vertex array records the attribute layout together with the buffer bound at each
        // glVertexAttribPointer call, so the buffer has to be bound before those calls.
        // drawParticles then needs no layout calls of its own.
        glBindVertexArray(particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        const GLsizei stride = sizeof(ParticleVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
        glBindVertexArray(0);
        return true;
    }

    /// Forgets every GL name without a GL call, and tells the overlays their textures are gone.
    void loseContext() {
        if (lost) return;
        lost = true;
        // Forgetting has to come before dropGpuObjects: the destructors would otherwise delete by
        // names that belong to the context that is gone.
        for (auto* program : {surface.get(), sky.get(), particles.get(), overlay.get()}) {
            if (program) program->forget();
        }
        if (shadows) shadows->forget();
        if (post) post->forget();
        if (canvas) canvas->forget();
        if (meshes) meshes->forget();
        if (textures) textures->forget();
        emptyVao = particleVao = particleVbo = 0;
        dropGpuObjects();
        // The 3D view's programs are made again at the next frame that draws the world.
        sceneReady = false;
        sceneFailed = false;
        for (const Overlay& o : overlays) o.pass->canvasLost();
    }

    // Destroying these objects frees their GL names, so either the context is current or forget
    // was called on them first. The canvas goes ahead of the textures and the overlay program,
    // which it was built on.
    void dropGpuObjects() {
        canvas.reset();
        su.reset();
        shadows.reset();
        post.reset();
        meshes.reset();
        textures.reset();
        surface.reset();
        sky.reset();
        particles.reset();
        overlay.reset();
    }

    /// In the new context, at its first frame; the quality level stays as it was.
    bool restoreContext() {
        std::string error;
        if (!buildGpuObjects(error)) {
            if (!restoreFailed) Log::error("renderer: the new GL context cannot draw: ", error);
            restoreFailed = true;
            // What was half made belongs to this context; the next try starts clean.
            dropGpuObjects();
            // lost is still true here, so drawFrame draws nothing and tries again at the next
            // frame. The error is logged once until a restore succeeds.
            return false;
        }
        lost = false;
        restoreFailed = false;
        // The texture store is new and has not been told the anisotropy of the level in use.
        applyQuality(level);
        Log::info("renderer: every GPU object made again in the new GL context");
        return true;
    }

    /// False when the 3D view's programs cannot be built (one error line): the interface alone is drawn.
    bool ensureScene() {
        // After the first attempt the answer comes from the two flags, so asking at each frame
        // costs next to nothing.
        if (sceneReady || sceneFailed) return sceneReady;
        std::string error;
        auto build = [&](std::unique_ptr<GlProgram>& out, const char* name, const char* vs, const char* fs) {
            // Once one program has failed the others are skipped, which keeps the first error
            // message intact.
            if (!error.empty()) return;
            out = GlProgram::build(name, vs, fs, es, error);
        };
        build(surface, "surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment);
        build(sky, "sky", shaders::kSkyVertex, shaders::kSkyFragment);
        build(particles, "particle", shaders::kParticleVertex, shaders::kParticleFragment);
        if (error.empty()) su = std::make_unique<SurfaceUniforms>(*surface);
        if (error.empty()) post = PostProcessPass::create(es, error);
        if (error.empty()) shadows = ShadowPass::create(es, error);
        if (!error.empty()) {
            sceneFailed = true;
            Log::error("renderer: ", error, "; only the interface is drawn");
            return false;
        }
        sceneReady = true;
        return true;
    }

    /// Whether a frame draws anything of the world: meshes, particles, a sky or a picture of its own.
    bool drawsWorld(bool ownPicture) const {
        // Looks at whether the lists are empty, not at what is visible; a needless yes only builds
        // the scene's programs a frame early. The camera test reads order, which drawFrame must
        // have filled by then.
        if (ownPicture || !renderers.empty() || !effects.empty()) return true;
        return std::any_of(order.begin(), order.end(),
                           [](const Camera* c) { return c->clearFlags == CameraClear::Skybox; });
    }

    // Works without a context too: the texture store is then null, the level is kept, and
    // restoreContext applies it again. A software rasteriser gets anisotropy 1 at any level.
    void applyQuality(QualityLevel l) {
        level = l;
        quality = RenderQuality::settingsFor(l);
        if (textures) textures->setAnisotropy(software ? 1.0f : quality.anisotropy);
        RenderQuality::setParticleScale(quality.particleScale);
    }

    // Call once per draw call. The shadow pass has counters of its own.
    void count(int triangles) {
        ++building.drawCalls;
        building.triangles += triangles;
    }

    // The defaults are a clear day, used whole when the scene has no sky material.
    struct SkyLook {
        glm::vec3 top{0.23f, 0.45f, 0.82f};
        glm::vec3 horizon{0.78f, 0.86f, 0.95f};
        glm::vec3 ground{0.36f, 0.34f, 0.31f};
        float rotation = 0.0f;
        float hazeDistance = kHazeDistance;
        float clouds = 1.0f;
        float cloudShade = 0.0f;
        float stars = 0.0f;
    };

    static SkyLook skyLook() {
        SkyLook s;
        if (Material* m = RenderSettings::skybox()) {
            s.top = m->getColor("_TopColor"), s.horizon = m->getColor("_HorizonColor"),
            s.ground = m->getColor("_GroundColor");
            s.rotation = m->getFloat("_Rotation");
            // Haze and clouds have defaults other than zero, so they are replaced only when the
            // material really sets them. Without "_HazeDistance" the haze stays at 450 metres.
            if (m->hasFloat("_HazeDistance")) s.hazeDistance = m->getFloat("_HazeDistance");
            if (m->hasFloat("_Clouds")) s.clouds = m->getFloat("_Clouds");
            s.cloudShade = m->getFloat("_CloudShade");
            s.stars = m->getFloat("_Stars");
        }
        return s;
    }

    // The light's colour without its intensity, each channel held to at most 1: (1.4, 0.9, 0.5)
    // becomes (1, 0.9, 0.5). With no active light it is a slightly warm white.
    glm::vec3 sunColor() const {
        const Light* l = light();
        const glm::vec3 c = l ? glm::vec3(l->color) : glm::vec3(1.0f, 0.97f, 0.92f);
        return glm::min(c, glm::vec3(1.0f));
    }

    void drawSky(const Camera& cam) {
        const SkyLook look = skyLook();
        // Directions only: the view without its translation; orthographic cameras see the sky
        // as a 60 degree lens would.
        const glm::mat4 view = glm::mat4(glm::mat3(cam.worldToCameraMatrix()));
        const glm::mat4 proj = cam.orthographic
                                   ? glm::perspective(glm::radians(60.0f), cam.aspect(), 0.1f, 10.0f)
                                   : cam.projectionMatrix();
        // Drawn after the opaque surfaces, at the far plane: only what they left uncovered is shaded.
        glEnable(GL_DEPTH_TEST);
        // The cleared depth buffer holds the far plane's own depth. The usual GL_LESS would reject
        // a sky drawn at exactly that depth, so equal must pass.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sky->use();
        // The inverse takes a position on the screen back to a direction in the world, so the sky
        // needs no geometry beyond one triangle.
        glUniformMatrix4fv(sky->uniform("uInvViewProj"), 1, GL_FALSE,
                           glm::value_ptr(glm::inverse(proj * view)));
        glUniform1f(sky->uniform("uRotation"), glm::radians(look.rotation));
        glUniform3fv(sky->uniform("uTop"), 1, glm::value_ptr(look.top));
        glUniform3fv(sky->uniform("uHorizon"), 1, glm::value_ptr(look.horizon));
        glUniform3fv(sky->uniform("uGround"), 1, glm::value_ptr(look.ground));
        // The light's direction is the way its rays travel; the sun stands the opposite way. Rays
        // along (0, -1, 0) put the sun at (0, 1, 0).
        const glm::vec3 sunDir = -lightDirection();
        glUniform3fv(sky->uniform("uSunDir"), 1, glm::value_ptr(sunDir));
        const glm::vec3 sun = sunColor();
        glUniform3fv(sky->uniform("uSunColor"), 1, glm::value_ptr(sun));
        glUniform1i(sky->uniform("uOctaves"), quality.cloudOctaves);
        glUniform1f(sky->uniform("uClouds"), look.clouds);
        glUniform1f(sky->uniform("uCloudShade"), look.cloudShade);
        glUniform1f(sky->uniform("uStars"), look.stars);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        // Depth comparison and depth writing go back to what the transparent meshes, the particles
        // and the next clear expect. Culling is set again by whichever pass needs it.
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        count(1);
    }

    // One light serves the whole scene: the first active one in order of registration. Null when
    // there is none, and the callers then use fixed values.
    Light* light() const {
        for (Light* l : lights) {
            if (l->isActiveAndEnabled()) return l;
        }
        return nullptr;
    }

    // A unit vector along the rays. The light's own direction must not be zero, because a zero
    // vector cannot be normalised.
    glm::vec3 lightDirection() const {
        if (Light* l = light()) return glm::normalize(l->direction());
        return glm::normalize(glm::vec3(-0.35f, -1.0f, -0.45f));
    }

    // Sets what all surfaces of one camera pass share; drawMeshes adds the values of each piece.
    // The world must have been built by ensureScene, as the surface program and the shadow pass
    // are used unchecked.
    void prepareSurfaces(const Camera& cam, const glm::mat4& viewProj, bool transparentPass) {
        const Light* l = light();
        const glm::vec3 lightColor = l ? glm::vec3(l->color) * l->intensity : glm::vec3(1.0f);
        const glm::vec3 ambient = l ? glm::vec3(l->ambientColor) : glm::vec3(0.4f, 0.42f, 0.48f);
        const SkyLook look = skyLook();
        surface->use();
        glUniformMatrix4fv(su->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(su->lightDir, 1, glm::value_ptr(lightDirection()));
        glUniform3fv(su->lightColor, 1, glm::value_ptr(lightColor));
        glUniform3fv(su->ambient, 1, glm::value_ptr(ambient));
        const glm::vec3 eye = cam.transform().position();
        glUniform3fv(su->eye, 1, glm::value_ptr(eye));
        glUniform3fv(su->hazeColor, 1, glm::value_ptr(look.horizon));
        const glm::vec3 sun = sunColor();
        glUniform3fv(su->sunColor, 1, glm::value_ptr(sun));
        // The shader receives the reciprocal, so 450 metres becomes about 0.0022 per metre. A
        // distance of zero or less gives 0, which also avoids the division.
        glUniform1f(su->haze, look.hazeDistance > 0.0f ? 1.0f / look.hazeDistance : 0.0f);
        glUniform1f(su->exposure, kExposure);
        glUniform1i(su->texture, 0);
        glUniform1i(su->shadow, kShadowUnit);
        glUniform1i(su->cascades, cascades.count);
        // With no cascades the shadow values keep what an earlier pass left; the count of 0 sent
        // above stands for no shadows.
        if (cascades.count > 0) {
            glUniformMatrix4fv(su->shadowMatrix, cascades.count, GL_FALSE,
                               glm::value_ptr(cascades.matrix[0]));
            glUniform1fv(su->cascadeEnd, cascades.count, cascades.end);
            glUniform1fv(su->cascadeTexel, cascades.count, cascades.texel);
            glUniform2fv(su->shadowTexel, 1, glm::value_ptr(cascades.mapTexel));
            glUniform1i(su->taps, quality.shadowTaps);
        }
        shadows->bind(kShadowUnit);
        // drawMeshes binds each piece's picture to the active unit, so unit 0 must be active again
        // after the shadow map was bound to its own.
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        if (transparentPass) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 over 1
            // gives 0.5 + 1 * 0.5 = 1. With the colour factors it would fall to 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent pieces are tested against depth but do not write it, so one drawn early
            // cannot hide another behind it that comes later in the list.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    // Called twice per camera, before and after the sky, and each call draws one kind of surface.
    // Each piece passes the tests for layer, pass, frustum and size before any of its uniforms are
    // sent.
    void drawMeshes(const Camera& cam, const glm::mat4& viewProj, bool transparentPass) {
        const Frustum frustum(viewProj);
        const glm::vec3 eye = cam.transform().position();
        bool prepared = false;
        for (MeshRenderer* r : renderers) {
            // Pieces inside a merged mesh are drawn by that mesh; drawing them here as well would
            // double them. Shadow-only renderers have no place in the visible picture.
            if (r->drawnByBatch() || r->shadowOnly() || !cam.draws(r->gameObject())) continue;
            const Material* m = r->sharedMaterial();
            // An alpha below 1 is enough to move a piece to the blended pass, whatever its shader.
            // A piece without a material is opaque.
            const bool transparent = m && (m->shader() == MaterialShader::Transparent || m->color.a < 1.0f);
            if (transparent != transparentPass) continue;
            // Fetched before culling because the bounding sphere is stored with the uploaded mesh.
            const MeshCache::GpuMesh* g = meshes->get(r->meshData());
            if (!g) continue;
            const glm::mat4& model = r->transform().localToWorld();
            const glm::vec3 centre = glm::vec3(model * glm::vec4(g->centre, 1.0f));
            const glm::vec3 s = r->transform().lossyScale();
            // The largest axis scale keeps the sphere around an unevenly scaled mesh: radius 2 at
            // scale (1, 3, -2) gives 6. The sign is dropped because mirroring does not change the
            // size.
            const float radius = g->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            if (!frustum.touches(centre, radius)) continue;
            // A piece a pixel or two across far off in the haze is not worth its draw.
            if (!cam.orthographic && radius < glm::distance(centre, eye) * kSmallestSeen) continue;
            // Shared state is set at the first piece that survives culling, so a pass with nothing
            // to draw leaves GL untouched up to here.
            if (!prepared) {
                prepared = true;
                prepareSurfaces(cam, viewProj, transparentPass);
            }
            const glm::vec4 color = m ? m->color : glm::vec4(1.0f);
            const glm::vec2 scale = m ? m->textureScale : glm::vec2(1.0f);
            const glm::vec2 offset = m ? m->textureOffset : glm::vec2(0.0f);
            const bool lit =
                !m || m->shader() == MaterialShader::Lit || m->shader() == MaterialShader::Transparent;
            const TextureId tex = m && !m->texture.empty() ? textures->load(m->texture) : 0;
            // The inverse transpose keeps normals at right angles to their surface under uneven
            // scale: a stretch of (2, 1, 1) scales normals by (0.5, 1, 1). A scale of 0 on an axis
            // has no inverse.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
            glUniformMatrix4fv(su->model, 1, GL_FALSE, glm::value_ptr(model));
            glUniformMatrix3fv(su->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
            glUniform4f(su->uvTransform, scale.x, scale.y, offset.x, offset.y);
            glUniform4fv(su->color, 1, glm::value_ptr(color));
            glUniform1f(su->lit, lit ? 1.0f : 0.0f);
            glUniform1f(su->worldUv, m ? m->getFloat("_WorldUv") : 0.0f);
            glUniform1f(su->gloss, m ? m->getFloat("_Glossiness") : 0.0f);
            glBindTexture(GL_TEXTURE_2D, textures->glName(tex));
            // A mirrored object turns its triangles round.
            glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CW : GL_CCW);
            glBindVertexArray(g->vao);
            if (!g->parts) {
                glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
                count(g->indexCount / 3);
                continue;
            }
            // A merged mesh: its pieces are culled as they would be on their own.
            const float most = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            // Gives back stretches of the index buffer that hold the pieces to draw, using the
            // same frustum and size tests as above.
            const auto& seen = runs.find(*g->parts, model, most, [&](const glm::vec3& c, float partRadius) {
                return frustum.touches(c, partRadius) &&
                       (cam.orthographic || partRadius >= glm::distance(c, eye) * kSmallestSeen);
            });
            for (const PartRuns::Run& run : seen) {
                // GL wants a byte offset into the bound index buffer: first index 300 becomes
                // 1200. The widening to uintptr_t comes before the multiplication, so on 64-bit
                // systems a large index does not overflow 32 bits.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(std::uintptr_t{run.firstIndex} * sizeof(std::uint32_t)));
                count(static_cast<int>(run.indexCount / 3));
            }
        }
        // The last piece may have been mirrored, and its clockwise winding must not carry over
        // into what is drawn next.
        glFrontFace(GL_CCW);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }

    // Builds camera-facing quads on the processor and uploads them effect by effect, with one draw
    // call each. Effects and particles are drawn in their stored order, not by distance.
    void drawParticles(const Camera& cam, const glm::mat4& viewProj) {
        const glm::mat3 camRot = glm::mat3_cast(cam.transform().rotation());
        const glm::vec3 right = camRot[0], up = camRot[1];
        const glm::vec3 eye = cam.transform().position();
        bool prepared = false;
        for (ParticleEffect* e : effects) {
            if (!cam.draws(e->gameObject()) || e->particleCount() == 0) continue;
            particleVertices.clear();
            // Room for the effect at its fullest now: a growing cloud must not grow the buffer frame by
            // frame.
            const std::size_t most =
                static_cast<std::size_t>(std::max({e->particleCount(), e->maxParticles, 0}));
            // Six vertices per particle, so a maximum of 500 reserves 3000. The buffer is shared
            // by the effects and keeps the largest capacity reached.
            particleVertices.reserve(most * 6);
            const ParticleEffect::Particles ps = e->particles();
            for (std::size_t k = 0; k < ps.size(); ++k) {
                const glm::vec4 c = e->colorOf(k);
                if (c.a <= 0.0f) continue;
                const float half = e->sizeOf(k) * 0.5f;
                const glm::vec3 position = ps.position(k), velocity = ps.velocity(k);
                glm::vec3 ax = right * half, ay = up * half;
                // The test is on squared length, so particles slower than 0.001 stay plain quads
                // and a zero velocity is never normalised. The streak's half length is 0.04 of the
                // speed plus half the size: speed 10 and size 0.2 give 0.4 + 0.1 = 0.5, so it is 1
                // long and 0.2 wide.
                if (e->stretch && glm::dot(velocity, velocity) > 1e-6f) {
                    // Streaks: long along the motion, thin across it, facing the camera.
                    const glm::vec3 along = velocity * 0.04f + glm::normalize(velocity) * half;
                    const glm::vec3 toEye = eye - position;
                    glm::vec3 across = glm::cross(along, toEye);
                    // A particle flying straight at or away from the eye leaves a cross product
                    // near zero, with no usable direction. The camera's right axis stands in for
                    // it.
                    across = glm::dot(across, across) > 1e-12f ? glm::normalize(across) * half : right * half;
                    ax = across;
                    ay = along;
                }
                const glm::vec3 q[4] = {position - ax - ay, position + ax - ay, position + ax + ay,
                                        position - ax + ay};
                const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                // Two triangles share the diagonal from corner 0 to corner 2. Their corners are
                // written out in full, as particles have no index buffer.
                for (int i : {0, 1, 2, 0, 2, 3}) particleVertices.push_back({q[i], uv[i], c});
            }
            if (particleVertices.empty()) continue;
            if (!prepared) {
                prepared = true;
                particles->use();
                glUniformMatrix4fv(particles->uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
                glEnable(GL_DEPTH_TEST);
                // Particles are hidden by solid surfaces through the depth test, but do not hide
                // one another.
                glDepthMask(GL_FALSE);
                glDisable(GL_CULL_FACE);
                glEnable(GL_BLEND);
                glBindVertexArray(particleVao);
                glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
            }
            if (e->additive) {
                // Light is added to what is already there, so overlapping particles brighten. The
                // target's alpha is left as it is.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            // Replacing the buffer's whole storage lets the driver hand out fresh memory, so it
            // need not wait for the previous effect's draw to finish reading.
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                         particleVertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices.size()));
            count(static_cast<int>(particleVertices.size() / 3));
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    /// Whether a camera sees the lit world (and so wants the sun's shadows): not one of the interface only.
    bool seesWorld(const Camera& cam) const {
        // The mask has one bit per layer: layer 5 would be 1 << 5 = 32. A camera that sees the
        // interface and any other layer still counts as seeing the world.
        const int uiOnly = 1 << GameObject::layerFromName("UI");
        return !cam.orthographic && cam.cullingMask != uiOnly && cam.cullingMask != 0;
    }

    void drawCamera(const Camera& cam, GLuint target, bool world) {
        // Cleared for each camera, or one without shadows would use the cascades fitted to the
        // camera before it.
        cascades = {};
        if (world && seesWorld(cam) && light() && quality.shadowMapSize > 0) {
            cascades = shadows->draw(cam, lightDirection(), quality, renderers, *meshes,
                                     building.shadowDrawCalls, building.shadowTriangles);
            if (cascades.count > 0) shadowSizeDrawn = shadows->size();
            // The shadow pass draws into a target of its own, so the camera's target has to be
            // bound again.
            glBindFramebuffer(GL_FRAMEBUFFER, target);
        }
        // The camera's rectangle is in window pixels and is brought to the size of the picture
        // drawn into. At scale 0.5, a view 960 wide starting at x 960 becomes 480 wide at 480.
        const glm::vec4 r = cam.pixelRect() * sceneScale;
        const int x = static_cast<int>(std::lround(r.x)), y = static_cast<int>(std::lround(r.y));
        const int w = static_cast<int>(std::lround(r.z)), h = static_cast<int>(std::lround(r.w));
        if (w <= 0 || h <= 0) return;
        glViewport(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor box. Without it, a camera covering
        // part of the window would clear the rest too.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // Depth writing must be on here, because glClear leaves the depth buffer alone while the
        // mask is off.
        glDepthMask(GL_TRUE);
        switch (cam.clearFlags) {
            case CameraClear::Skybox:
                // Colour is not cleared, since drawSky later paints the pixels that solid surfaces
                // left open.
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::SolidColor:
                glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                             cam.backgroundColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Nothing:
                break;
        }
        if (world) {
            const glm::mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
            // Solid surfaces first, then the sky behind them, then what is blended: transparent
            // surfaces and particles mix with the colours already there and need the background
            // finished.
            drawMeshes(cam, viewProj, false);
            if (cam.clearFlags == CameraClear::Skybox) drawSky(cam);
            drawMeshes(cam, viewProj, true);
            drawParticles(cam, viewProj);
        }
        glDisable(GL_SCISSOR_TEST);
        ++building.cameras;
    }

    PostProcessing* activeGrade() const {
        for (PostProcessing* g : grades) {
            if (g->isActiveAndEnabled()) return g;
        }
        return nullptr;
    }

    void drawOverlays(glm::ivec2 screen) {
        canvas->begin(screen);
        sortedOverlays.assign(overlays.begin(), overlays.end());
        // Lower orders are drawn first and so lie underneath; equal orders keep the sequence in
        // which they were added.
        stableSortSmall(sortedOverlays.begin(), sortedOverlays.end(),
                        [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
        for (const Overlay& o : sortedOverlays) o.pass->drawOverlay(*canvas);
        if (showFrameTimes) frameTimes.draw(*canvas, screen);
        // Ending the canvas returns its cost, draw calls in x and triangles in y.
        const glm::ivec2 cost = canvas->end();
        building.drawCalls += cost.x;
        building.triangles += cost.y;
    }

    void drawFrame() {
        if (lost && !restoreContext()) return;
        const auto now = std::chrono::steady_clock::now();
        // A zero time point means no earlier frame, so the first one adds no interval. What is
        // measured runs from one frame's start to the next, waiting included.
        if (lastFrame.time_since_epoch().count() != 0)
            frameTimes.add(std::chrono::duration<float>(now - lastFrame).count());
        lastFrame = now;
        building = {};
        shadowSizeDrawn = 0;
        // Merged meshes are checked against their pieces (or baked again) before anything is drawn;
        // by index, since building a group adds renderers (never batchers).
        for (std::size_t i = 0; i < batchers.size(); ++i) batchers[i]->prepare();
        // Meshes of a scene gone (merged ones above all) give their buffers back now and then.
        if (++framesSinceSweep >= 120) {
            framesSinceSweep = 0;
            // At 60 frames a second, 120 frames make this sweep happen about every two seconds.
            meshes->dropUnused();
        }
        const Screen& screen = engine.screen();
        const glm::ivec2 size(screen.width(), screen.height());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // The whole window is cleared first, because the cameras need not cover all of it.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        order.clear();
        for (Camera* c : cameras) {
            if (c->isActiveAndEnabled()) order.push_back(c);
        }
        // Higher depths are drawn later and so on top. Cameras of equal depth keep their order of
        // registration.
        stableSortSmall(order.begin(), order.end(),
                        [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        const int uiLayer = GameObject::layerFromName("UI");
        const int uiOnly = 1 << uiLayer;
        PostProcessing* grade = activeGrade();
        // The 3D view goes through a picture of its own when it is graded or drawn smaller.
        const float scale = std::clamp(quality.renderScale, 0.25f, 1.0f);
        // At 0.85, a 1280 by 720 window gets a picture of 1088 by 612. Each side is at least 1
        // pixel, and at full scale the window's size is taken as it is, without rounding.
        const glm::ivec2 picture =
            scale < 1.0f ? glm::max(glm::ivec2(glm::vec2(size) * scale), glm::ivec2(1)) : size;
        const bool ownPicture = grade || picture != size;
        // The counter stands first in the condition, so it goes up with each frame drawn. From the
        // second frame on the scene is built even when there is nothing of the world to show.
        const bool world = (framesDrawn++ > 0 || drawsWorld(ownPicture)) && ensureScene();
        // When the driver refuses the picture, this is false and the cameras draw straight into
        // the window at full size, without the grade.
        bool offscreen = world && ownPicture && post->begin(picture);
        GLint target = 0;
        // begin has bound its framebuffer; the name is read back so that drawCamera can return to
        // it after the shadow pass.
        if (offscreen) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        sceneScale = offscreen ? static_cast<float>(picture.x) / static_cast<float>(size.x) : 1.0f;
        sceneSize = offscreen ? picture : size;
        // Takes effect once per frame, as it clears offscreen and later calls return at once.
        // finish leaves the window's framebuffer bound, so cameras drawn afterwards go to target 0
        // at scale 1.
        auto endOffscreen = [&] {
            if (!offscreen) return;
            post->finish(grade, size);
            offscreen = false;
            target = 0;
            sceneScale = 1.0f;
            count(1);
        };
        bool overlaysDrawn = false;
        for (Camera* c : order) {
            // A camera of the interface alone draws its own colours at the window's size, like the overlays.
            if (c->cullingMask == uiOnly) endOffscreen();
            drawCamera(*c, static_cast<GLuint>(target), world);
            // The overlays come right after the first camera that draws the interface layer, and
            // cameras later in the order draw over them. If no camera draws that layer, they go on
            // at the very end.
            if (!overlaysDrawn && c->drawsLayer(uiLayer)) {
                endOffscreen();
                drawOverlays(size);
                overlaysDrawn = true;
            }
        }
        endOffscreen();
        if (!overlaysDrawn) drawOverlays(size);
        stats = building;

        // Reads one error after the whole frame, so the message cannot tell which call raised it.
        // It is logged once in the renderer's life, not once per frame.
        if (GLenum e = glGetError(); e != GL_NO_ERROR && !glErrorReported) {
            glErrorReported = true;
            Log::error("OpenGL reported error 0x", std::hex, e, " while drawing a frame");
        }
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The GL context must be current before this call. On failure it returns null with the reason in
// error, and the engine has not yet been given the renderer.
std::unique_ptr<Renderer> Renderer::create(Engine& engine, std::string& error) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no OpenGL context is current";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(engine);
    impl->es = !epoxy_is_desktop_gl();
    // epoxy gives the version as ten times major plus minor: 3.3 is 33 and ES 3.0 is 30.
    const int v = epoxy_gl_version();
    if ((impl->es && v < 30) || (!impl->es && v < 33)) {
        error = std::string("OpenGL 3.3 or OpenGL ES 3.0 is needed; this context is ") + version;
        return nullptr;
    }
    if (!impl->init(error)) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
    // Set only once init has succeeded, so current() never hands out a half-built renderer.
    engine.setService<Renderer>(r.get());
    engine.addModule(*r);
    // Components enabled before the renderer existed register now.
    for (MeshRenderer* c : engine.findObjectsOfType<MeshRenderer>()) {
        if (c->enabled()) r->add(*c);
    }
    // Only the component's own switch is tested here; whether its object is active is asked at
    // each frame in drawFrame.
    for (Camera* c : engine.findObjectsOfType<Camera>()) {
        if (c->enabled()) r->add(*c);
    }
    for (Light* c : engine.findObjectsOfType<Light>()) {
        if (c->enabled()) r->add(*c);
    }
    for (ParticleEffect* c : engine.findObjectsOfType<ParticleEffect>()) {
        if (c->enabled()) r->add(*c);
    }
    for (PostProcessing* c : engine.findObjectsOfType<PostProcessing>()) {
        if (c->enabled()) r->add(*c);
    }
    for (MeshBatcher* c : engine.findObjectsOfType<MeshBatcher>()) {
        if (c->enabled()) r->add(*c);
    }
    Log::info("renderer: ", version, " (", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              "); its first-start quality is ", RenderQuality::name(r->detectedQuality()));
    return r;
}

Renderer::~Renderer() {
    RenderQuality::setParticleScale(1.0f);  // effects without a renderer emit in full
    impl_->engine.removeModule(*this);
    // The service is cleared only if it still points here, so a renderer that has since taken its
    // place is left alone.
    if (impl_->engine.service<Renderer>() == this) impl_->engine.setService<Renderer>(nullptr);
}

Renderer* Renderer::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<Renderer>() : nullptr;
}

void Renderer::render(Engine&) {
    impl_->drawFrame();
}

void Renderer::drawFrame() {
    impl_->drawFrame();
}

RenderStats Renderer::stats() const {
    return impl_->stats;
}

// Draws a new frame and reads it before any buffer swap, after which the back buffer's content
// would be undefined. That extra frame counts in the statistics and the frame times. The result is
// RGBA, four bytes a pixel, top row first.
std::vector<std::uint8_t> Renderer::capture(int& width, int& height) {
    impl_->drawFrame();
    width = impl_->engine.screen().width();
    height = impl_->engine.screen().height();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> out(rows.size());
    for (int y = 0; y < height; ++y) {
        // Turns the rows over: in a picture 3 rows high, output row 0 comes from GL row 2.
        std::memcpy(&out[static_cast<std::size_t>(y) * stride],
                    &rows[static_cast<std::size_t>(height - 1 - y) * stride], stride);
    }
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;  // a screenshot is opaque
    return out;
}

// False means that writing the PNG failed; the reason goes to the log.
bool Renderer::screenshot(const std::filesystem::path& file) {
    PixelImage image;
    image.rgba = capture(image.width, image.height);
    std::string error;
    if (!savePng(file, image, error)) {
        Log::error("screenshot: ", error);
        return false;
    }
    Log::info("screenshot written to ", file.string());
    return true;
}

// Asking for the level already in use does nothing. A new level shows from the next frame, and may
// be set while the context is lost.
void Renderer::setQuality(QualityLevel level) {
    if (level == impl_->level) return;
    impl_->applyQuality(level);
    Log::info("renderer: drawing at ", RenderQuality::name(level), " quality");
}

QualityLevel Renderer::quality() const {
    return impl_->level;
}

const QualitySettings& Renderer::qualitySettings() const {
    return impl_->quality;
}

QualityLevel Renderer::detectedQuality() const {
    return impl_->detected;
}

int Renderer::shadowMapSize() const {
    return impl_->shadowSizeDrawn;
}

// Size in pixels that the 3D view was last drawn at, smaller than the window when the render scale
// is below 1.
glm::ivec2 Renderer::sceneSize() const {
    return impl_->sceneSize;
}

// Without a texture store, as while the context is lost, it answers 1, which is plain filtering.
float Renderer::anisotropy() const {
    return impl_->textures ? impl_->textures->anisotropy() : 1.0f;
}

// Call it when the context has gone, not before: the GL objects are forgotten without being
// deleted.
void Renderer::contextLost() {
    impl_->loseContext();
    Log::info("renderer: the GL context is gone; its objects are made again at the next frame");
}

bool Renderer::contextReady() const {
    return !impl_->lost;
}

void Renderer::setFrameTimeOverlay(bool on) {
    impl_->showFrameTimes = on;
}

bool Renderer::frameTimeOverlay() const {
    return impl_->showFrameTimes;
}

// The reference does not outlive the context, since loseContext destroys the canvas. Fetch it
// again rather than keeping it.
OverlayCanvas& Renderer::canvas() {
    if (impl_->lost) impl_->restoreContext();
    return *impl_->canvas;
}

// Adding a pass again moves it to the new order instead of drawing it twice. Among equal orders it
// then comes last.
void Renderer::addOverlay(OverlayPass& pass, int order) {
    removeOverlay(pass);
    impl_->overlays.push_back({&pass, order});
}

void Renderer::removeOverlay(OverlayPass& pass) {
    std::erase_if(impl_->overlays, [&](const Impl::Overlay& o) { return o.pass == &pass; });
}

void Renderer::add(MeshRenderer& renderer) {
    std::vector<MeshRenderer*>& list = impl_->renderers;
    if (std::find(list.begin(), list.end(), &renderer) != list.end()) return;
    // A merged mesh is drawn where its first piece was, not after everything: the scene's order puts
    // the bike and the road before the valley and the far scenery, and what is drawn first hides
    // the rest from the software rasteriser's shading.
    if (MeshRenderer* first = renderer.inPlaceOf()) {
        // With A, B, C in the list and B as the first piece, the merged mesh M gives A, M, B, C.
        // If that piece is not registered, the mesh goes to the end like any other.
        if (auto at = std::find(list.begin(), list.end(), first); at != list.end()) {
            list.insert(at, &renderer);
            return;
        }
    }
    list.push_back(&renderer);
}
void Renderer::remove(MeshRenderer& renderer) {
    removeAll(impl_->renderers, &renderer);
}
void Renderer::add(Camera& camera) {
    addOnce(impl_->cameras, &camera);
}
void Renderer::remove(Camera& camera) {
    removeAll(impl_->cameras, &camera);
}
// Several lights may register, but the first active one lights the scene, so the order of adding
// counts.
void Renderer::add(Light& light) {
    addOnce(impl_->lights, &light);
}
void Renderer::remove(Light& light) {
    removeAll(impl_->lights, &light);
}
void Renderer::add(ParticleEffect& effect) {
    addOnce(impl_->effects, &effect);
}
void Renderer::remove(ParticleEffect& effect) {
    removeAll(impl_->effects, &effect);
}
// As with lights, the first active grade is the one used.
void Renderer::add(PostProcessing& grade) {
    addOnce(impl_->grades, &grade);
}
void Renderer::remove(PostProcessing& grade) {
    removeAll(impl_->grades, &grade);
}
// A registered batcher has prepare called at the start of each frame, before anything is drawn,
// and that call may itself add renderers.
void Renderer::add(MeshBatcher& batcher) {
    addOnce(impl_->batchers, &batcher);
}
void Renderer::remove(MeshBatcher& batcher) {
    removeAll(impl_->batchers, &batcher);
}

}  // namespace moto
