#include "engine/graphics/materials/pass_state.h"

#include "engine/graphics/materials/material_link.h"
#include "engine/graphics/materials/render_state_names.h"

#include <algorithm>

namespace Zuverida {

namespace {

StageCombiner WithoutSecondArgumentSelection(StageCombiner combiner)
{
    if (combiner.operation == StageOperation::Argument2) {
        combiner.operation = StageOperation::Argument1;
        combiner.argument1 = combiner.argument2;
    }
    return combiner;
}

STAGE_TEXTURE GetTexture(const LAYER_FRAMES* table)
{
    if (!table || table->frames.empty())
        return {};
    const int page = table->frames.front().page;
    if (std::ranges::all_of(table->frames, [page](const MATERIAL_FRAME& frame) { return frame.page == page; }))
        return {page};
    return {MATERIAL_FRAME::kNoPage, table};
}

RENDER_STAGE MakeStage(const PASS_TEXTURE& texture)
{
    if (texture.layer) {
        const PICTURE_DATA& layout = texture.layer->pictureData;
        return {GetTexture(texture.materialLink->FindFrames(*texture.layer)), layout.addressU, layout.addressV,
                WithoutSecondArgumentSelection(layout.colour), WithoutSecondArgumentSelection(layout.alpha)};
    }
    const SHADER_TEXTURE_FRAME* frame = texture.materialLink->FindShaderTexture(texture.valueId);
    return frame ? RENDER_STAGE{{frame->page}, frame->addressU, frame->addressV} : RENDER_STAGE{};
}

}  // namespace

void VertexNeeds::Include(const VertexNeeds& other)
{
    coordinateCount = std::max(coordinateCount, other.coordinateCount);
    normals |= other.normals;
    tangents |= other.tangents;
    colour |= other.colour;
}

std::uint32_t VertexNeeds::ToWord() const
{
    constexpr std::uint32_t kCountMask = 0xFFF, kNormals = 0x10000, kTangents = 0x20000, kColour = 0x40000;
    return (coordinateCount & kCountMask) | (normals ? kNormals : 0) | (tangents ? kTangents : 0) |
           (colour ? kColour : 0);
}

void PASS_STATE::Set(const PASS_MATERIAL& pass, bool withDepth)
{
    const PICTURE_DATA layout = pass.firstPicture ? pass.firstPicture->pictureData : PICTURE_DATA();
    blending = layout.blending;
    depth = withDepth && !GetBlendingList().Get(layout.blending).blends ? Depth::Write : Depth::NoWrite;
    alphaTest = layout.blending != BlendMode::Opacity;

    const bool programs = pass.HasPrograms();
    technique = programs ? layout.technique : 0;
    vertexProgram = programs ? pass.vertexProgram : kNoProgram;
    pixelProgram = programs ? pass.pixelProgram : kNoProgram;

    stages.clear();
    std::ranges::transform(pass.textures, std::back_inserter(stages), MakeStage);
}

}  // namespace Zuverida
