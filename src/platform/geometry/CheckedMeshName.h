// A mesh name as a scene file gives it: a generated mesh with a bad parameter refuses the file.
#pragma once

#include "platform/core/Registry.h"
#include "platform/geometry/ProceduralMeshes.h"

#include <string>

namespace moto {

/// Registered in place of a plain text field, so a NaN or negative size in a mesh's name is named
/// with the file, the object and the field instead of being built with a default.
struct CheckedMeshName {
    std::string value;
};

template <>
struct ValueCodec<CheckedMeshName> {
    static constexpr Value::Kind kind = ValueCodec<std::string>::kind;
    static Value to(const CheckedMeshName& n) { return ValueCodec<std::string>::to(n.value); }
    static std::string from(const Value& v, CheckedMeshName& out) {
        std::string read;
        if (std::string err = ValueCodec<std::string>::from(v, read); !err.empty()) return err;
        if (std::string problems = proceduralMeshProblems(read); !problems.empty()) return problems;
        out.value = std::move(read);
        return {};
    }
};

}  // namespace moto
