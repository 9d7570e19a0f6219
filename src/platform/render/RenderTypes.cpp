// The names, fields and operations of the render components, as scene files and scenarios use them.
#include "platform/render/RenderTypes.h"

#include "platform/core/Registry.h"
#include "platform/geometry/CheckedMeshName.h"
#include "platform/geometry/ProceduralMeshes.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/SkyRotator.h"
#include "platform/render/Skybox.h"

namespace moto {

// Gives the render components and their members the names by which scene files and scenarios reach
// them. Plain members are bound directly by field, members with accessors go through property, and
// values that need converting or live under a string key go through computed with a pair of
// lambdas. Actions such as Play are bound as operations. The mesh generators are put in place
// first, then the types follow one by one, and the renderer later reads the values written here
// straight from the components.
void registerRenderTypes(Registry& registry) {
    // The generators go in ahead of the types because MeshRenderer below takes its mesh by name.
    ensureProceduralMeshes();

    // Most members are bound by pointer, so writing one runs no Camera code and drawFrame picks
    // the new value up at its next frame. The clear mode is the exception: it is an enum inside
    // and a name outside, so it passes through the accessor pair.
    registry.add<Camera>("Camera")
        .field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("rect", &Camera::rect)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .property("clearFlags", &Camera::clearFlagsName, &Camera::setClearFlagsName)
        .field("backgroundColor", &Camera::backgroundColor);

    // The members from rotation down have no field of their own in this binding: each lambda pair
    // reads and writes a named value of the material. The renderer looks up the same keys, the sky
    // ones in skyLook and "_WorldUv" and "_Glossiness" in drawMeshes. A key changed on one side
    // alone still compiles, but the setting no longer reaches the picture.
    registry.add<Material>("Material")
        .property("shader", &Material::shaderName, &Material::setShaderName)
        .field("color", &Material::color)
        .field("texture", &Material::texture)
        .field("textureOffset", &Material::textureOffset)
        .field("textureScale", &Material::textureScale)
        .computed<float>(
            "rotation", [](Material& m) { return m.getFloat("_Rotation"); },
            [](Material& m, const float& v) { m.setFloat("_Rotation", v); })
        .computed<float>(
            "worldUv", [](Material& m) { return m.getFloat("_WorldUv"); },
            [](Material& m, const float& v) { m.setFloat("_WorldUv", v); })
        .computed<float>(
            "glossiness", [](Material& m) { return m.getFloat("_Glossiness"); },
            [](Material& m, const float& v) { m.setFloat("_Glossiness", v); })
        .computed<float>(
            "hazeDistance", [](Material& m) { return m.getFloat("_HazeDistance"); },
            [](Material& m, const float& v) { m.setFloat("_HazeDistance", v); })
        .computed<float>(
            "clouds", [](Material& m) { return m.getFloat("_Clouds"); },
            [](Material& m, const float& v) { m.setFloat("_Clouds", v); })
        .computed<float>(
            "cloudShade", [](Material& m) { return m.getFloat("_CloudShade"); },
            [](Material& m, const float& v) { m.setFloat("_CloudShade", v); })
        .computed<float>(
            "stars", [](Material& m) { return m.getFloat("_Stars"); },
            [](Material& m, const float& v) { m.setFloat("_Stars", v); })
        .computed<glm::vec4>(
            "topColor", [](Material& m) { return m.getColor("_TopColor"); },
            [](Material& m, const glm::vec4& v) { m.setColor("_TopColor", v); })
        .computed<glm::vec4>(
            "horizonColor", [](Material& m) { return m.getColor("_HorizonColor"); },
            [](Material& m, const glm::vec4& v) { m.setColor("_HorizonColor", v); })
        .computed<glm::vec4>(
            "groundColor", [](Material& m) { return m.getColor("_GroundColor"); },
            [](Material& m, const glm::vec4& v) { m.setColor("_GroundColor", v); });

    // Mesh and material go through setters, so MeshRenderer learns of the change. The mesh name
    // travels as a CheckedMeshName, a type apart from an ordinary string, and the material as a
    // handle that is unpacked with get. A renderer whose material is null is still drawn, lit and
    // white.
    registry.add<MeshRenderer>("MeshRenderer")
        .computed<CheckedMeshName>(
            "mesh", [](MeshRenderer& r) { return CheckedMeshName{r.mesh()}; },
            [](MeshRenderer& r, const CheckedMeshName& n) { r.setMesh(n.value); })
        .computed<Handle<Material>>(
            "material", [](MeshRenderer& r) { return Handle<Material>(r.sharedMaterial()); },
            [](MeshRenderer& r, const Handle<Material>& m) { r.setSharedMaterial(m.get()); })
        .field("castShadows", &MeshRenderer::castShadows);

    registry.add<MeshBatcher>("MeshBatcher")
        .field("everyFrame", &MeshBatcher::everyFrame)
        .field("cellSize", &MeshBatcher::cellSize);

    // Intensity scales the light's own colour but not the ambient one: at intensity 0 the surfaces
    // still receive ambientColor in full.
    registry.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambientColor", &Light::ambientColor);

    // This material is the sky only while its component is enabled and no explicit sky has been
    // set through RenderSettings.
    registry.add<Skybox>("Skybox").field("material", &Skybox::material);

    // Values are stored as given, with no range check at this point; PostProcessPass::finish deals
    // with those out of range when it draws.
    registry.add<PostProcessing>("PostProcessing")
        .field("saturation", &PostProcessing::saturation)
        .field("contrast", &PostProcessing::contrast)
        .field("exposure", &PostProcessing::exposure)
        .field("vignette", &PostProcessing::vignette)
        .field("tint", &PostProcessing::tint);

    registry.add<SkyRotator>("SkyRotator").field("degreesPerSecond", &SkyRotator::degreesPerSecond);

    // The preset is the one setting here that runs the effect's own code when written. isPlaying
    // and particleCount have a getter and no setter, so they can be read but not set. maxParticles
    // also decides how much vertex memory drawParticles reserves: 1000 particles mean room for
    // 6000 vertices.
    registry.add<ParticleEffect>("ParticleEffect")
        .property("preset", &ParticleEffect::preset, &ParticleEffect::setPreset)
        .field("playOnAwake", &ParticleEffect::playOnAwake)
        .field("looping", &ParticleEffect::looping)
        .field("emissionRate", &ParticleEffect::emissionRate)
        .field("burstCount", &ParticleEffect::burstCount)
        .field("burstInterval", &ParticleEffect::burstInterval)
        .field("burstRadius", &ParticleEffect::burstRadius)
        .field("duration", &ParticleEffect::duration)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("speed", &ParticleEffect::speed)
        .field("spreadAngle", &ParticleEffect::spreadAngle)
        .field("emitterSize", &ParticleEffect::emitterSize)
        .field("gravity", &ParticleEffect::gravity)
        .field("drag", &ParticleEffect::drag)
        .field("startSize", &ParticleEffect::startSize)
        .field("endSize", &ParticleEffect::endSize)
        .field("startColor", &ParticleEffect::startColor)
        .field("endColor", &ParticleEffect::endColor)
        .field("randomHue", &ParticleEffect::randomHue)
        .field("additive", &ParticleEffect::additive)
        .field("stretch", &ParticleEffect::stretch)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .computed<bool>("isPlaying", [](ParticleEffect& p) { return p.isPlaying(); })
        .computed<int>("particleCount", [](ParticleEffect& p) { return p.particleCount(); })
        .op("Play", &ParticleEffect::Play)
        .op("Stop", &ParticleEffect::Stop)
        .op("Clear", &ParticleEffect::Clear);
}

}  // namespace moto
