// The registry of component types: names, factories, fields (get and set) and operations.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Value.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace moto {

/// A registered field. `set` returns an error text, empty when it took the value.
struct FieldInfo {
    std::string name;
    // The kind the field's codec declares. The setter may accept others too, such as Int 0 or 1
    // for a Bool field.
    Value::Kind kind = Value::Kind::None;
    Value::Kind elementKind = Value::Kind::None;  // for lists
    bool isStatic = false;                        // class-wide: not copied when an object is cloned
    bool readOnly = false;                        // computed without a setter: not copied either
    // Both functions cast the object statically to the registering type, so the caller must pass
    // an instance of that type or of one derived from it.
    std::function<Value(Object&)> get;
    std::function<std::string(Object&, const Value&)> set;
};

/// A registered operation with no argument or one int, float, bool, text or object argument.
struct OperationInfo {
    std::string name;
    // Callers check the argument against this before the call, since an operation has no way to
    // return a conversion error.
    Value::Kind argKind = Value::Kind::None;
    std::function<void(Object&, const Value&)> call;
};

// What the engine and scene code know of one component type. Registry::add fills in the type-wide
// parts and the returned TypeBuilder adds fields and operations. Inherited members are not copied
// in but reached through the base chain.
class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // null for types that scenes cannot add
    std::function<bool(const Object&)> isInstance;
    // Names are unique within one type. Adding a field can move the others in memory, so pointers
    // to entries hold only while registration of this type is finished.
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// Whether the type has frame and physics steps other than the default ones that do nothing:
    /// the engine leaves a type without them out of its steps.
    bool framesStep = true;
    bool physicsSteps = true;

    /// Searches this type, then its bases.
    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view operationName) const;
    bool isA(const TypeInfo& other) const;
    /// Every field of this type and its bases, bases first.
    std::vector<const FieldInfo*> allFields() const;
};

// Left undefined on purpose for other types: registering a field of a type with no codec does not
// compile. A codec gives its kind, `to` for writing a Value, and `from`, which returns an error
// text or an empty string once `out` is set.
template <class T>
struct ValueCodec;

/// Binds the members of one C++ type to its registered names.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& base();

    template <class M>
    TypeBuilder& field(std::string name, M T::*member);
    /// A class-wide (static) variable, readable and settable like a field.
    template <class M>
    TypeBuilder& field(std::string name, M* variable);
    /// A property through a getter and a setter.
    template <class M, class S>
    TypeBuilder& property(std::string name, M (T::*getter)() const, void (T::*setter)(S));

    /// A field computed by functions; without a setter it is read-only.
    template <class V>
    TypeBuilder& computed(std::string name, std::function<V(T&)> getter,
                          std::function<void(T&, const V&)> setter = {});

    TypeBuilder& op(std::string name, void (T::*fn)());
    // The function receives the Value unconverted and has to read it itself; argKind only tells
    // callers what to pass.
    TypeBuilder& op(std::string name, std::function<void(T&, const Value&)> fn, Value::Kind argKind);
    template <class A>
    TypeBuilder& op(std::string name, void (T::*fn)(A));

private:
    void addField(FieldInfo f);
    TypeInfo& info_;
};

// Maps names and C++ types to the same TypeInfo entries. Registration goes through add, and the
// builder it returns writes straight into the stored entry, so chained calls take effect at once.
class Registry {
public:
    static Registry& global();

    /// Registers (or re-registers) a type under its name.
    template <class T>
    TypeBuilder<T> add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    // Looks up this exact C++ type, whereas the overload taking an Object settles for the nearest
    // registered one. GameObject::addComponent compares the two to learn whether a component's own
    // class is registered.
    const TypeInfo* typeOf(const std::type_info& type) const;
    template <class T>
    const TypeInfo* typeOf() const {
        return typeOf(typeid(T));
    }
    /// The registered type of a scene object or a component (the most derived registered one).
    const TypeInfo* typeOf(const Object& object) const;
    std::vector<std::string> typeNames() const;

private:
    TypeInfo& slot(const std::string& name, std::type_index type);

