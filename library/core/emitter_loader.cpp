#include "library/core/emitter_loader.h"

#include "engine/graphics/meshes/mesh_model.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/lod.h"
#include "engine/model/items/model_reference.h"
#include "engine/runtime/lod/lod_switch.h"
#include "engine/runtime/state/dimension.h"
#include "library/core/library_context.h"

namespace Zuverida {
namespace {

/// The largest extent of a model item, as it is shown.
constexpr float kModelSize = 100;

EmitterBox MeasureModels(const CMeshListLib* models)
{
    MeshBoundsBuilder builder;
    for (int frame = 0; models && frame < models->GetFrameCount(); ++frame) {
        if (const MESH_MODEL* model = models->GetFrameModel(frame); model && !model->groups.empty()) {
            builder.Add(model->groups.back().bounds.min);
            builder.Add(model->groups.back().bounds.max);
        }
    }
    const MESH_BOUNDS bounds = builder.Finish();
    const float scale = bounds.largestSize > 0 ? kModelSize / bounds.largestSize : 0;
    return {bounds.min * scale, bounds.max * scale};
}

EmitterBox MeasurePictures(const CGraphics& item)
{
    VECTOR3 half;
    for (const auto& picture : item.backgroundPictures.GetFilers()) {
        half.x = std::max(half.x, static_cast<float>(picture->fullWidth) / 2);
        half.y = std::max(half.y, static_cast<float>(picture->fullHeight) / 2);
    }
    // In a 3D scene it can face any way.
    if (item.flag3d)
        half.x = half.y = half.z = std::max(half.x, half.y);
    return {half * -1.0f, half};
}

EmitterBox FindLargestBox(const CItem2& item)
{
    if (item.IsModel())
        return MeasureModels(item.model ? item.model->meshes.get() : nullptr);
    if (item.IsGraphics())
        return MeasurePictures(static_cast<const CGraphics&>(item));
    const BBOX_SETTINGS& box = item.boundingBox;
    return {{box.x1, box.y1, box.z1}, {box.x2, box.y2, box.z2}};
}

/// Whether the item has background pictures of its own that a library may drop: a graphics item shows its pictures, and
/// an emitter's are dropped in any case.
bool HoldsBackgroundPictures(const CItem2& item)
{
    if (item.IsGraphics())
        return false;
    const CListLib& pictures = item.backgroundPictures;
    const Filer* first = pictures.Resolve().GetFiler(0);
    return item.IsParticleSystem() || pictures.IsLink() || (first && first->HasData());
}

/// Of a variant's emitter only the curves that stand in at its level are played, so levels nested in it would never be
/// reached.
void ShareLevelVariants(CItem2& item)
{
    for (CLOD& level : item.lods.levels) {
        for (CLODVariant& variant : level.variants)
            variant.SetShared(std::move(variant.emitter));
    }
}

/// The libraries have no decoder for videos.
bool IsPlayable(const EmitterAT& entry)
{
    return entry.kind != EntryKind::Folder && entry.kind != EntryKind::Video;
}

void CollectMembers(const FolderAT& folder, std::vector<const EmitterAT*>& members)
{
    for (const auto& child : folder.children) {
        if (const FolderAT* inner = child->AsFolder())
            CollectMembers(*inner, members);
        else if (IsPlayable(*child))
            members.push_back(child.get());
    }
}

/// The entries that become the members of a group, with the stand-ins last. None for a single emitter.
std::vector<const EmitterAT*> ListMembers(const EmitterAT& entry)
{
    std::vector<const EmitterAT*> members;
    if (const FolderAT* folder = entry.AsFolder())
        CollectMembers(*folder, members);
    else if (!entry.linkedEntries.empty())
        members.push_back(&entry);
    for (const auto& standIn : entry.linkedEntries) {
        if (IsPlayable(*standIn))
            members.push_back(standIn.get());
    }
    return members;
}

void ConvertFlatTracks(CDoruvEmitter& group)
{
    for (CDoruvEmitter* part : group.Parts()) {
        if (!part->GetTrack()->Is3d())
            part->GetTrack()->ConvertTo3d();
    }
}

/// Builds one emitter. Its steps answer false when a record is damaged.
class EmitterBuilder {
public:
    EmitterBuilder(LibraryContext& context, const CDoruvFile& file) : context(context), file(file) {}

