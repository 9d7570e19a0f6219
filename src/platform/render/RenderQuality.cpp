// The settings of each quality level and the first-start level from the GL's own description.
#include "platform/render/RenderQuality.h"

#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace moto {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

QualitySettings RenderQuality::settingsFor(QualityLevel level) {
    QualitySettings s;
    switch (level) {
        case QualityLevel::Low:
            // One small cascade around the bike: the track's long shadows go first.
            s.shadowMapSize = 512;
            s.shadowCascades = 1;
            s.shadowTaps = 1;
            s.renderScale = 0.7f;
            s.particleScale = 0.35f;
            s.anisotropy = 1.0f;
            s.cloudOctaves = 2;
            break;
        case QualityLevel::Medium:
            s.shadowMapSize = 1024;
            s.shadowCascades = 2;
            s.shadowTaps = 4;
            s.renderScale = 0.85f;
            s.particleScale = 0.6f;
            s.anisotropy = 4.0f;
            s.cloudOctaves = 3;
            break;
        case QualityLevel::High:
            break;
    }
    return s;
}

const char* RenderQuality::name(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low:
            return "low";
        case QualityLevel::Medium:
            return "medium";
        case QualityLevel::High:
            return "high";
    }
    return "high";
}

std::optional<QualityLevel> RenderQuality::parse(std::string_view name) {
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        if (name == RenderQuality::name(l)) return l;
    }
    return std::nullopt;
}

bool RenderQuality::isSoftware(std::string_view glRenderer) {
    const std::string r = lower(glRenderer);
    constexpr std::array kSoftware = {"llvmpipe", "softpipe", "swrast", "swiftshader", "software"};
    for (const char* s : kSoftware) {
        if (r.find(s) != std::string::npos) return true;
    }
    return false;
}

QualityLevel RenderQuality::detect(std::string_view glRenderer, std::string_view glVersion,
                                   int maxTextureSize) {
    const std::string r = lower(glRenderer);
    const std::string v = lower(glVersion);
    // CPU rasterisers: every pixel costs the processor the game also runs on.
    if (isSoftware(glRenderer)) return QualityLevel::Low;
    // Phone GPUs of the OpenGL ES 3.0 generation's low end.
    constexpr std::array kWeak = {
        "mali-4",      "mali-t6",          "mali-t7",   "adreno (tm) 3",          "adreno (tm) 4",
        "powervr sgx", "powervr rogue ge", "videocore", "intel(r) hd graphics 2", "intel(r) hd graphics 3"};
    for (const char* s : kWeak) {
        if (r.find(s) != std::string::npos) return QualityLevel::Low;
    }
    const bool es = v.find("opengl es") != std::string::npos;
    if (maxTextureSize < 4096 || (es && maxTextureSize < 8192)) return QualityLevel::Medium;
    return QualityLevel::High;
}

// The effects hold the one scale they emit by; the quality level only sets it.
float RenderQuality::particleScale() {
    return ParticleEffect::countScale();
}

void RenderQuality::setParticleScale(float scale) {
    ParticleEffect::setCountScale(std::clamp(scale, 0.0f, 1.0f));
}

}  // namespace moto
