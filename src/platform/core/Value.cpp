// Readable forms of values for scenario output and error messages.
#include "platform/core/Value.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <sstream>

namespace moto {

// Turns values into text for people and reads vectors back out of them. Each function goes by the
// kind, which tells which storage field holds the content, while the other fields keep their
// defaults. The vector kinds and the rotation share one four-component field. A list holds further
// values, so toString calls itself for the elements and numbers accepts a list in place of a
// vector.
const char* Value::kindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "none";
        case Kind::Bool:
            return "a boolean";
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a text";
        case Kind::Vec2:
            return "a 2-vector";
        case Kind::Vec3:
            return "a 3-vector";
        case Kind::Vec4:
            return "a 4-vector";
        case Kind::Quat:
            return "a rotation";
        case Kind::Object:
            return "an object reference";
        case Kind::List:
            return "a list";
    }
    // The switch names each kind, so only a number outside the enum gets here.
    return "?";
}

std::string Value::toString() const {
    std::ostringstream out;
    switch (kind_) {
        case Kind::None:
            out << "none";
            break;
        case Kind::Bool:
            out << (asBool() ? "true" : "false");
            break;
        case Kind::Int:
            out << i_;
            break;
        case Kind::Float:
            out << f_;
            break;
        case Kind::String:
            out << s_;
            break;
        case Kind::Vec2:
            out << "(" << v_.x << ", " << v_.y << ")";
            break;
        case Kind::Vec3:
            out << "(" << v_.x << ", " << v_.y << ", " << v_.z << ")";
            break;
        case Kind::Vec4:
        case Kind::Quat:
            // A rotation prints as x, y, z, w, the order its constructor stores, although glm's
            // own quaternion constructor takes w first.
            out << "(" << v_.x << ", " << v_.y << ", " << v_.z << ", " << v_.w << ")";
            break;
        case Kind::Object: {
            // A null pointer fails both casts below and prints "none", as does an object that is
            // neither a GameObject nor a Component.
            Object* o = object_.get();
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                out << go->path();
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                out << c->gameObject().path() << ":" << c->typeName();
            } else {
                out << "none";
            }
            break;
        }
        case Kind::List: {
            out << "[";
            // The separator goes before each element but the first: the list 1, 2.5 gives "[1,
            // 2.5]" and an empty one "[]". Texts inside get no quotes.
            for (std::size_t i = 0; i < list_.size(); ++i) out << (i ? ", " : "") << list_[i].toString();
            out << "]";
            break;
        }
    }
    return out.str();
}

std::optional<glm::vec4> Value::numbers(int count) const {
    // Components the kind lacks are zero from construction: a 2-vector (3, 4) comes back as (3, 4,
    // 0, 0).
    if (kind_ == Kind::Vec2 && count == 2) return v_;
    if (kind_ == Kind::Vec3 && count == 3) return v_;
    if ((kind_ == Kind::Vec4 || kind_ == Kind::Quat) && count == 4) return v_;
    if (kind_ != Kind::List || static_cast<int>(list_.size()) != count) return std::nullopt;
    glm::vec4 out(0.0f);
    // The result has four components, so for a list the caller must keep count at four or less.
    for (int i = 0; i < count; ++i) {
        // One element that is not a number, a boolean included, rejects the whole list; integers
        // pass and are converted by asFloat.
        if (!list_[i].isNumber()) return std::nullopt;
        out[i] = list_[i].asFloat();
    }
    return out;
}

}  // namespace moto
