// A surface's look: shader, colour, texture with offset and scale, and named float and colour properties.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>

namespace moto {

enum class MaterialShader { Lit, Unlit, Transparent, Sky };

/// A material is a component on a scene object: shared ones sit on an object of their own
/// ("Materials/Track") and renderers, the sky and game components refer to them by handle, so
/// scene files name them by path. Every field may change every frame (scrolling textures).
///
/// The sky shader reads the colours "_TopColor", "_HorizonColor" and "_GroundColor", the float
/// "_Rotation", degrees about the world's up axis, and "_HazeDistance", the metres over which the
/// haze takes about two thirds of the view (0 for none), "_Clouds" (1 when unset: fair weather, 0
/// none, 2 overcast), "_CloudShade" (0 white to 1 a storm's dark cloud) and "_Stars" (0 none to 1
/// a clear night's). Lit surfaces read "_Glossiness" (0 matt
/// to 1 polished) and "_WorldUv": metres per repeat of the texture laid from the world instead
/// of the mesh's own coordinates (0 keeps those).
class Material final : public Component {
public:
    Material();

    MaterialShader shader() const { return shader_; }
    void setShader(MaterialShader shader) { shader_ = shader; }
    /// "Lit", "Unlit", "Transparent" or "Sky".
    std::string shaderName() const;
    /// An unknown name is an error line and keeps the shader.
    void setShaderName(const std::string& name);

    glm::vec4 color{1.0f};
    /// An asset path ("textures/road.png"), a generated texture ("builtin/checker", "builtin/grid",
    /// "builtin/arrows", "builtin/stripes", and the surfaces "builtin/asphalt", "builtin/planks",
    /// "builtin/hazard", "builtin/metal", "builtin/grass", "builtin/concrete", "builtin/rubber")
    /// or empty for none.
    std::string texture;
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};

    /// Named numbers such as "_Rotation"; 0 for a name never set.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    bool hasFloat(std::string_view name) const;
    /// Named colours; "_Color" is `color`. Opaque black for a name never set.
    void setColor(std::string_view name, const glm::vec4& value);
    glm::vec4 getColor(std::string_view name) const;

    /// Everything but the scene object it sits on.
    void copyFrom(const Material& other);

private:
    MaterialShader shader_ = MaterialShader::Lit;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
};

}  // namespace moto