    // Owns the entries. Each sits behind a pointer, so its address stays the same as the map
    // grows, which base links and builders rely on. The transparent comparison allows look-ups by
    // string_view without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

/// Makes a component of a registered type by name, with its type recorded; null when unknown.
std::unique_ptr<Component> createComponent(std::string_view typeName);

// ---- Value conversions for field and argument types ----

namespace detail {
std::string expected(Value::Kind want, const Value& got);
GameObject* objectOf(Object* o);
}  // namespace detail

template <>
struct ValueCodec<bool> {
    static constexpr Value::Kind kind = Value::Kind::Bool;
    static Value to(bool v) { return Value(v); }
    static std::string from(const Value& v, bool& out) {
        if (v.kind() == Value::Kind::Bool) {
            out = v.asBool();
            return {};
        }
        // Integers 0 and 1 pass as false and true; 2 is refused rather than read as true.
        if (v.kind() == Value::Kind::Int && (v.asInt() == 0 || v.asInt() == 1)) {
            out = v.asInt() == 1;
            return {};
        }
        return detail::expected(kind, v);
    }
};

template <>
struct ValueCodec<int> {
    static constexpr Value::Kind kind = Value::Kind::Int;
    static Value to(int v) { return Value(v); }
    static std::string from(const Value& v, int& out) {
        if (v.kind() == Value::Kind::Int) {
            out = v.asInt();
            return {};
        }
        // A whole number written as a float, within an int's range (casting any other is undefined).
        if (v.kind() == Value::Kind::Float) {
            const float f = v.asFloat();
            // 3.0 becomes 3, while 2.5, infinity and NaN are refused. The upper bound is exclusive
            // because the largest int, 2147483647, has no exact float: the nearest one is
            // 2147483648, already out of range.
            if (std::isfinite(f) && f >= -2147483648.0f && f < 2147483648.0f && std::trunc(f) == f) {
                out = static_cast<int>(f);
                return {};
            }
        }
        return detail::expected(kind, v);
    }
};

template <>
struct ValueCodec<float> {
    static constexpr Value::Kind kind = Value::Kind::Float;
    static Value to(float v) { return Value(v); }
    static std::string from(const Value& v, float& out) {
        // No range or finiteness check here: whatever number the Value holds is passed on as a
        // float.
        if (!v.isNumber()) return detail::expected(kind, v);
        out = v.asFloat();
        return {};
    }
};

template <>
struct ValueCodec<std::string> {
    static constexpr Value::Kind kind = Value::Kind::String;
    static Value to(const std::string& v) { return Value(v); }
    static std::string from(const Value& v, std::string& out) {
        if (v.kind() != Value::Kind::String) return detail::expected(kind, v);
        out = v.asString();
        return {};
    }
};

// One codec for the three vector sizes. `out` is written only when the Value yields its N numbers,
// so a refused value leaves the field as it was.
template <int N, Value::Kind K>
struct VecCodec {
    static constexpr Value::Kind kind = K;
    static Value to(const glm::vec<N, float>& v) { return Value(v); }
    static std::string from(const Value& v, glm::vec<N, float>& out) {
        auto n = v.numbers(N);
        if (!n) return detail::expected(kind, v);
        out = glm::vec<N, float>(*n);
        return {};
    }
};
template <>
struct ValueCodec<glm::vec2> : VecCodec<2, Value::Kind::Vec2> {};
template <>
struct ValueCodec<glm::vec3> : VecCodec<3, Value::Kind::Vec3> {};
template <>
struct ValueCodec<glm::vec4> : VecCodec<4, Value::Kind::Vec4> {};

/// Rotations are written as Euler degrees [x, y, z] or as a quaternion [x, y, z, w].
template <>
struct ValueCodec<glm::quat> {
    static constexpr Value::Kind kind = Value::Kind::Quat;
    static Value to(const glm::quat& q) { return Value(q); }
    static std::string from(const Value& v, glm::quat& out);
};

// Enums travel as integers and follow the int codec's rules, so 2.0 selects the enumerator with
// value 2 and 2.5 is an error that leaves `out` alone.
template <class E>
requires std::is_enum_v<E>
struct ValueCodec<E> {
    static constexpr Value::Kind kind = Value::Kind::Int;
    static Value to(E v) { return Value(static_cast<int>(v)); }
    static std::string from(const Value& v, E& out) {
        int i = 0;
        std::string err = ValueCodec<int>::from(v, i);
        if (err.empty()) out = static_cast<E>(i);
        return err;
    }
};

// Reads a reference leniently. None or a dead object clears the handle and counts as success. A
// live object is taken if it is a T; otherwise its scene object is searched for a T, so a field of
// a component type may be given the object that carries the component.
template <class T>
struct ValueCodec<Handle<T>> {
    static constexpr Value::Kind kind = Value::Kind::Object;
    static Value to(const Handle<T>& h) { return Value::object(h.get()); }
    static std::string from(const Value& v, Handle<T>& out) {
        if (v.isNone()) {
            out.reset();
            return {};
        }
        if (v.kind() != Value::Kind::Object) return detail::expected(kind, v);
        Object* o = v.asObject();
        if (!o) {
            out.reset();
            return {};
        }
        if (auto* t = dynamic_cast<T*>(o)) {
            out = Handle<T>(t);
            return {};
        }
        // Decided at compile time because getComponent looks for components and makes no sense for
        // GameObject itself.
        if constexpr (!std::is_same_v<T, GameObject>) {
            if (GameObject* go = detail::objectOf(o)) {
                // With several components of the type, the one added first is taken.
                if (T* t = go->template getComponent<T>()) {
                    out = Handle<T>(t);
                    return {};
                }
            }
            return "the object has no component of the field's type";
        } else {
            // The reverse case: a GameObject field given a component refers to the scene object
            // found for it.
            if (GameObject* go = detail::objectOf(o)) {
                out = Handle<T>(go);
                return {};
            }
            return "not a scene object";
        }
    }
};

template <class E>
struct ValueCodec<std::vector<E>> {
    static constexpr Value::Kind kind = Value::Kind::List;
    static constexpr Value::Kind elementKind = ValueCodec<E>::kind;
    static Value to(const std::vector<E>& list) {
        std::vector<Value> out;
        out.reserve(list.size());
        for (const E& e : list) out.push_back(ValueCodec<E>::to(e));
        return Value(std::move(out));
    }
    static std::string from(const Value& v, std::vector<E>& out) {
        if (v.kind() != Value::Kind::List) return detail::expected(kind, v);
        // Elements are collected aside and moved into `out` only after the last one converts, so a
        // bad element leaves the old list whole. The error names its zero-based position, as in
        // "element 2: " followed by the element's own error.
        std::vector<E> result;
        result.reserve(v.asList().size());
        for (std::size_t i = 0; i < v.asList().size(); ++i) {
            E e{};
            std::string err = ValueCodec<E>::from(v.asList()[i], e);
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
            result.push_back(std::move(e));
        }
        out = std::move(result);
        return {};
    }
};

// Tests whether the codec has an elementKind member, which only the list codec declares; other
// types report None.
template <class T>
constexpr Value::Kind elementKindOf() {
    if constexpr (requires { ValueCodec<T>::elementKind; }) {
        return ValueCodec<T>::elementKind;
    } else {
        return Value::Kind::None;
    }
}

// ---- TypeBuilder ----

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
    // Looked up at the time of this call, so B has to be registered before T. It replaces the
    // default base, Component, that add gives component types.
    info_.base = Registry::global().typeOf<B>();
    return *this;
}

