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
    state = 0;
    if (!HasData())
        SignByModel();
}

void FilerMesh::LinkTo(const FilerMesh& file, int linkedState)
{
    *this = file;
    state = linkedState;
}

void FilerMesh::Clear()
{
    Filer::Clear();
    model = nullptr;
    state = kNoState;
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
        archive.Transfer(state);
        return;
    }
    // A number outside the files before this one, -1 among them, leaves the file on its own, without a model: a list
    // that is being read has no current frame yet.
    const int owner = archive.Exchange(static_cast<int>(sharer - earlierFiles.begin()));
    if (archive.IsLoading() && IsIndexBelow(owner, earlierFiles.size()))
        *this = AsMesh(*earlierFiles[owner]);
    archive.Transfer(state);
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