    BuiltEmitter Build(const EmitterAT& entry)
    {
        built.emitter = std::make_unique<CDoruvEmitter>(context.ShareEnvironment());
        const bool isGroup = entry.AsFolder() || !entry.linkedEntries.empty();
        if (!(isGroup ? BindGroup(entry) : BindPart(*built.emitter, entry)))
            return {};

        CDoruvEmitter& top = *built.emitter;
        if (top.Is3d() && context.GetEnvironment().revision.convertsFlatTracks)
            ConvertFlatTracks(top);
        top.ApplyTrack();
        for (CDoruvEmitter* part : top.Parts()) {
            part->ApplyTrack();
            // Only now is it known whether the whole is 3D.
            part->GetDimensionSystem()->Refresh();
        }
        SetLods(top, built.sources.front()->item->lods);
        return std::move(built);
    }

private:
    bool BindGroup(const EmitterAT& entry)
    {
        for (const EmitterAT* member : ListMembers(entry)) {
            CDoruvEmitter& part = built.emitter->AddChildEmitter(nullptr);
            if (!BindPart(part, *member))
                return false;
            part.SetInterpolationMode(true);
        }
        if (const FolderAT* folder = entry.AsFolder()) {
            built.emitter->StoreGroup3d();
            return CompleteFolderGroup(*folder);
        }
        CompleteLodGroup(entry);
        return true;
    }

    bool CompleteFolderGroup(const FolderAT& entry)
    {
        const auto folder = std::static_pointer_cast<CFolder>(file.ReadItem(entry));
        if (!folder)
            return false;
        folder->RemoveChildren();

        CDoruvEmitter& group = *built.emitter;
        group.startAtInterval1 = entry.simultaneous;
        group.TakeOwnTrack(*folder);
        SetOrigin(group, entry, entry.cameraId);
        built.sources.insert(built.sources.begin(), MakeSource(folder, entry));
        return true;
    }

    /// The members keep their own tracks, so the group's is a neutral one. Levels of detail are chosen by the
    /// distance in space, so the group is 3D, whatever its members are.
    void CompleteLodGroup(const EmitterAT& entry)
    {
        const std::shared_ptr<const EmitterSource> main = built.sources.front();
        CFolder neutral;
        neutral.timelineRate = main->item->timelineRate;
        neutral.drawByDips = main->item->drawByDips;

        CDoruvEmitter& group = *built.emitter;
        group.SettleAs3d();
        group.TakeOwnTrack(neutral);
        group.SetSortingMode(group.GetEmitter(0).GetSortingMode());
        SetOrigin(group, entry, main->item->cameraId);
        built.sources.insert(built.sources.begin(), main);
    }

    bool BindPart(CDoruvEmitter& part, const EmitterAT& entry)
    {
        const std::shared_ptr<CItem2> item = file.ReadItem(entry);
        if (!item)
            return false;
        if (item->IsGraphics())
            BindGraphics(part, static_cast<CGraphics&>(*item));
        else
            part.LoadDefinition(std::static_pointer_cast<CParticleSystemLib>(item));
        part.TakeOwnTrack(*item);
        SetOrigin(part, entry, item->cameraId);
        built.sources.push_back(MakeSource(item, entry));
        return true;
    }

    void BindGraphics(CDoruvEmitter& part, CGraphics& item) const
    {
        EffectResources& resources = *file.ShareResources();
        // A text whose letters an export put on the file's pages says where they lie; any other plays the picture that
        // the file holds for it.
        const CPictureListLib& own = item.backgroundPictures;
        const Filer* first = own.IsLink() ? nullptr : own.GetFiler(0);
        const bool placed = first && !first->HasData() && !own.atlasRecords.empty();
        if (item.IsText() && !placed) {
            item.backgroundPictures.SetOwnerManager(&resources.backgrounds);
            item.backgroundPictures.SetLinkId(static_cast<const CGraphicsText&>(item).renderedListId);
        }
        part.LoadCopy(item, std::make_shared<CParticleSystemLib>());
        part.GetDefinition()->GetParticlesType(0)->materialLink.library = resources.library;
    }

    void SetOrigin(CDoruvEmitter& emitter, const EmitterAT& entry, int cameraId) const
    {
        std::string path = entry.GetFullPath();
        if (entry.AsFolder())
            path.pop_back();
        emitter.origin = {.filePath = std::move(path),
                          .fileId = file.GetIdentity(),
                          .skipAtlas = !file.Header().atlases.pages.empty(),
                          .cameraHandle = context.cameras.FindByIdentity(file.GetIdentity(), cameraId)};
    }

    std::shared_ptr<const EmitterSource> MakeSource(const std::shared_ptr<CItem2>& item, const EmitterAT& entry) const
    {
        // Hosts are told where an artist's background lies, but never draw it.
        if (context.GetEnvironment().revision.dropsBackgroundPictures && HoldsBackgroundPictures(*item))
            item->backgroundPictures.Clear();
        ShareLevelVariants(*item);
        return std::make_shared<const EmitterSource>(EmitterSource{item, FindLargestBox(*item), entry.position});
    }

    LibraryContext& context;
    const CDoruvFile& file;
    BuiltEmitter built;
};

}  // namespace

BuiltEmitter BuildEmitter(LibraryContext& context, CDoruvFile& file, std::string_view path)
{
    const EmitterAT* entry = file.Index().FindEmitter(path);
    if (!entry || !IsPlayable(*entry))
        entry = file.Index().FindGroup(path);
    return entry ? EmitterBuilder(context, file).Build(*entry) : BuiltEmitter();
}

}  // namespace Zuverida
