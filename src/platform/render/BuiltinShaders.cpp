// GLSL for lit and unlit surfaces, the sky, particles, the overlay and the colour grade.
#include "platform/render/BuiltinShaders.h"

namespace moto::shaders {

// Textures are stored with their top row first, so every shader samples at (u, 1 - v) to keep
// v = 0 at the bottom of the picture.

const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const kSurfaceFragment = R"(
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * uColor;
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    // A little light from the sky above keeps faces turned away from the sun readable.
    vec3 ambient = uAmbient * (0.75 + 0.25 * n.y);
    vec3 lit = base.rgb * (ambient + uLightColor * diffuse);
    fragColor = vec4(mix(base.rgb, lit, uLit), base.a);
}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform float uRotation;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w);
    // The sky turns, not the view: look up the direction turned back by the sky's rotation.
    float c = cos(uRotation);
    float s = sin(uRotation);
    vec3 r = vec3(c * d.x + s * d.z, d.y, -s * d.x + c * d.z);
    float h = r.y;
    vec3 col = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.55)) : mix(uHorizon, uGround, pow(-h, 0.35));
    float az = atan(r.x, r.z);
    float band = smoothstep(0.02, 0.25, h) * (1.0 - smoothstep(0.3, 0.65, h));
    float cloud = sin(az * 5.0 + 1.7 * sin(az * 3.0)) * sin(h * 18.0 + az * 2.0 + 0.8);
    col = mix(col, vec3(1.0), band * smoothstep(0.35, 0.9, cloud) * 0.65);
    float sun = max(dot(r, uSunDir), 0.0);
    col += vec3(1.0, 0.9, 0.7) * (pow(sun, 800.0) * 2.0 + pow(sun, 12.0) * 0.15);
    fragColor = vec4(col, 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vUv * 2.0 - 1.0);
    float a = clamp(1.0 - d, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * a * a);
}
)";

const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

const char* const kGradeVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The picture has the window's size, so each pixel reads its own texel: no filtering, no offset.
const char* const kGradeFragment = R"(
uniform sampler2D uScene;
uniform vec2 uSize;
uniform float uExposure;
uniform float uSaturation;
uniform float uContrast;
uniform float uVignette;
uniform vec3 uTint;
out vec4 fragColor;
void main() {
    vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb * uExposure;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    c *= uTint;
    // 0 at the centre, 1 in the corners; the middle of the picture stays untouched.
    float d = length(gl_FragCoord.xy / uSize - 0.5) * 1.41421356;
    c *= 1.0 - uVignette * smoothstep(0.35, 1.0, d);
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace moto::shaders
