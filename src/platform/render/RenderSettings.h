// Scene-wide drawing settings: which material is the sky.
#pragma once

namespace moto {

class Material;

class RenderSettings {
public:
    /// The scene's sky: the material set here while it lives, else the material of the first
    /// enabled Skybox component; null when there is neither (cameras then clear to a plain sky).
    static Material* skybox();
    static void setSkybox(Material* material);
};

}  // namespace moto
