// Material properties by name and the shader names scene files use.
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace moto {
namespace {

// Stores a material's named properties and translates shader names through the table below.
// Colours and floats live in two separate maps, except that "_Color" is routed to the public color
// field, so both ways of access see one value. Reading an unset name returns a default and adds
// nothing to the maps.
constexpr std::pair<MaterialShader, const char*> kShaderNames[] = {
    {MaterialShader::Lit, "Lit"},
    {MaterialShader::Unlit, "Unlit"},
    {MaterialShader::Transparent, "Transparent"},
    {MaterialShader::Sky, "Sky"},
};

}  // namespace

// These defaults are ordinary entries, so hasFloat("_Rotation") is true from the start and
// copyFrom() carries them along.
Material::Material() {
    // A daylight gradient, so a sky material looks like a sky before anyone sets its colours.
    colors_["_TopColor"] = {0.23f, 0.45f, 0.82f, 1.0f};
    colors_["_HorizonColor"] = {0.78f, 0.86f, 0.95f, 1.0f};
    colors_["_GroundColor"] = {0.36f, 0.34f, 0.31f, 1.0f};
    floats_["_Rotation"] = 0.0f;
}

std::string Material::shaderName() const {
    for (const auto& [shader, name] : kShaderNames) {
        if (shader == shader_) return name;
    }
    return "Lit";
}

void Material::setShaderName(const std::string& name) {
    for (const auto& [shader, text] : kShaderNames) {
        if (name == text) {
            shader_ = shader;
            return;
        }
    }
    // The shader set before remains in use.
    Log::error("material: unknown shader \"", name, "\" (Lit, Unlit, Transparent or Sky)");
}

void Material::setFloat(std::string_view name, float value) {
    // The map's transparent comparison lets find() take the view directly; a string is built only
    // when a new name is inserted.
    auto it = floats_.find(name);
    if (it != floats_.end()) {
        it->second = value;
    } else {
        floats_.emplace(std::string(name), value);
    }
}

float Material::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// Tells a stored 0 from a name never set, which getFloat() cannot.
bool Material::hasFloat(std::string_view name) const {
    return floats_.find(name) != floats_.end();
}

void Material::setColor(std::string_view name, const glm::vec4& value) {
    // Handled before the map, so no second "_Color" entry can arise and drift from the field.
    if (name == "_Color") {
        color = value;
        return;
    }
    auto it = colors_.find(name);
    if (it != colors_.end()) {
        it->second = value;
    } else {
        colors_.emplace(std::string(name), value);
    }
}

glm::vec4 Material::getColor(std::string_view name) const {
    if (name == "_Color") return color;
    auto it = colors_.find(name);
    return it == colors_.end() ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : it->second;
}

void Material::copyFrom(const Material& other) {
    shader_ = other.shader_;
    color = other.color;
    texture = other.texture;
    textureOffset = other.textureOffset;
    textureScale = other.textureScale;
    // Replaces the whole map: names set only on this material are gone afterwards.
    floats_ = other.floats_;
    colors_ = other.colors_;
}

}  // namespace moto
