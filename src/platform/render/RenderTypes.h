// Registration of the render components and the procedural meshes.
#pragma once

namespace moto {

class Registry;

/// Camera, MeshRenderer, Material, Light, Skybox, SkyRotator, ParticleEffect and PostProcessing with their
/// fields and operations; also adds the procedural mesh generators to MeshLibrary::shared().
void registerRenderTypes(Registry& registry);

}  // namespace moto
