#include "engine/graphics/meshes/layouts/color_cache.h"

#include "engine/base/archive.h"
#include "engine/base/colour.h"
#include "engine/graphics/meshes/distinct_values.h"
#include "engine/graphics/meshes/mesh_part.h"

namespace Zuverida {
namespace {

constexpr float kFullByte = 255;

struct MixedColor {
    float red = 0, green = 0, blue = 0, alpha = 0;

    bool operator==(const MixedColor&) const = default;
};

void MixIn(MixedColor& color, const COLOR_SET_STEP& step, std::uint32_t stored)
{
    color.red = step.rgb.Apply(color.red, static_cast<float>(GetColorRed(stored)) / kFullByte);
    color.green = step.rgb.Apply(color.green, static_cast<float>(GetColorGreen(stored)) / kFullByte);
    color.blue = step.rgb.Apply(color.blue, static_cast<float>(GetColorBlue(stored)) / kFullByte);
    color.alpha = step.alpha.Apply(color.alpha, static_cast<float>(stored >> 24) / kFullByte);
}

void RunStep(std::span<MixedColor> corners, const COLOR_SET_STEP& step, const MESH_PART& part, int subMesh)
{
    const MESH_COLOR_SET& set = part.colorSets[IsIndexBelow(step.colorSet, part.colorSets.size()) ? step.colorSet : 0];
    const MESH_SUBMESH_INDEX& index = set.subMeshIndices[subMesh];
    auto corner = corners.begin();
    for (const MESH_TRIANGLE& triangle : index.triangles)
        for (const int vertex : triangle)
            MixIn(*corner++, step, set.Values()[index.vertexMap[vertex]]);
}

void ApplySwitches(MixedColor& color, const COLOR_SET_ITEM& item)
{
    color = {item.redOn ? color.red : 0, item.greenOn ? color.green : 0, item.blueOn ? color.blue : 0,
             item.alphaOn ? color.alpha : 1};
    if (item.grey)
        color.red = color.green = color.blue = std::max({color.red, color.green, color.blue});
}

std::uint32_t Pack(const MixedColor& color)
{
    const auto byte = [](float channel) { return static_cast<std::uint32_t>(channel * kFullByte); };
    return byte(color.alpha) << 24 | byte(color.red) << 16 | byte(color.green) << 8 | byte(color.blue);
}

}  // namespace

void MESH_COLOR_CACHE::Build(const MESH_PART& part, int subMesh, const COLOR_SET_ITEM& program)
{
    item = program;
    std::vector<MixedColor> corners(3 * part.subMeshes[subMesh].triangles.size());
    for (const COLOR_SET_STEP& step : item.steps)
        RunStep(corners, step, part, subMesh);
    for (MixedColor& corner : corners)
        ApplySwitches(corner, item);

    DistinctValues<MixedColor> distinct;
    triangles = GroupCorners(distinct.FindOrAddAll(corners));
    colors.clear();
    for (const MixedColor& color : std::move(distinct).Take())
        colors.push_back(Pack(color));
}

void MESH_COLOR_CACHE::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(item);
    archive.TransferList(triangles);
    archive.TransferList(colors);
    archive.Require(AreCornersBelow(triangles, colors.size()), "cached colour out of range");
}

}  // namespace Zuverida