// A field with a known name takes the old one's place, so registering a type again neither doubles
// its fields nor changes their order.
template <class T>
void TypeBuilder<T>::addField(FieldInfo f) {
    for (FieldInfo& existing : info_.fields) {
        if (existing.name == f.name) {
            existing = std::move(f);
            return;
        }
    }
    info_.fields.push_back(std::move(f));
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = ValueCodec<M>::kind;
    f.elementKind = elementKindOf<M>();
    f.get = [member](Object& o) { return ValueCodec<M>::to(static_cast<T&>(o).*member); };
    // Writes straight into the member. A class that must react to a change needs property or
    // computed with a setter instead.
    f.set = [member](Object& o, const Value& v) {
        return ValueCodec<M>::from(v, static_cast<T&>(o).*member);
    };
    addField(std::move(f));
    return *this;
}

// The address of a static member is a plain pointer, so it selects this overload over the one
// above. The pointer is kept in the entry's functions, so the variable must live as long as they
// are used.
template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, M* variable) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = ValueCodec<M>::kind;
    f.elementKind = elementKindOf<M>();
    // One variable serves all instances, so copying it per clone would only write it over itself.
    f.isStatic = true;
    f.get = [variable](Object&) { return ValueCodec<M>::to(*variable); };
    f.set = [variable](Object&, const Value& v) { return ValueCodec<M>::from(v, *variable); };
    addField(std::move(f));
    return *this;
}

