#include "engine/graphics/meshes/mesh_list.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/graphics/meshes/mesh_model.h"

#include <unordered_map>
#include <unordered_set>

namespace Zuverida {
namespace {

constexpr int kListVersion = 1;

/// A sub-mesh that can be drawn.
struct SplitSubMesh {
    MESH_PART* part;
    int number;

    std::vector<MESH_COMPI>& Layouts() const { return part->layoutLists[number].layouts; }
    std::size_t LayoutCount() const { return Layouts().size(); }
};

std::vector<SplitSubMesh> GetSplitSubMeshes(std::span<MESH_MODEL* const> models)
{
    std::vector<SplitSubMesh> subMeshes;
    for (MESH_MODEL* model : models)
        for (MESH_PART& part : model->parts)
            for (int number = 0; number < std::ssize(part.layoutLists); ++number)
                subMeshes.push_back({&part, number});
    return subMeshes;
}

bool Serves(const MESH_COMPI& layout, const MESH_ATTRIBUTE_SELECTION& selection, const COLOR_SET_ITEM& item)
{
    return layout.GetRequestedSelection() == selection && layout.GetColorItem() == item;
}

bool HaveSameLayouts(const SplitSubMesh& a, const SplitSubMesh& b)
{
    return std::ranges::equal(a.Layouts(), b.Layouts(), [](const MESH_COMPI& ours, const MESH_COMPI& theirs) {
        return Serves(ours, theirs.GetRequestedSelection(), theirs.GetColorItem());
    });
}

/// Gives every sub-mesh the layouts of the one that has most, so that numbers in use stay valid.
void AlignLayouts(std::span<const SplitSubMesh> subMeshes)
{
    const auto pattern = std::ranges::max_element(subMeshes, {}, &SplitSubMesh::LayoutCount);
    for (const SplitSubMesh& subMesh : subMeshes) {
        if (HaveSameLayouts(subMesh, *pattern))
            continue;
        subMesh.Layouts().clear();
        for (const MESH_COMPI& layout : pattern->Layouts())
            subMesh.part->AddLayout(subMesh.number, layout.GetRequestedSelection(), layout.GetColorItem());
    }
}

/// For layouts that were read. They are compiled again when asked for, so nothing is lost.
void DropLayoutsUnlessAligned(std::span<const SplitSubMesh> subMeshes)
{
    if (std::ranges::all_of(subMeshes, [&](const SplitSubMesh& s) { return HaveSameLayouts(s, subMeshes.front()); }))
        return;
    for (const SplitSubMesh& subMesh : subMeshes)
        subMesh.part->layoutLists[subMesh.number] = {};
}

/// The largest counts in a list's models. The record has them for readers that size their buffers in advance.
struct LargestCounts {
    int uvSets = 0;
    int subMeshVertices = 0;
    int uvValues = 0;
    int subMeshTriangles = 0;

    explicit LargestCounts(std::span<MESH_MODEL* const> models)
    {
        for (const MESH_MODEL* model : models)
            for (const MESH_PART& part : model->parts)
                Add(part);
    }

    void Add(const MESH_PART& part)
    {
        const auto raise = [](int& count, const auto& list) { count = std::max(count, static_cast<int>(list.size())); };
        raise(uvSets, part.uvSets);
        for (const MESH_SUBMESH& subMesh : part.subMeshes)
            raise(subMeshTriangles, subMesh.triangles);
        ForEachSet(part, [&]<typename Set>(const Set& set) {
            if constexpr (std::same_as<Set, MESH_UV_SET>)
                raise(uvValues, set.Values());
            else
                for (const MESH_SUBMESH_INDEX& index : set.subMeshIndices)
                    raise(subMeshVertices, index.vertexMap);
        });
    }

