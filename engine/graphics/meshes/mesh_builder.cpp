#include "engine/graphics/meshes/mesh_builder.h"

#include <numeric>

namespace Zuverida {
namespace {

constexpr const char* kDefaultMaterialName = "Empty Material ZP";

template <typename Value>
MeshTriangleList TrianglesOf(const MeshAttributeSource<Value>& source, const MESH_VERTEX_SET& vertices)
{
    if (!source.indices.empty())
        return MeshTriangleList(GroupCorners(source.indices));
    if (source.values.size() == vertices.Values().size())
        return vertices.triangles;
    const int count = vertices.triangles.GetCount();
    return std::ssize(source.values) == 3 * count ? MeshTriangleList::Sequential(count) : MeshTriangleList();
}

template <typename Set, typename Value>
bool AddSets(std::vector<Set>& sets, const std::vector<MeshAttributeSource<Value>>& sources,
             const MESH_VERTEX_SET& vertices)
{
    for (const MeshAttributeSource<Value>& source : sources) {
        Set& set = sets.emplace_back();
        set.name = source.name;
        set.SetValues(source.values);
        set.triangles = TrianglesOf(source, vertices);
        if (set.triangles.GetCount() != vertices.triangles.GetCount() || !set.triangles.Fits(source.values.size()))
            return false;
    }
    return true;
}

bool AddGeometry(MESH_PART& part, const MeshSource& mesh)
{
    MESH_VERTEX_SET& vertices = part.vertexSets.emplace_back();
    vertices.SetValues(mesh.positions);
    vertices.triangles = MeshTriangleList(GroupCorners(mesh.indices));
    if (mesh.indices.size() % 3 != 0 || !vertices.triangles.Fits(mesh.positions.size()))
        return false;
    if (!mesh.smoothingMasks.empty()) {
        if (std::ssize(mesh.smoothingMasks) != part.GetTriangleCount())
            return false;
        part.smoothingSets.emplace_back().masks = mesh.smoothingMasks;
    }
    return AddSets(part.uvSets, mesh.uvSets, vertices) && AddSets(part.normalSets, mesh.normalSets, vertices) &&
           AddSets(part.tangentSets, mesh.tangentSets, vertices) && AddSets(part.colorSets, mesh.colorSets, vertices);
}

bool AddSubMeshes(MESH_MODEL& model, MESH_PART& part, const MeshSource& mesh)
{
    const auto addSubMesh = [&](const MESH_MATERIAL& material) {
        const int known = model.FindMaterial(material.name);
        part.subMeshes.push_back({known >= 0 ? known : model.AddMaterial(material), {}});
    };
    std::ranges::for_each(mesh.materials, addSubMesh);
    if (mesh.materials.empty())
        addSubMesh({kDefaultMaterialName});

    const std::vector<int>& chosen = mesh.triangleMaterials;
    if (!chosen.empty() &&
        (std::ssize(chosen) != part.GetTriangleCount() || !AreIndicesBelow(chosen, part.subMeshes.size())))
        return false;
    for (int t = 0; t < part.GetTriangleCount(); ++t)
        part.subMeshes[chosen.empty() ? 0 : chosen[t]].triangles.push_back(t);
    return true;
}

void RecordOrigin(MESH_PART& part)
{
    MESH_PART_ORIGIN& origin = part.origins.emplace_back();
    origin.colorSetCount = static_cast<int>(part.colorSets.size());
    origin.subMeshes.resize(part.subMeshes.size());
    std::iota(origin.subMeshes.begin(), origin.subMeshes.end(), 0);
}

void RaiseSettings(MeshImportSettings& settings, const MESH_PART& part)
{
    const auto raise = [](int& count, const auto& sets) { count = std::max(count, static_cast<int>(sets.size())); };
    settings.hasMeshes = true;
    raise(settings.uvSetCount, part.uvSets);
    raise(settings.normalSetCount, part.normalSets);
    raise(settings.tangentSetCount, part.tangentSets);
    raise(settings.colorSetCount, part.colorSets);
    raise(settings.smoothingSetCount, part.smoothingSets);
}

/// Every part has as many sets of each kind as the mesh that has the most, so that a set number means the same in all.
void ProvideSets(MESH_PART& part, const MeshImportSettings& settings)
{
    part.ProvideSet(MeshAttribute::TexCoord, settings.uvSetCount);
    part.ProvideSet(MeshAttribute::Normal, settings.normalSetCount);
    part.ProvideSet(MeshAttribute::Tangent, settings.tangentSetCount);
    part.ProvideSet(MeshAttribute::Color, settings.colorSetCount);
    while (std::ssize(part.smoothingSets) < settings.smoothingSetCount)
        part.smoothingSets.emplace_back().Generate(part.GetTriangleCount());
}

}  // namespace

std::optional<MESH_MODEL> BuildMeshModel(std::span<const MeshSource> meshes, const MeshImportSettings& least)
{
    MESH_MODEL model;
    model.settings = least;
    for (const MeshSource& mesh : meshes) {
        if (mesh.indices.empty())
            continue;
        MESH_PART& part = model.parts.emplace_back();
        part.name = mesh.name;
        if (!AddGeometry(part, mesh) || !AddSubMeshes(model, part, mesh))
            return std::nullopt;
        for (const MeshAttribute kind : {MeshAttribute::TexCoord, MeshAttribute::Normal, MeshAttribute::Color})
            part.ProvideSet(kind);
        RaiseSettings(model.settings, part);
    }
    if (model.IsEmpty())
        return std::nullopt;
    for (MESH_PART& part : model.parts) {
        ProvideSets(part, model.settings);
        RecordOrigin(part);
    }
    model.groups.emplace_back().partCount = static_cast<int>(model.parts.size());
    model.ComputeBounds();
    return model;
}

}  // namespace Zuverida
