#include "engine/model/items/scene_item.h"

#include "engine/base/archive.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/items/model_reference.h"
#include "engine/pictures/manager.h"
#include "engine/tracks/track_kinds.h"

namespace Zuverida {
namespace {

constexpr int kSceneVersion = 7;
constexpr int kExtensionVersion = 4;
/// Announces the camera choice, which older extension records lack.
constexpr std::int32_t kCameraMarker = 0x01F433B2;

/// Beyond any list of icons, and far enough from overflow for all that is added to an index.
constexpr int kMaxIconIndex = 1 << 24;
constexpr double kPercent = 100;

int CheckedIconIndex(std::int64_t index)
{
    return index >= 0 && index <= kMaxIconIndex ? static_cast<int>(index) : kNoIcon;
}

/// How many pictures the tree has gained since items were stored with that scheme.
int IconsAddedSince(int pictureScheme)
{
    return pictureScheme == 0 ? 7 : pictureScheme == 1 ? 5 : 0;
}

/// The value of the first key, or the array's own when it has none.
template <typename Array>
KeyVector& FirstValue(Array& keys)
{
    return keys.HasKeys() ? keys.GetKey(0).value : keys.value;
}

}  // namespace

CItem2::CItem2()
    : track2d(std::make_shared<CTrackEmpty>(timeline)), track3d(std::make_shared<CTrackEmpty>(timeline, true))
{
}

CItem2::~CItem2() = default;

void CItem2::TakePlacementFromKeys(bool is3d)
{
    CPropertyTransform& flat = track2d->GetTransform();
    const KeyVector& point = FirstValue(flat.position);
    position2d = {TruncateToInt(point.x), TruncateToInt(point.y)};
    angle = static_cast<float>(flat.rotation.HasKeys() ? flat.rotation.GetKey(0).angle : flat.rotation.value.x);

    CPropertyTransform& space = track3d->GetTransform();
    position3d = FirstValue(space.position).ToVector3();
    orientation = space.rotation.HasKeys() ? space.rotation.GetKey(0).orientation : space.rotation.orientation;

    scale = static_cast<float>(FirstValue(is3d ? space.scale : flat.scale).x / kPercent);
}

void CItem2::WritePlacementToKeys()
{
    KeyVector& point = FirstValue(track2d->GetTransform().position);
    point.x = position2d.x;
    point.y = position2d.y;
    FirstValue(track3d->GetTransform().position) = KeyVector::From(position3d);

    const double percent = scale * kPercent;
    for (CTrack* track : {track2d.get(), track3d.get()})
        FirstValue(track->GetTransform().scale) = {percent, percent, percent};
}

void CItem2::ResetDerived()
{
    attachment.reset();
    backgroundPictures.Clear();
    backgroundRect = {};
}

void CItem2::FreeModel()
{
    model.reset();
    modelPosition = {};
}

Filer* CItem2::GetModelFile(int index) const
{
    return model && model->meshes ? model->meshes->GetFiler(index) : nullptr;
}

void CItem2::SerializeCommon(Archive& archive)
{
    ItemRecord::Serialize(archive);
    SerializeScene(archive);
    SerializeModelFiles(archive);
}

int CItem2::SerializeScene(Archive& archive)
{
    const int version = archive.Version(kSceneVersion);
    const bool light = archive.context.light;
    if (archive.IsLoading() && !light)
        ResetDerived();
    if (archive.IsLoading())
        ResetVersionedFields();

    // What a removed background has left behind is not stored, and a saved file forgets it.
    const bool hasPicture = backgroundPictures.GetFrameCount() > 0 || !backgroundVideo.IsEmpty();
    float storedScale = hasPicture || model ? backgroundScale : 1.0f;
    BackgroundRect storedRect = hasPicture ? backgroundRect : BackgroundRect{};
    archive.Transfer(position2d, rectangle, scale, storedScale, iconRequested, iconIndex, backgroundColour, storedRect);
    if (archive.IsLoading() || archive.context.itemPositions) {
        backgroundScale = storedScale;
        backgroundRect = storedRect;
    }
    if (archive.IsLoading())
        iconIndex = CheckedIconIndex(iconIndex);

    SerializeVersionedFields(archive, version);
    archive.Transfer(backgroundRectangles);
    if (!light)
        SerializeBackgroundSources(archive, version);
    return version;
}

void CItem2::ResetVersionedFields()
{
    camera.Reset();
    position3d = {};
    angle = 0;
    orientation = {};
    playLength = 0;
    timelineRate = 0;
    videoOffset = 0;
    view = {};
    sortingMode = SortingMode::CameraNear;
    tailPreview = {};
    for (const bool is3d : {false, true}) {
        GetTrack(is3d).Reset();
        GetTrack(is3d).Set3d(is3d);
    }
}

void CItem2::SerializeVersionedFields(Archive& archive, int version)
{
    if (version > 0)
        archive.Transfer(camera, position3d);
    if (version > 1) {
        SerializeMotionAndView(archive);
        SerializeTracks(archive);
    }
    if (version == 3 && !archive.Read<bool>())
        sortingMode = SortingMode::None;
    if (version > 3)
        SerializeSortingMode(archive);
    if (version > 4)
        archive.Transfer(tailPreview);
    if (version > 6)
        archive.Exchange(false);
}

void CItem2::SerializeMotionAndView(Archive& archive)
{
    archive.Transfer(angle, orientation, playLength, timelineRate, videoOffset, view);
    if (archive.IsLoading())
        timelineRate = std::clamp(timelineRate, 0, TIMELINE_PROPERTIES::kMaxFramesPerSecond);
}

void CItem2::SerializeTracks(Archive& archive)
{
    archive.Transfer(*track2d, *track3d);
}

void CItem2::SerializeSortingMode(Archive& archive)
{
    archive.TransferEnum(sortingMode, SortingMode::Last);
}

void CItem2::SerializeBackgroundSources(Archive& archive, int version)
{
    if (version < 6)
        ReadInlineBackground(archive);
    else if (archive.IsLoading() || archive.context.keepAllGraphics || IsGraphics())
        backgroundPictures.SerializeForItem(archive);
    else
        archive.Write(CBackgroundList());
    archive.Transfer(backgroundVideo);
}

void CItem2::ReadInlineBackground(Archive& archive)
{
    CBackgroundList pictures;
    archive.Transfer(pictures);
    CManager* manager = pictures.GetOwnerManager();
    backgroundPictures.SetOwnerManager(manager);
    if (manager && archive.context.keepEditorData && pictures.GetFrameCount() > 0)
        backgroundPictures.LinkToShared(*manager, pictures);
}

void CItem2::SerializeModelFiles(Archive& archive)
{
    if (Filer unusedFile; !archive.context.light)
        archive.Transfer(unusedFile);
    const int version = archive.Version(kExtensionVersion);
    SerializeCameraAndModelPosition(archive);

    if (archive.IsLoading()) {
        meta = {};
        timing = kDefaultTiming;
        boundingBox = {};
        model.reset();
        lods.Clear();
        drawByDips = false;
    }
    if (version > 0)
        archive.Transfer(meta);
    if (version > 1) {
        archive.Version(0);
        archive.Transfer(timing);
    }
    if (version > 2) {
        archive.Transfer(boundingBox);
        SerializeModel(archive);
        archive.Transfer(lods);
    }
    if (version > 3)
        archive.Transfer(drawByDips);
}

void CItem2::SerializeCameraAndModelPosition(Archive& archive)
{
    const std::int32_t word = archive.Exchange(kCameraMarker);
    if (word == kCameraMarker) {
        archive.Transfer(cameraId, useCamera, modelPosition);
        return;
    }
    cameraId = kNoCamera;
    useCamera = true;
    modelPosition[0] = word;
    archive.Transfer(modelPosition[1], modelPosition[2]);
}

void CItem2::SerializeModel(Archive& archive)
{
    if (!archive.Exchange(model != nullptr))
        return;
    if (archive.IsLoading())
        model = std::make_unique<CDoruvModel>();
    archive.Transfer(*model);
    if (archive.IsLoading() && !archive.context.keepEditorData && !IsGraphics())
        FreeModel();
}

void CItem2::ShiftStoredIcon(const Archive& archive, int legacyShift)
{
    if (iconIndex == kNoIcon)
        return;
    const std::int64_t storedFirst = archive.context.storedFirstItemIcon;
    const std::int64_t shift =
        storedFirst != 0 ? kFirstItemIcon - storedFirst : legacyShift + IconsAddedSince(pictureScheme);
    iconIndex = CheckedIconIndex(iconIndex + shift);
}

}  // namespace Zuverida
