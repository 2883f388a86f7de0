#include "engine/runtime/state/api_materials.h"

#include "engine/graphics/materials/state_changes.h"

#include <algorithm>

namespace Zuverida {
namespace {

API_TEXTURE_STATES DescribeStage(const RENDER_STAGE& stage)
{
    const auto code = [](auto value) { return static_cast<std::int32_t>(value); };
    return {code(stage.addressU),         code(stage.addressV),         GetHostOperation(stage.colour.operation),
            code(stage.colour.argument1), code(stage.colour.argument2), GetHostOperation(stage.alpha.operation),
            code(stage.alpha.argument1),  code(stage.alpha.argument2)};
}

API_MATERIAL FillMaterialRecord(const PASS_STATE& state, const VertexNeeds& needs, bool withDepth)
{
    API_MATERIAL material;
    material.blending =
        static_cast<std::int32_t>(std::min(state.blending.value_or(BlendMode::Normal), BlendMode::Opacity));
    std::ranges::transform(state.stages, std::back_inserter(material.textures), DescribeStage);
    if (state.alphaTest == true)
        material.flags |= API_MATERIAL::kAlphaTest;
    if (withDepth)
        material.flags |= API_MATERIAL::kDepthTest;
    if (state.depth == PASS_STATE::Depth::Write)
        material.flags |= API_MATERIAL::kDepthWrite;
    material.vertexColour = needs.colour;
    material.coordinateCount = needs.coordinateCount;
    return material;
}

}  // namespace

int API_MATERIALS::Add(const PASS_STATE& state, const VertexNeeds& needs, bool withDepth)
{
    API_MATERIAL material = FillMaterialRecord(state, needs, withDepth);
    const int index = static_cast<int>(std::ranges::find(materials, material) - materials.begin());
    if (index == GetCount())
        materials.push_back(std::move(material));
    return index;
}

}  // namespace Zuverida