    void Serialize(Archive& archive) { archive.Transfer(uvSets, subMeshVertices, uvValues, subMeshTriangles); }
};

float ChooseFrameRate(const MeshFrameAnimation& animation, std::uint32_t seed)
{
    if (!animation.randomRate)
        return animation.frameRate;
    const ScopedRandomSeed scope(seed);
    return RandomFloat(animation.frameRate, animation.maxFrameRate);
}

}  // namespace

void CMeshListLib::MaterialSlot::Serialize(Archive& archive)
{
    archive.Transfer(file, material);
}

CMeshListLib::CMeshListLib(const CMeshListLib& other) : CListLib(other.Kind())
{
    CMeshListLib::CopyFrom(other);
}

CMeshListLib& CMeshListLib::operator=(const CMeshListLib& other)
{
    CopyFrom(other);
    return *this;
}

void CMeshListLib::Clear()
{
    CListLib::Clear();
    materialTable.clear();
}

void CMeshListLib::CopyFrom(const CListLib& other)
{
    if (&other == this)
        return;
    const auto& source = dynamic_cast<const CMeshListLib&>(other);
    Clear();
    CopyLinkFrom(source);
    CopyFiles(source);
    materialTable = source.materialTable;
}

void CMeshListLib::CopyFiles(const CMeshListLib& other)
{
    std::unordered_map<const MESH_MODEL*, std::shared_ptr<MESH_MODEL>> copies;
    for (const std::unique_ptr<Filer>& source : other.frames) {
        auto file = std::make_unique<FilerMesh>(AsMesh(*source));
        std::shared_ptr<MESH_MODEL>& copy = copies[file->model.get()];
        if (file->model && !copy)
            copy = std::make_shared<MESH_MODEL>(*file->model);
        file->model = copy;
        frames.push_back(std::move(file));
    }
}

std::unique_ptr<Filer> CMeshListLib::CreateFiler()
{
    return std::make_unique<FilerMesh>();
}

void CMeshListLib::AddModel(std::string name, MESH_MODEL model, int index)
{
    auto file = std::make_unique<FilerMesh>();
    file->name = std::move(name);
    file->BuildModel(std::move(model));
    InsertFiler(std::move(file), index);
}

void CMeshListLib::OnFramesChanged()
{
    BuildMaterialTable();
    AlignLayouts(GetSplitSubMeshes(GetModels()));
}

const MESH_MODEL* CMeshListLib::GetFrameModel(int frame) const
{
    const Filer* file = GetFiler(frame);
    return file ? AsMesh(*file).model.get() : nullptr;
}

std::vector<MESH_MODEL*> CMeshListLib::GetOwnerModels() const
{
    std::vector<MESH_MODEL*> models;
    std::unordered_set<const MESH_MODEL*> seen;
    for (const std::unique_ptr<Filer>& file : frames)
        if (MESH_MODEL* model = AsMesh(*file).model.get(); !model || seen.insert(model).second)
            models.push_back(model);
    return models;
}

std::vector<MESH_MODEL*> CMeshListLib::GetModels() const
{
    std::vector<MESH_MODEL*> models = GetOwnerModels();
    std::erase(models, nullptr);
    return models;
}

int CMeshListLib::GetModelCount() const
{
    return static_cast<int>(Resolved().GetOwnerModels().size());
}

const MESH_MODEL* CMeshListLib::GetModel(int number) const
{
    const std::vector<MESH_MODEL*> models = Resolved().GetOwnerModels();
    return IsIndexBelow(number, models.size()) ? models[number] : nullptr;
}

int CMeshListLib::FindFileOfModel(const MESH_MODEL* model) const
{
    for (int file = 0; model && file < GetFrameCount(); ++file)
        if (GetFrameModel(file) == model)
            return file;
    return -1;
}

int CMeshListLib::GetUvSetCount() const
{
    return LargestCounts(Resolved().GetModels()).uvSets;
}

int CMeshListLib::GetMaterialCount() const
{
    return static_cast<int>(Resolved().materialTable.size());
}

const MESH_MATERIAL* CMeshListLib::GetMaterial(int slot) const
{
    const CMeshListLib& list = Resolved();
    return IsIndexBelow(slot, list.materialTable.size()) ? list.FindMaterial(list.materialTable[slot]) : nullptr;
}

const MESH_MATERIAL* CMeshListLib::FindMaterial(const MaterialSlot& slot) const
{
    const MESH_MODEL* model = IsIndexBelow(slot.file, frames.size()) ? GetFrameModel(slot.file) : nullptr;
    return model && IsIndexBelow(slot.material, model->materials.size()) ? &model->materials[slot.material] : nullptr;
}

int CMeshListLib::FindSlot(const MESH_MATERIAL& material) const
{
    const auto holdsIt = [&](const MaterialSlot& slot) { return FindMaterial(slot)->Equals(material); };
    const auto found = std::ranges::find_if(materialTable, holdsIt);
    return found == materialTable.end() ? -1 : static_cast<int>(found - materialTable.begin());
}

void CMeshListLib::BuildMaterialTable()
{
    materialTable.clear();
    const std::vector<MESH_MODEL*> models = GetModels();
    for (const MESH_MODEL* model : models)
        for (int material = 0; material < std::ssize(model->materials); ++material)
            if (FindSlot(model->materials[material]) < 0)
                materialTable.push_back({FindFileOfModel(model), material});

    for (MESH_MODEL* model : models) {
        for (MESH_PART& part : model->parts) {
            part.materialMap.assign(materialTable.size(), MESH_PART::kNoSubMesh);
            for (int subMesh = 0; subMesh < std::ssize(part.subMeshes); ++subMesh)
                part.materialMap[FindSlot(model->materials[part.subMeshes[subMesh].material])] = subMesh;
        }
    }
}

int CMeshListLib::FindOrBuildLayout(const MESH_ATTRIBUTE_SELECTION& selection, const COLOR_SET_ITEM& item)
{
    const std::vector<SplitSubMesh> subMeshes = GetSplitSubMeshes(Resolved().GetModels());
    if (subMeshes.empty())
        return kNoLayout;

    const std::vector<MESH_COMPI>& known = subMeshes.front().Layouts();
    const auto serves = [&](const MESH_COMPI& layout) { return Serves(layout, selection, item); };
    const auto number = std::ranges::find_if(known, serves) - known.begin();
    if (number == std::ssize(known))
        for (const SplitSubMesh& subMesh : subMeshes)
            subMesh.part->AddLayout(subMesh.number, selection, item);
    return static_cast<int>(number);
}

int CMeshListLib::GetFrameIndex(int age, int life, std::uint32_t seed, int frameCount,
                                const MeshFrameAnimation& animation)
{
    // A life is stretched a little, so that its last moment still shows the last frame.
    constexpr double kLifeStretch = 1.01;

    if (frameCount < 2)
        return 0;
    if (animation.overLife)
        return std::clamp(TruncateToInt(age / (kLifeStretch * std::max(life, 1) / frameCount)), 0, frameCount - 1);

    const std::int64_t start = animation.randomStart ? seed : 0;
    const int elapsed = TruncateToInt(static_cast<double>(age) * ChooseFrameRate(animation, seed) * 0.001);
    return static_cast<int>(((start + elapsed) % frameCount + frameCount) % frameCount);
}

void CMeshListLib::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        Clear();
    BindOwner(archive);
    const int version = archive.Version(kListVersion);
    archive.Transfer(linkId);
    SerializeFiles(archive);
    if (version > 0)
        archive.TransferAs<std::int32_t>(usageMark);
    archive.TransferList(materialTable);
    archive.Exchange(LargestCounts(GetModels()));
    if (archive.IsStoring())
        return;

    for (const MaterialSlot& slot : materialTable)
        archive.Require(FindMaterial(slot) != nullptr, "unknown material in a model list");
    DropLayoutsUnlessAligned(GetSplitSubMeshes(GetModels()));
    currentFrame = !frames.empty() || IsLink() ? 0 : -1;
}

void CMeshListLib::SerializeFiles(Archive& archive)
{
    const std::size_t count = archive.TransferCount(frames.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (archive.IsLoading())
            frames.push_back(CreateFiler());
        static_cast<FilerMesh&>(*frames[i]).Serialize(archive, std::span(frames).first(i));
    }
}

std::unique_ptr<CListLib> CMeshManager::CreateList() const
{
    if (Kind() == ListKind::ModelBackground)
        return std::make_unique<CMeshBackgroundList>();
    return std::make_unique<CMeshListLib>();
}

}  // namespace Zuverida
