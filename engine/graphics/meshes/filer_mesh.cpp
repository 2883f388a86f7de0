#include "engine/graphics/meshes/filer_mesh.h"
#include "engine/base/archive.h"
#include "engine/graphics/meshes/mesh_model.h"

namespace Zuverida {

void FilerMesh::BuildModel(MESH_MODEL imported)
{
    // A material slot names one sub-mesh of a part, so a second one of an equal material would never be drawn.
    imported.JoinEqualMaterials();
    imported.Optimize(MeshOptimization::Merge);
    model = std::make_shared<MESH_MODEL>(std::move(imported));
    if (!HasData())
        SignByModel();
}

void FilerMesh::Clear()
{
    Filer::Clear();
    model = nullptr;
}

void FilerMesh::Serialize(Archive& archive, std::span<const std::unique_ptr<Filer>> earlierFiles)
{
    const auto sharesModel = [&](const std::unique_ptr<Filer>& file) { return AsMesh(*file).model == model; };
    const auto sharer = model ? std::ranges::find_if(earlierFiles, sharesModel) : earlierFiles.end();
    const bool isOwner = sharer == earlierFiles.end();

    if (archive.IsLoading() || (isOwner && archive.context.writeSourceFiles))
        Filer::Serialize(archive);
    else
        Filer().Serialize(archive);
    TransferReservedWord(archive);

    if (archive.Exchange(isOwner)) {
        SerializeModel(archive);
    } else {
        // An owner that was not found is stored as -1, which means the list's current frame: the first.
        const int stored = archive.Exchange(static_cast<int>(sharer - earlierFiles.begin()));
        const int owner = stored == -1 ? 0 : stored;
        if (archive.IsLoading() && IsIndexBelow(owner, earlierFiles.size()))
            LinkTo(AsMesh(*earlierFiles[owner]));
    }
    // The state word: 0 once a model is built.
    archive.Exchange(model ? 0 : -1);
}

void FilerMesh::SerializeModel(Archive& archive)
{
    const bool hasModel = archive.Exchange(model != nullptr);
    if (archive.IsLoading())
        model = hasModel ? std::make_shared<MESH_MODEL>() : nullptr;
    if (model)
        model->Serialize(archive);
    if (archive.IsStoring())
        return;

    if (!archive.context.keepEditorData)
        data = nullptr;
    else if (model && signature == FRAME_COUNTS{})
        SignByModel();
}

void FilerMesh::SignByModel()
{
    signature = FRAME_COUNTS::Compute(SaveToBytes(*model));
}

}  // namespace Zuverida
