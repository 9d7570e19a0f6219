// Tileable value noise and the pictures drawn from it.
#include "platform/render/ProceduralTextures.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace moto {
namespace {

// Computes square RGBA pictures pixel by pixel from seeded hash noise. make matches a name to one
// surface function and hands it to paint, which calls it for each pixel with the integer position
// and the u and v of the pixel's centre. The surface functions mix smooth lattice noise, layered
// noise and per-pixel grain into a colour, which paint clamps and stores as bytes. No state is
// kept between calls and the seeds are constants, so changing a seed or the hash changes the
// picture.
constexpr int N = ProceduralTextures::kSize;

// Unsigned products wrap by definition, so overflow here is intended. The shifts fold high bits
// down into the low ones, which are the bits lattice and grain keep.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float lattice(int x, int y, int period, std::uint32_t seed) {
    // C++ % keeps the sign, so the period is added and taken again: with period 8, -1 gives 7 and
    // 8 gives 0.
    const auto wrap = [period](int v) {
        return static_cast<std::uint32_t>(((v % period) + period) % period);
    };
    return static_cast<float>(hash(wrap(x), wrap(y), seed) & 0xffffu) / 65535.0f;
}

/// Smooth noise 0..1 over the picture with `cells` cells a side, so it tiles at the picture's edge.
float noise(float u, float v, int cells, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // Smoothstep weights: 0.25 becomes 0.156 and 0.5 stays 0.5. The slope is zero at both ends, so
    // no crease shows where cells meet.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = lattice(ix, iy, cells, seed), b = lattice(ix + 1, iy, cells, seed);
    const float c = lattice(ix, iy + 1, cells, seed), d = lattice(ix + 1, iy + 1, cells, seed);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

// Each octave doubles the cells, halves the weight and takes the next seed. Dividing by the summed
// weights (0.9375 for four octaves) keeps the result in 0..1; octaves must be at least 1.
float fbm(float u, float v, int cells, int octaves, std::uint32_t seed) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += noise(u, v, cells << o, seed + static_cast<std::uint32_t>(o)) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
    }
    return sum / total;
}

/// Per-pixel grain, -1..1.
float grain(int x, int y, std::uint32_t seed) {
    return static_cast<float>(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) &
                              0xffu) /
               127.5f -
           1.0f;
}

std::vector<std::uint8_t> paint(const std::function<glm::vec3(int x, int y, float u, float v)>& at) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(N * N) * 4);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Sampling at centres keeps u and v below 1: the last pixel gives 255.5 / 256 = 0.998.
            const float u = (static_cast<float>(x) + 0.5f) / N, v = (static_cast<float>(y) + 0.5f) / N;
            // Surface colours may leave 0..1; without the clamp 1.2 would become 306 and wrap to
            // 50 as a byte.
            const glm::vec3 c = glm::clamp(at(x, y, u, v), 0.0f, 1.0f);
            std::uint8_t* p = &px[static_cast<std::size_t>(y * N + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255.0f));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255.0f));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255.0f));
            p[3] = 255;
        }
    }
    return px;
}

glm::vec3 asphalt(int x, int y, float u, float v) {
    const float base = fbm(u, v, 8, 4, 11);
    // Stones: a few bright and dark specks of the aggregate in a fine grain.
    const float speck = grain(x, y, 12);
    // Grain has 256 steps, so about 3% of pixels turn bright (8 steps) and 2% dark (6 steps).
    const float stone = speck > 0.94f ? 0.07f : speck < -0.96f ? -0.05f : 0.0f;
    const float g = 0.31f + (base - 0.5f) * 0.08f + stone + speck * 0.012f;
    return glm::vec3(g, g, g * 1.03f);
}

glm::vec3 planks(int x, int y, float u, float v) {
    // Eight boards across, each its own tone, with grain along v and a dark seam between them.
    const float across = u * 8.0f;
    // u stays below 1, so the board is 0..7.
    const int board = static_cast<int>(across);
    const float inBoard = across - static_cast<float>(board);
    const float tone = lattice(board, 0, 8, 21) * 0.18f;
    const float stretched = noise(u * 0.25f + static_cast<float>(board) * 0.37f, v, 16, 22);
    const float rings = std::sin((stretched * 6.0f + u * 40.0f) * 3.14159f) * 0.5f + 0.5f;
    // A board is 32 pixels wide, so two pixels on each side darken and a seam is four pixels
    // across.
    const float seam = inBoard < 0.05f || inBoard > 0.95f ? 0.45f : 1.0f;
    // Board ends: each board is cut once at its own height.
    const float cut = lattice(board, 1, 8, 23);
    const float end = std::abs(v - cut) < 0.008f ? 0.5f : 1.0f;
    const float knot = noise(u, v, 12, 24) > 0.85f ? 0.75f : 1.0f;
    const glm::vec3 wood(0.58f + tone, 0.40f + tone * 0.8f, 0.22f + tone * 0.4f);
    return wood * (0.82f + rings * 0.18f + grain(x, y, 25) * 0.03f) * seam * end * knot;
}

