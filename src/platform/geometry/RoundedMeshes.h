// Smooth low-poly shapes for bikes and riders: bent pipes, tapered fairings, tapered limbs, visors.
#pragma once

#include "platform/geometry/MeshBuilder.h"

#include <vector>

namespace moto {

/// A round tube along a centre line through `points`, each corner bent round an arc of `bend`
/// (the centre line's radius; shortened where the straights beside it are short), capped flat.
struct PipeShape {
    std::vector<glm::vec3> points;
    float radius = 0.02f;
    float bend = 0.06f;
    int sides = 10;
    int steps = 4;  // pieces of each bend
};

/// A fairing's nose or tail: full rounded section `size` x by y at its back end (z = -size.z / 2,
/// base at y = 0) narrowing and rounding to its tip at +Z, whose middle is `tip` of the height up;
/// `end` is the share of the section left at the tip (0: a point), `power` the squareness of the
/// section (2, the least: an oval; higher: a rounded box). With `back` above 0 the back end is not
/// cut flat but rounds off over that share of the length.
struct FairingShape {
    glm::vec3 size{0.4f, 0.3f, 0.5f};
    float tip = 0.35f;
    float end = 0.0f;
    float back = 0.0f;
    float power = 2.5f;
    int segments = 16;
    int rings = 8;
};

/// A limb: balls of radius `bottom` at y = -length / 2 and `top` at +length / 2, joined by the
/// cone that touches both.
struct TaperShape {
    float bottom = 0.05f;
    float top = 0.04f;
    float length = 0.3f;
    int segments = 12;
    int rings = 8;
};

/// A visor lying on a helmet of `radius` (the helmet mesh's shape): a band round its front (-Z)
/// `across` degrees wide, from `low` to `high` degrees above its middle, `thickness` proud of it.
struct VisorShape {
    float radius = 0.15f;
    float across = 120.0f;
    float low = -30.0f;
    float high = 15.0f;
    float thickness = 0.01f;
    int segments = 10;
    int rings = 3;
};

/// A point of a rider's helmet of radius 1 in the direction `dir` (a unit vector), and its normal:
/// longer front to back and reaching further down than a ball, a full-face shell.
glm::vec3 helmetPoint(glm::vec3 dir, glm::vec3& normal);

/// Each adds one closed piece.
void addPipe(MeshBuilder& b, const PipeShape& shape);
void addFairing(MeshBuilder& b, const FairingShape& shape);
void addTaper(MeshBuilder& b, const TaperShape& shape);
void addVisor(MeshBuilder& b, const VisorShape& shape);

}  // namespace moto
