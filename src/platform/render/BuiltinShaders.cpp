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
out vec3 vWorld;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// Colours and textures are authored as seen on screen; light is added up in linear terms, then
// tone mapped and encoded for the screen here, once. The haze is laid on after that, in screen
// terms, so the far end of a track fades into exactly the sky's horizon.
const char* const kSurfaceFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uShadow;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform float uWorldUv;
uniform vec4 uUvTransform;
uniform float uGloss;
uniform vec3 uEye;
uniform vec3 uHazeColor;
uniform vec3 uSunColor;
uniform float uHaze;
uniform float uExposure;
uniform int uCascades;
uniform mat4 uShadowMatrix[2];
uniform float uCascadeEnd[2];
uniform float uCascadeTexel[2];
uniform vec2 uShadowTexel;
uniform int uTaps;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toScreen(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
vec3 tone(vec3 x) {
    // A filmic curve: a soft toe, and highlights that roll off instead of clipping.
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

vec2 surfaceUv(vec3 n) {
    if (uWorldUv <= 0.0) return vUv;
    // Big pieces are mapped from the world, projected along the axis the surface faces most, so a
    // 100 m road and a 2 m kerb show the same grain.
    vec3 a = abs(n);
    vec2 p = a.y >= a.x && a.y >= a.z ? vWorld.xz : (a.x >= a.z ? vWorld.zy : vWorld.xy);
    return p / uWorldUv * uUvTransform.xy + uUvTransform.zw;
}

float shadowTap(int cascade, vec3 p, vec2 offset) {
    float lo = float(cascade) / float(uCascades);
    float hi = float(cascade + 1) / float(uCascades);
    vec2 uv = p.xy + offset * uShadowTexel;
    // Taps stay inside their own cascade's part of the map.
    uv.x = clamp(uv.x, lo + uShadowTexel.x, hi - uShadowTexel.x);
    return texture(uShadow, vec3(uv, p.z));
}

float sunlight(vec3 n, float ndl) {
    if (uCascades == 0) return 1.0;
    float d = length(vWorld - uEye);
    int c = d < uCascadeEnd[0] ? 0 : 1;
    if (c >= uCascades || d > uCascadeEnd[uCascades - 1]) return 1.0;
    // Pushed off the surface by about a texel, more where the light grazes it.
    float push = uCascadeTexel[c] * (1.5 + 2.0 * (1.0 - ndl));
    vec4 s = uShadowMatrix[c] * vec4(vWorld + n * push, 1.0);
    vec3 p = s.xyz / s.w;
    if (p.z >= 1.0) return 1.0;
    float lit = 0.0;
    if (uTaps >= 9) {
        for (int y = -1; y <= 1; ++y) {
            for (int x = -1; x <= 1; ++x) lit += shadowTap(c, p, vec2(float(x), float(y)));
        }
        lit /= 9.0;
    } else if (uTaps >= 4) {
        lit = (shadowTap(c, p, vec2(-0.5, -0.5)) + shadowTap(c, p, vec2(0.5, -0.5)) +
               shadowTap(c, p, vec2(-0.5, 0.5)) + shadowTap(c, p, vec2(0.5, 0.5))) * 0.25;
    } else {
        lit = shadowTap(c, p, vec2(0.0));
    }
    // The far cascade fades out before its end instead of stopping at a line.
    float end = uCascadeEnd[uCascades - 1];
    return mix(lit, 1.0, smoothstep(end * 0.8, end, d));
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 base = texture(uTexture, surfaceUv(n)) * uColor;
    if (uLit < 0.5) {
        fragColor = base;
        return;
    }
    vec3 albedo = toLinear(base.rgb);
    vec3 l = -uLightDir;
    float ndl = max(dot(n, l), 0.0);
    float sun = ndl > 0.0 ? sunlight(n, ndl) : 0.0;
    vec3 toEye = uEye - vWorld;
    float distance = length(toEye);
    vec3 v = toEye / max(distance, 1e-4);
    // Sky light from above, less of it bounced up from the ground.
    vec3 ambient = toLinear(uAmbient) * mix(0.55, 1.25, n.y * 0.5 + 0.5);
    vec3 light = toLinear(uLightColor);
    vec3 h = normalize(l + v);
    float shine = pow(max(dot(n, h), 0.0), 8.0 + 56.0 * uGloss) * uGloss * sun * ndl;
    vec3 c = albedo * (ambient + light * ndl * sun) + light * shine * 0.6;
    c = toScreen(tone(c * uExposure));
    // Haze: thicker towards the horizon, warmer towards the sun.
    float haze = 1.0 - exp(-distance * uHaze);
    float towardsSun = pow(max(dot(-v, l), 0.0), 6.0);
    c = mix(c, mix(uHazeColor, uSunColor, towardsSun * 0.35), haze);
    fragColor = vec4(c, base.a);
}
)";

// Takes a vertex to the light's clip space, through the world position first, just as
// kSurfaceVertex computes vWorld, so a caster and the surface it shades agree on where it stands.
// Only location 0 is read, the same slot as the surface's position. sunlight() looks the map up
// with coordinates in 0..1, so uShadowMatrix must also carry the step from clip space to the
// cascade's own strip: with two cascades, u 0 to 0.5 for the first and 0.5 to 1 for the second.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Declares no output and writes nothing: the depth of each fragment comes from gl_Position and is
// stored by the fixed pipeline. GlProgram::build compiles both stages, so even a depth-only pass
// needs a valid fragment source. There is no texture lookup and no discard, so a surface with
// see-through texels still casts the shadow of its whole triangles.
const char* const kShadowFragment = R"(
void main() {
}
)";