// The value type comes from the getter with const and reference removed, so a getter returning
// `const std::string&` uses the string codec. The setter may take its parameter by value or by
// const reference.
template <class T>
template <class M, class S>
TypeBuilder<T>& TypeBuilder<T>::property(std::string name, M (T::*getter)() const, void (T::*setter)(S)) {
    using V = std::remove_cvref_t<M>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = ValueCodec<V>::kind;
    f.elementKind = elementKindOf<V>();
    f.get = [getter](Object& o) { return ValueCodec<V>::to((static_cast<T&>(o).*getter)()); };
    f.set = [setter](Object& o, const Value& v) {
        // Converted into a local first, so the setter runs only with a value that was accepted and
        // its side effects never follow a refused one.
        V value{};
        std::string err = ValueCodec<V>::from(v, value);
        if (err.empty()) (static_cast<T&>(o).*setter)(value);
        return err;
    };
    addField(std::move(f));
    return *this;
}

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::computed(std::string name, std::function<V(T&)> getter,
                                         std::function<void(T&, const V&)> setter) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = ValueCodec<V>::kind;
    f.elementKind = elementKindOf<V>();
    f.get = [getter](Object& o) { return ValueCodec<V>::to(getter(static_cast<T&>(o))); };
    std::string fieldName = f.name;
    f.readOnly = !setter;
    // `set` is filled in even without a setter: a write then returns an error text instead of
    // calling an empty function. The name is captured by copy because `f` is moved into the entry
    // below.
    f.set = [setter, fieldName](Object& o, const Value& v) -> std::string {
        if (!setter) return "the field " + fieldName + " is read-only";
        V value{};
        std::string err = ValueCodec<V>::from(v, value);
        if (err.empty()) setter(static_cast<T&>(o), value);
        return err;
    };
    addField(std::move(f));
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::op(std::string name, std::function<void(T&, const Value&)> fn,
                                   Value::Kind argKind) {
    info_.operations.push_back(
        {std::move(name), argKind, [fn](Object& o, const Value& v) { fn(static_cast<T&>(o), v); }});
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::op(std::string name, void (T::*fn)()) {
    // Whatever Value is passed along is ignored.
    info_.operations.push_back(
        {std::move(name), Value::Kind::None, [fn](Object& o, const Value&) { (static_cast<T&>(o).*fn)(); }});
    return *this;
}

// The codec is chosen from the parameter type without const and reference, so an operation taking
// `const std::string&` has argKind String. A Value that does not convert would run the operation
// with a default-constructed argument, which is why the check beforehand matters.
template <class T>
template <class A>
TypeBuilder<T>& TypeBuilder<T>::op(std::string name, void (T::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    info_.operations.push_back({std::move(name), ValueCodec<V>::kind, [fn](Object& o, const Value& v) {
                                    V arg{};
                                    // The caller checked the argument against argKind.
                                    (void)ValueCodec<V>::from(v, arg);
                                    (static_cast<T&>(o).*fn)(arg);
                                }});
    return *this;
}

// Fetches the entry for this name and C++ type, sets what can be learned from T at compile time,
// and returns a builder for the rest. The builder refers to the entry, so it can be dropped once
// the chain ends.
template <class T>
TypeBuilder<T> Registry::add(std::string name) {
    TypeInfo& info = slot(name, std::type_index(typeid(T)));
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
        // Only set when there is none, so registering again keeps a base chosen through the
        // builder.
        if (!info.base) info.base = typeOf<Component>();
        // A pointer to an inherited member has the type of the class that declares it. If neither
        // T nor a class between overrides the hook, &T::onFrameStep is a `void (Component::*)()`
        // and the flag is false; an override in T or in a class between changes the type and makes
        // it true. The hooks must therefore keep one unambiguous overload.
        info.framesStep = !std::is_same_v<decltype(&T::onFrameStep), void (Component::*)()>;
        info.physicsSteps = !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
    }
    // A dynamic cast, so objects of classes derived from T count as instances too.
    info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    // Abstract types and those without a default constructor get no factory from this call, but
    // their fields and operations can still be registered and inherited.
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T> &&
                  std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    return TypeBuilder<T>(info);
}

}  // namespace moto
