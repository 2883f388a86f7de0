#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Zuverida {

/// The types that a shader variable can have, in the order of the type table.
enum class VariableType : std::int32_t {
    Bool,
    Int,
    Int2,
    Int3,
    Int4,
    Float,
    Float2,
    Float3,
    Float4,
    Matrix,
    Sampler2D,
    Last = Sampler2D,
};

/// What a variable's components are.
enum class VariableKind : std::int32_t {
    Bool,
    Int,
    Float,
    Sampler,
};

struct VARIABLE_TYPE {
    const char* hlslName;
    const char* glslName;
    VariableKind kind;
    int componentCount;
    /// Two more words of each entry, which nothing here interprets.
    std::int32_t further[2] = {75, 25};

    /// Where a component's cell lies in the editor's grid, and what it is called there.
    static int Column(int component) { return component % 4; }
    static int Row(int component) { return component / 4; }
    std::string ComponentLabel(int component) const;
};

struct CVariableType {
    /// Indexed by VariableType.
    static std::span<const VARIABLE_TYPE> GetTypeTable();
    static const VARIABLE_TYPE& Get(VariableType type) { return GetTypeTable()[static_cast<std::size_t>(type)]; }
};

}  // namespace Zuverida