// One triangle covers the whole view, made from gl_VertexID with no vertex buffer: ids 0, 1 and 2
// give (-1,-1), (3,-1) and (-1,3), and clipping cuts off what lies outside. The draw must be three
// vertices starting at 0, and a core context still needs a vertex array bound. Depth comes out as
// exactly 1, so over a buffer cleared to 1 the depth test has to accept equal values; a strict
// less-than would drop the sky everywhere. The fragment shader turns vNdc back into a view
// direction.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // On the far plane: drawn behind everything, where nothing else was drawn.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky is drawn in screen colours as the material gives them; the surfaces' haze meets its horizon.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform float uRotation;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uOctaves;
// 1 is a fair-weather sky's cloud, 0 none, 2 overcast; a shade of 1 darkens them to a storm's.
uniform float uClouds;
uniform float uCloudShade;
uniform float uStars;
out vec4 fragColor;

float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0)), u.x),
               u.y);
}
float clouds(vec2 p) {
    float sum = 0.0;
    float amplitude = 0.55;
    for (int i = 0; i < 5; ++i) {
        if (i >= uOctaves) break;
        sum += noise(p) * amplitude;
        p = p * 2.03 + vec2(17.1, 9.7);
        amplitude *= 0.5;
    }
    return sum;
}

void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w);
    // The sky turns, not the view: look up the direction turned back by the sky's rotation.
    float c = cos(uRotation);
    float s = sin(uRotation);
    vec3 r = vec3(c * d.x + s * d.z, d.y, -s * d.x + c * d.z);
    vec3 sunDir = uSunDir;
    float h = r.y;
    vec3 col = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.55)) : mix(uHorizon, uGround, pow(-h, 0.35));
    float towardsSun = max(dot(d, sunDir), 0.0);
    if (h > 0.0) {
        // A layer of cloud overhead, seen flatter towards the horizon, where it thins out.
        vec2 q = r.xz / (h + 0.12) * 1.6;
        float low = 0.42 + (1.0 - uClouds) * 0.3;
        float cover = uClouds > 0.01 ? smoothstep(low, low + 0.36, clouds(q)) : 0.0;
        float thick = smoothstep(0.5, 0.95, clouds(q * 1.1 + vec2(3.3, 1.7)));
        vec3 cloud = mix(vec3(1.0), vec3(0.72, 0.75, 0.82), thick * 0.7);
        cloud = mix(cloud, (uHorizon * 0.6 + uTop * 0.25) * (1.0 - thick * 0.35), uCloudShade);
        cloud += uSunColor * pow(towardsSun, 6.0) * 0.25;
        // Stars in the clear patches of a night sky: a point in one cell of a grid in a hundred.
        if (uStars > 0.0) {
            vec3 g = r * 160.0;
            vec3 cell = floor(g);
            float pick = hash(cell.xy + vec2(cell.z * 3.71, cell.z * 1.37));
            vec3 spot = fract(g) - 0.5;
            float star = step(0.985, pick) * smoothstep(0.16, 0.0, length(spot.xy)) * (0.5 + 0.5 * fract(pick * 97.0));
            col += vec3(star) * uStars * smoothstep(0.02, 0.2, h);
        }
        col = mix(col, cloud, cover * smoothstep(0.0, 0.18, h) * 0.9);
    }
    col += uSunColor * (pow(towardsSun, 900.0) * 2.0 + pow(towardsSun, 10.0) * 0.18);
    fragColor = vec4(col, 1.0);
}
)";

// Positions arrive in world space: with no model matrix, the corners of each particle's quad must
// be worked out before upload, and particles with different places and colours can share one draw.
// The attribute layout is its own: location 1 is the uv here but the normal in kSurfaceVertex, so
// the two vertex formats cannot be swapped. The uv is not flipped, as the fragment shader reads no
// texture and its spot is symmetric. It must run 0..1 across the quad for the spot to be centred.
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

// Draws a round, soft spot without a texture. The distance d is 0 at the quad's centre, 1 at the
// middle of an edge and about 1.41 in a corner, where the clamp holds the alpha at 0. Squaring
// softens the rim: halfway out a is 0.5, so a quarter of the vertex alpha is left. The colour is
// not multiplied by alpha, so the blend has to weight it by source alpha; without blending the
// full square would show.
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

// Maps pixels, with the origin at the bottom left, to clip space: on a screen 1280 wide, x = 0
// goes to -1, 640 to 0 and 1280 to 1. uScreen must be in the same units as the positions and not
// zero. Only the texture's v is turned over, not the position's y. All quads share depth 0, so
// with no depth test the later one covers the earlier, which FrameTimeGraph relies on when it
// draws its backing box first.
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

// Multiplies the texel by the vertex colour, alpha included: a texel alpha of 0.5 under a vertex
// alpha of 0.5 gives 0.25. A plain coloured quad therefore needs a white texture bound, since
// white leaves the vertex colour as it is, while sampling with no complete texture gives black.
// Colours go out in screen terms, with no light, tone curve or haze applied.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The same three-vertex triangle as the sky's, at depth 0 because it covers the picture instead of
// lying behind it; a depth test against nearer values would cut holes in it. No uv is passed on:
// the fragment shader divides gl_FragCoord by uSize, so uSize must be the size in pixels of the
// target being drawn to, not of the scene picture, and the viewport must start at 0,0. On a target
// 800 wide the first pixel reads 0.5/800 and the last 799.5/800.
const char* const kGradeVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// At the window's size each pixel reads its own texel centre (the picture is not filtered); a
// picture drawn smaller is stretched with filtering.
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
    vec3 c = texture(uScene, gl_FragCoord.xy / uSize).rgb * uExposure;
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