glm::vec3 metal(int x, int y, float u, float v) {
    const float brushed = noise(u * 0.1f, v, 64, 31) * 0.06f;
    const float worn = fbm(u, v, 4, 4, 32);
    const float g = 0.62f + brushed + (worn - 0.5f) * 0.1f + grain(x, y, 33) * 0.015f;
    return glm::vec3(g * 0.97f, g, g * 1.03f);
}

glm::vec3 hazard(int x, int y, float u, float v) {
    // Yellow and black bands at 45 degrees, four pairs across the tile, worn through to bare metal.
    const float band = std::fmod(u + v, 0.25f) / 0.25f;
    const glm::vec3 yellow(0.95f, 0.72f, 0.06f), black(0.07f, 0.07f, 0.075f);
    // u + v = 0.3 gives band 0.2, yellow; 0.4 gives 0.6, black. A whole tile is four periods, so
    // the bands meet at the edges.
    glm::vec3 c = band < 0.5f ? yellow : black;
    const float wear = fbm(u, v, 8, 4, 41);
    // Bare metal starts to show at wear 0.68 and has fully replaced the paint at about 0.763.
    if (wear > 0.68f) c = glm::mix(c, metal(x, y, u, v), std::min(1.0f, (wear - 0.68f) * 12.0f));
    return c * (0.94f + grain(x, y, 42) * 0.04f);
}

glm::vec3 grass(int x, int y, float u, float v) {
    const float clumps = fbm(u, v, 4, 5, 51);
    const float blades = grain(x, y, 52);
    const float dry = noise(u, v, 3, 53);
    const glm::vec3 green(0.24f, 0.42f, 0.14f), yellowed(0.46f, 0.48f, 0.20f);
    glm::vec3 c = glm::mix(green, yellowed, std::clamp((dry - 0.55f) * 2.5f, 0.0f, 1.0f));
    c *= 0.75f + clumps * 0.45f + blades * 0.08f;
    // Flowers need both a noise peak and a bright grain pixel, so they stand in loose groups.
    if (noise(u, v, 16, 54) > 0.8f && blades > 0.7f) c = glm::vec3(0.85f, 0.85f, 0.6f);  // small flowers
    return c;
}

glm::vec3 concrete(int x, int y, float u, float v) {
    const float cloud = fbm(u, v, 4, 5, 61);
    const float pores = grain(x, y, 62) < -0.93f ? -0.12f : 0.0f;
    // Slab joints at the tile's edges and half way.
    const float ju = std::min(std::fmod(u * 2.0f, 1.0f), 1.0f - std::fmod(u * 2.0f, 1.0f));
    const float jv = std::min(std::fmod(v * 2.0f, 1.0f), 1.0f - std::fmod(v * 2.0f, 1.0f));
    // Only the pixel on each side of a joint passes (0.0039 against 0.0117 for the next), so
    // joints are two pixels wide.
    const float joint = std::min(ju, jv) < 0.006f ? 0.7f : 1.0f;
    const float g = (0.6f + (cloud - 0.5f) * 0.18f + pores + grain(x, y, 63) * 0.02f) * joint;
    return glm::vec3(g, g * 0.99f, g * 0.96f);
}

glm::vec3 rubber(int x, int y, float u, float v) {
    // Tread blocks: chevrons across the tyre, grooves between them.
    const float chevron = std::fmod(v * 8.0f + std::abs(u - 0.5f) * 2.0f, 1.0f);
    // The chevron's shift falls from one whole repeat at the tile's sides to none in the middle,
    // so both sides line up.
    const bool groove = chevron < 0.18f || std::abs(u - 0.5f) < 0.03f;
    const float g = (groove ? 0.035f : 0.1f) + noise(u, v, 32, 71) * 0.03f + grain(x, y, 72) * 0.01f;
    return glm::vec3(g);
}

}  // namespace

// Names must match exactly, case included.
std::vector<std::uint8_t> ProceduralTextures::make(std::string_view name) {
    if (name == "asphalt") return paint(asphalt);
    if (name == "planks") return paint(planks);
    if (name == "hazard") return paint(hazard);
    if (name == "metal") return paint(metal);
    if (name == "grass") return paint(grass);
    if (name == "concrete") return paint(concrete);
    if (name == "rubber") return paint(rubber);
    return {};
}

// Written out apart from make, so a new surface has to be added in both places.
const char* ProceduralTextures::names() {
    return "asphalt, planks, hazard, metal, grass, concrete, rubber";
}

}  // namespace moto
