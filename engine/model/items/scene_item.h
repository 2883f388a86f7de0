#pragma once

#include "engine/base/background_settings.h"
#include "engine/base/math.h"
#include "engine/curves/meta.h"
#include "engine/model/items/item.h"
#include "engine/model/items/item_settings.h"
#include "engine/model/items/lod.h"
#include "engine/model/items/view_camera.h"
#include "engine/pictures/picture_list.h"
#include "engine/pictures/video_reference.h"
#include "engine/tracks/timeline.h"

#include <memory>

namespace Zuverida {

class CDoruvModel;
class CTrack;

/// The editor's project tree has this many pictures of its own; those of items follow, a closed and an open one each.
inline constexpr int kFirstItemIcon = 19;
inline constexpr int kNoIcon = -1;
/// The `pictureScheme` of folders and emitters: the layout of the tree's pictures that their icon index refers to.
inline constexpr int kCurrentPictureScheme = 2;
inline constexpr int kNoCamera = -1;

/// The order in which an item's particles are drawn. The camera orders apply to 3D content only.
enum class SortingMode : std::int32_t { None, Mixed, MixedInverse, CameraNear, CameraFar, Last = CameraFar };

/// Whatever the editor hangs on an item, such as the texture of its background.
struct ItemAttachment {
    virtual ~ItemAttachment() = default;
};

/// The plain settings of a scene item: where it stands, how long it plays and how it is viewed.
struct ItemPlacement {
    ItemPoint position2d;
    VECTOR3 position3d;
    float angle = 0;  ///< the direction in a 2D scene
    QUATERNION orientation;
    float scale = 1;
    ItemRectangle rectangle;

    double playLength = 0;   ///< seconds; 0 leaves it to the content
    int timelineRate = 0;    ///< frames per second; 0 means 30
    double videoOffset = 0;  ///< seconds into the item's video at which playing starts
    SortingMode sortingMode = SortingMode::None;

    ViewFactors view;
    int cameraId = kNoCamera;  ///< the camera item through which the scene shows this one
    bool useCamera = true;

    std::uint32_t backgroundColour = 0;
    BACKGROUND_SETTINGS backgroundRectangles;
    BackgroundRect backgroundRect;
    float backgroundScale = 1;

    int iconIndex = kNoIcon;
    bool iconRequested = false;  ///< the scene view is to render the icon
};

/// An item that has a place in the scene: every item of the effect tree is one.
class CItem2 : public CItem, public ItemPlacement, public std::enable_shared_from_this<CItem2> {
public:
    ~CItem2() override;

    /// The key-framed placement. Never null.
    CTrack& GetTrack(bool is3d) const { return is3d ? *track3d : *track2d; }
    /// Lets another item follow one of this item's tracks. The track keeps to the timeline of its first owner, who
    /// must outlive the other.
    const std::shared_ptr<CTrack>& ShareTrack(bool is3d) const { return is3d ? track3d : track2d; }
    void SetTrack(bool is3d, std::shared_ptr<CTrack> track) { (is3d ? track3d : track2d) = std::move(track); }

    void ResetPlacement() { static_cast<ItemPlacement&>(*this) = {}; }
    /// Sets position, direction and scale to those at the start of the tracks; `is3d` says whose scale counts.
    void TakePlacementFromKeys(bool is3d);
    /// The reverse, for position and scale: for records older than the tracks.
    void WritePlacementToKeys();

    /// Drops the background pictures with their rectangle, and the attachment.
    void ResetDerived();
    /// Drops the model and its position.
    void FreeModel();
    /// One of the model's stored files, by default the current one; null when there is none.
    Filer* GetModelFile(int index = CListLib::kDefaultIndex) const;

    CTimeline timeline;
    Camera camera;
    TAIL_PREVIEW tailPreview;
    BBOX_SETTINGS boundingBox;
    CMetaList meta;
    CLODs lods;
    bool drawByDips = false;

    // What stands behind the scene; for a graphics item, what it shows.
    CBackgroundList backgroundPictures;
    CAVILib backgroundVideo;
    std::unique_ptr<CDoruvModel> model;  ///< may be null
    std::array<int, 3> modelPosition = {};

    std::unique_ptr<ItemAttachment> attachment;

protected:
    /// The item starts with two empty tracks.
    CItem2();

    /// The three records with which every kind but folders and emitters begins.
    void SerializeCommon(Archive& archive);
    /// The placement, the tracks and the backgrounds. Answers the version of the record.
    int SerializeScene(Archive& archive);
    /// The extension record: camera choice, meta data, bounding box, model and levels of detail.
    void SerializeModelFiles(Archive& archive);

    // The pieces that an emitter's record holds in an order of its own.

    /// Direction, orientation, play length, rate, video offset and view factors.
    void SerializeMotionAndView(Archive& archive);
    void SerializeTracks(Archive& archive);
    void SerializeSortingMode(Archive& archive);
    /// Gives what old records lack the values that they imply: call it before reading those fields.
    void ResetVersionedFields();
    /// Reads the pictures that old records hold themselves into the background manager, and links to them there.
    void ReadInlineBackground(Archive& archive);
    /// Moves an icon index that was just read to where the pictures of items start now. `legacyShift` is what the
    /// record's own version adds, and counts only in files that do not say where theirs started.
    void ShiftStoredIcon(const Archive& archive, int legacyShift = 0);

private:
    static constexpr std::array<int, 2> kDefaultTiming = {144, 0};

    void SerializeVersionedFields(Archive& archive, int version);
    void SerializeBackgroundSources(Archive& archive, int version);
    void SerializeCameraAndModelPosition(Archive& archive);
    void SerializeModel(Archive& archive);

    std::shared_ptr<CTrack> track2d;
    std::shared_ptr<CTrack> track3d;
    /// Two stored words that nothing reads.
    std::array<int, 2> timing = kDefaultTiming;
};

}  // namespace Zuverida
