// Transform math and the dirty marking that keeps world matrices cached.
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace moto {
namespace {

std::uint64_t& stampCounter() {
    static std::uint64_t stamp = 0;
    return stamp;
}

std::uint64_t nextStamp() {
    return ++stampCounter();
}

// The product of two matrices whose last rows are (0, 0, 0, 1), as a full product sums it but
// without the terms that are zero: a rider's bones ask for their world matrix many times a frame.
glm::mat4 affineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 out;
    for (int c = 0; c < 3; ++c) out[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
    out[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
    return out;
}

// Maps an angle into 0 up to but not including 360: -90 becomes 270. Values from 359.9995 snap to
// 0, so that rounding noise such as -0.0001 does not show as almost 360.
float wrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w >= 359.9995f) w = 0.0f;
    return w;
}

}  // namespace

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::toEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[column][row]; the rotation is Ry * Rx * Rz.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At a pitch near 90 or -90 degrees yaw and roll turn about the same axis and cannot be
        // told apart. All of it goes to yaw: pitch 90, yaw 30, roll 10 comes back as yaw 20, roll
        // 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z)};
}

glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markMoved();
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    markMoved();
}

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markMoved();
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(fromEuler(degrees));
}

const glm::mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        // Translation * rotation * scale written out: the rotation's columns scaled, the position
        // as the last column, without the two full matrix products (read for every pose, every frame).
        glm::mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = glm::vec4(localPosition_, 1.0f);
        GameObject* parent = owner_.parent();
        world_ = parent ? affineProduct(parent->transform().localToWorld(), local) : local;
        worldDirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorld()[3]);
}

glm::quat Transform::rotation() const {
    if (rotationDirty_) {
        GameObject* parent = owner_.parent();
        // Composed from rotations instead of being taken out of the matrix, so scale does not get
        // into it.
        worldRotation_ = parent ? parent->transform().rotation() * localRotation_ : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}

glm::vec3 Transform::lossyScale() const {
    GameObject* parent = owner_.parent();
    return parent ? parent->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
    GameObject* parent = owner_.parent();
    setLocalPosition(parent ? parent->transform().inverseTransformPoint(p) : p);
}

void Transform::setRotation(const glm::quat& q) {
    GameObject* parent = owner_.parent();
    // Solves parent * local = q for the local rotation.
    setLocalRotation(parent ? glm::inverse(parent->transform().rotation()) * q : q);
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(fromEuler(degrees));
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // One move of the subtree, not one for the position and another for the turn: physics puts
    // every moving body this way each step, with all it carries.
    GameObject* parent = owner_.parent();
    localPosition_ = parent ? parent->transform().inverseTransformPoint(p) : p;
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->transform().rotation()) * q : q);
    markMoved();
}

void Transform::rotate(const glm::vec3& degrees) {
    setLocalRotation(localRotation_ * fromEuler(degrees));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, and normalizing a zero vector
    // would divide by zero; the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(glm::quatLookAt(glm::normalize(dir), worldUp));
}

std::uint64_t Transform::latestStamp() {
    return stampCounter();
}

void Transform::markMoved() {
    worldDirty_ = true;
    rotationDirty_ = true;
    changeStamp_ = nextStamp();
    // Does not stop at a child that is already dirty, because its stamp must change again as well.
    for (GameObject* child : owner_.children()) child->transform().markMoved();
}

}  // namespace moto
