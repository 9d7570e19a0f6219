// Number fields of the track pieces that refuse what a piece cannot use: NaN, infinity, negatives.
#pragma once

#include "platform/core/Registry.h"

#include <glm/glm.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

namespace moto {

enum class NumberRule {
    Finite,       // any finite number
    NotNegative,  // finite and 0 or more
};

/// A float or vector as a scene file or a scenario hands it over, before the piece stores it. Its
/// codec refuses a bad value with a text, so a scene file that has one is refused whole, naming
/// the file, the object and the field.
template <class T, NumberRule Rule>
struct CheckedNumber {
    T value{};

    static bool acceptable(float v) { return std::isfinite(v) && (Rule == NumberRule::Finite || v >= 0.0f); }
    static bool acceptable(const glm::vec3& v) {
        return acceptable(v.x) && acceptable(v.y) && acceptable(v.z);
    }
    static std::string refusal(const T& v) {
        std::ostringstream out;
        out << (Rule == NumberRule::Finite ? "must be finite" : "must be finite and 0 or more") << ", not ";
        if constexpr (std::is_same_v<T, float>) {
            out << v;
        } else {
            out << "[" << v.x << ", " << v.y << ", " << v.z << "]";
        }
        return out.str();
    }
};

template <class T, NumberRule Rule>
struct ValueCodec<CheckedNumber<T, Rule>> {
    static constexpr Value::Kind kind = ValueCodec<T>::kind;
    static Value to(const CheckedNumber<T, Rule>& n) { return ValueCodec<T>::to(n.value); }
    static std::string from(const Value& v, CheckedNumber<T, Rule>& out) {
        T read{};
        if (std::string err = ValueCodec<T>::from(v, read); !err.empty()) return err;
        if (!CheckedNumber<T, Rule>::acceptable(read)) return CheckedNumber<T, Rule>::refusal(read);
        out.value = read;
        return {};
    }
};

/// Registers a float or vec3 member under `name`, refusing values against `Rule`.
template <NumberRule Rule, class C, class T>
TypeBuilder<C>& checkedField(TypeBuilder<C>& type, std::string name, T C::*member) {
    using N = CheckedNumber<T, Rule>;
    return type.template computed<N>(
        std::move(name), [member](C& c) { return N{c.*member}; },
        [member](C& c, const N& n) { c.*member = n.value; });
}

}  // namespace moto
