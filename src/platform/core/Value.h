// A typed value of a registered field or an operation's argument, as scene files and scenarios give it.
#pragma once

#include "platform/core/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace moto {

class Object;

class Value {
public:
    enum class Kind { None, Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Object, List };

    Value() = default;
    Value(bool b) : kind_(Kind::Bool), i_(b ? 1 : 0) {}
    Value(int i) : kind_(Kind::Int), i_(i) {}
    Value(float f) : kind_(Kind::Float), f_(f) {}
    Value(double d) : kind_(Kind::Float), f_(static_cast<float>(d)) {}
    Value(std::string s) : kind_(Kind::String), s_(std::move(s)) {}
    Value(const char* s) : kind_(Kind::String), s_(s) {}
    Value(glm::vec2 v) : kind_(Kind::Vec2), v_(v, 0.0f, 0.0f) {}
    Value(glm::vec3 v) : kind_(Kind::Vec3), v_(v, 0.0f) {}
    Value(glm::vec4 v) : kind_(Kind::Vec4), v_(v) {}
    Value(glm::quat q) : kind_(Kind::Quat), v_(q.x, q.y, q.z, q.w) {}
    Value(std::vector<Value> list) : kind_(Kind::List), list_(std::move(list)) {}
    static Value object(Object* o) {
        Value v;
        v.kind_ = Kind::Object;
        v.object_ = Handle<Object>(o);
        return v;
    }

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    bool isNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }

    bool asBool() const { return i_ != 0; }
    /// A float is cut toward zero and held to an int's range (NaN gives 0), never cast out of range.
    int asInt() const { return kind_ == Kind::Float ? floatToInt(f_) : i_; }
    float asFloat() const { return kind_ == Kind::Int ? static_cast<float>(i_) : f_; }
    const std::string& asString() const { return s_; }
    glm::vec2 asVec2() const { return glm::vec2(v_); }
    glm::vec3 asVec3() const { return glm::vec3(v_); }
    glm::vec4 asVec4() const { return v_; }
    glm::quat asQuat() const { return glm::quat(v_.w, v_.x, v_.y, v_.z); }
    Object* asObject() const { return object_.get(); }
    const std::vector<Value>& asList() const { return list_; }

    /// A short readable form, used in scenario output and error messages.
    std::string toString() const;
    /// Reads a vector from a list of numbers of the right length.
    std::optional<glm::vec4> numbers(int count) const;

    static const char* kindName(Kind kind);

private:
    static int floatToInt(float f) {
        if (std::isnan(f)) return 0;
        if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
        if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
        return static_cast<int>(f);
    }

    Kind kind_ = Kind::None;
    int i_ = 0;
    float f_ = 0.0f;
    std::string s_;
    glm::vec4 v_{0.0f};
    Handle<Object> object_;
    std::vector<Value> list_;
};

}  // namespace moto
