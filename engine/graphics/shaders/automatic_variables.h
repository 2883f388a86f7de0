#pragma once

#include "engine/graphics/shaders/variable_types.h"

#include <string_view>

namespace Zuverida {

/// What the renderer puts into a shader constant. The values are those that an emitter's constant records carry.
enum class AutomaticSupplier : std::int32_t {
    EmitterValue,  ///< Nothing automatic: the value in the constant's record.
    Timer,
    World,
    WorldInverse,
    WorldInverseTranspose,
    View,
    ViewInverse,
    Projection,
    WorldViewProjection,
    ViewVector,
    CameraPosition,
    SceneSize,
    SceneSizePow2,
    BackbufferSize,
    PostProcess,
};

/// Shader identifiers of the automatic variables that the engine itself refers to.
inline constexpr std::int32_t kSceneSizeVariable = 11;
inline constexpr std::int32_t kPostProcessVariable = 13;
inline constexpr std::int32_t kBackbufferSizeVariable = 14;

/// A variable that every effect file has, and whose data the renderer supplies.
struct AutomaticVariable {
    std::int32_t shaderId;
    AutomaticSupplier supplier;
    const char* name;  ///< Of the item, and of the constant that it is bound by.
    VariableType type;
    const char* variableName;
    const char* notesKey;
};

/// In the order of their identifiers.
std::span<const AutomaticVariable> GetAutomaticVariables();

/// The supplier of the constant with exactly that name.
AutomaticSupplier FindAutomaticSupplier(std::string_view constantName);
const char* GetSupplierName(AutomaticSupplier supplier);

}  // namespace Zuverida
