#include "engine/graphics/shaders/automatic_variables.h"

#include <algorithm>

namespace Zuverida {

namespace {

using Supplier = AutomaticSupplier;
using Type = VariableType;

constexpr AutomaticVariable kVariables[] = {
    {1, Supplier::Timer, "TIMER", Type::Int, "Timer", "timer_notes"},
    {2, Supplier::WorldViewProjection, "WORLD*VIEW*PROJECTION MATRIX", Type::Matrix, "WorldViewProjection",
     "final_matrix_notes"},
    {3, Supplier::World, "WORLD MATRIX", Type::Matrix, "World", "world_matrix_notes"},
    {4, Supplier::WorldInverse, "WORLD Inverse MATRIX", Type::Matrix, "WorldInverse", "world_inverse_matrix_notes"},
    {5, Supplier::WorldInverseTranspose, "WORLD Inverse Transpose MATRIX", Type::Matrix, "WorldInverseTranspose",
     "world_inverse_transpose_matrix_notes"},
    {6, Supplier::View, "VIEW MATRIX", Type::Matrix, "View", "view_matrix_notes"},
    {7, Supplier::ViewInverse, "VIEW Inverse MATRIX", Type::Matrix, "ViewInverse", "view_inverse_matrix_notes"},
    {8, Supplier::Projection, "PROJECTION MATRIX", Type::Matrix, "Projection", "projection_matrix_notes"},
    {9, Supplier::ViewVector, "VIEW VECTOR", Type::Float3, "ViewVector", "view_vector_notes"},
    {10, Supplier::CameraPosition, "CAMERA POSITION", Type::Float3, "CameraPosition", "camera_position_notes"},
    {kSceneSizeVariable, Supplier::SceneSize, "SCENE SIZE", Type::Int2, "SceneSize", "scene_size_notes"},
    {12, Supplier::SceneSizePow2, "SCENE SIZE POW2", Type::Int2, "SceneSizePOW2", "scene_size_pow2_notes"},
    {kPostProcessVariable, Supplier::PostProcess, "POST PROCESS EFFECT", Type::Sampler2D, "copy_backbuffer",
     "posteffect_notes"},
    {kBackbufferSizeVariable, Supplier::BackbufferSize, "BACKBUFFER SIZE", Type::Int2, "BackbufferSize",
     "backbuffer_size_notes"},
};

}  // namespace

std::span<const AutomaticVariable> GetAutomaticVariables()
{
    return kVariables;
}

AutomaticSupplier FindAutomaticSupplier(std::string_view constantName)
{
    const auto found = std::ranges::find(kVariables, constantName, &AutomaticVariable::name);
    return found == std::end(kVariables) ? Supplier::EmitterValue : found->supplier;
}

const char* GetSupplierName(AutomaticSupplier supplier)
{
    const auto found = std::ranges::find(kVariables, supplier, &AutomaticVariable::supplier);
    return found == std::end(kVariables) ? "Universal_Doruv_Particles" : found->name;
}

}  // namespace Zuverida
