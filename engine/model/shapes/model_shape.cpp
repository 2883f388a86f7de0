#include "engine/model/shapes/model_shape.h"

#include "engine/base/archive.h"
#include "engine/graphics/meshes/mesh_model.h"
#include "engine/model/shapes/source_provider.h"

namespace Zuverida {

void CEmiterTypeModelLib::SetTriangles(std::span<const TriangleCorners> corners)
{
    triangles = std::make_shared<const EmiterModelSupportLib>(EmiterModelSupportLib::Build(corners));
}

void CEmiterTypeModelLib::BuildFromModel(const MESH_MODEL& model)
{
    SetTriangles(GatherTriangles(model));
}

void CEmiterTypeModelLib::PrepareSource(const ShapeSourceProvider* provider)
{
    if (!triangles && provider && modelFile.HasData())
        SetTriangles(provider->ImportTriangles(modelFile));
}

void CEmiterTypeModelLib::SerializeSettings(Archive& archive, int form)
{
    if (archive.context.light)
        return;
    if (archive.IsLoading()) {
        modelFile = {};
        FreeTriangles();
    }

    // The first form holds the file alone.
    if (form == 0 || archive.Exchange(archive.context.writeSourceFiles))
        archive.Transfer(modelFile);
    if (form != 0 && archive.Exchange(archive.context.writeLevelData && triangles))
        SerializeTriangles(archive);

    if (archive.IsLoading() && !archive.context.keepEditorData)
        modelFile = {};
}

void CEmiterTypeModelLib::SerializeTriangles(Archive& archive)
{
    if (archive.context.sharedBlocks)
        archive.TransferReference(triangles);
    else if (archive.IsLoading())
        triangles = std::make_shared<const EmiterModelSupportLib>(EmiterModelSupportLib::Read(archive));
    else
        triangles->Write(archive);
}

std::vector<TriangleCorners> GatherTriangles(const MESH_MODEL& model)
{
    const std::vector<VECTOR3> corners = model.GetTriangleCorners();
    std::vector<TriangleCorners> triangles;
    for (std::size_t first = 0; first + 2 < corners.size(); first += 3)
        triangles.push_back({corners[first], corners[first + 1], corners[first + 2]});
    return triangles;
}

}  // namespace Zuverida
