#pragma once

#include "engine/curves/keys/path_cache.h"
#include "engine/curves/keys/property_kinds.h"

#include <string>

namespace Zuverida {

class CPropertyMask;
class CResource;
class CTimeline;

/// Stored.
enum class TrackType {
    Emitter,
    Images,
    Video,
    Text,
    Solid,
    Template,
    Empty,
    Texture,
    Material,
    Obstacle,
    Wind,
    Camera,
    Last = Camera
};

inline constexpr int kNoResource = -1;

/// In pixels.
struct TrackSize {
    int width = 0, height = 0;

    bool operator==(const TrackSize&) const = default;
    void Serialize(Archive& archive);
};

/// How the editor's scene looks at its tracks.
struct TrackViewing {
    /// The scene has a camera item to look through or at: the selected one, or the one that it chose.
    bool previewCamera = false;
    /// The selected item's own-camera check: the scene looks through that camera, not at it.
    bool ownCamera = false;
};

/// A rectangle in whole pixels, all four edges included.
struct ViewportRect {
    static constexpr int kUnset = -1000000;

    int left = kUnset, top = kUnset, right = kUnset, bottom = kUnset;

    bool operator==(const ViewportRect&) const = default;
    void Serialize(Archive& archive);
};

/// That size about the origin. An odd pixel lies right of it and below it.
constexpr ViewportRect CentredRect(TrackSize size)
{
    const int left = size.width / -2;
    const int top = size.height / -2;
    return {left, top, left + size.width, top + size.height};
}

/// What a track's keys give at one frame.
struct TRACK_STATE {
    KeyVector position;
    KeyVector anchor;
    /// Per cent, once evaluated.
    KeyVector scale{1, 1, 1};
    /// Degrees. In 3D `orientation` is the rotation, and this counts its whole turns.
    double angle = 0;
    QUATERNION orientation;
    /// Per cent.
    double opacity = 0;
    /// 0xRRGGBB.
    int colour = 0;

    /// The record has neither the z components nor the orientation.
    void Serialize(Archive& archive);
};

/// Where a track lies on its timeline, in seconds.
struct TrackTimes {
    /// The part that is shown.
    double inPoint = 0, outPoint = 30;
    /// Where the source's time 0 lies.
    double offset = 0;
};

/// The plain fields of a track.
struct TrackSettings : TrackTimes {
    static constexpr int kNoParent = 0;

    /// Unique within the timeline.
    int id = 1;
    int parentId = kNoParent;
    int resourceId = kNoResource;
    /// Where `GetResource` last found the resource in the store. Stored, and never trusted without the identifier.
    mutable int resourceIndexHint = -1;

    std::string name = "Untitled";
    std::string note;
    /// An index into the editor's colour table, as read: check it there.
    int labelColour = 0;

    bool expanded = true;
    bool enabled = true;
    /// While any track of a timeline has it, only those that have it take part.
    bool solo = false;
    bool locked = false;
    bool dimmed = false;
    /// Selected in the track list.
    bool selected = false;
    /// Selected in the scene, by its frame or its masks; kept apart from the list's selection, which filters what the
    /// scene shows. Not stored.
    bool sceneSelected = false;
    /// The track is the 3D side of its item.
    bool is3d = false;

    /// All that `ShiftKeys` has moved the keys, in seconds.
    double keyShift = 0;
    /// Seconds; 0 stands for the length of the resource.
    double sourceLength = 0;
    /// Per cent; negative plays backwards.
    double stretch = 100;
    /// See `KeySpace`. Change it with `CTrack::SetHandleScale`.
    float handleScale = kDefaultHandleScale;

    /// The result of the last evaluation, and its frame.
    TRACK_STATE state;
    int currentFrame = -1;
    /// What the record that was read last held in their place, and what is written again: evaluating keeps the
    /// saved bytes as they were.
    TRACK_STATE storedState;
    int storedFrame = -1;
};

/// One keyed layer of a timeline: its timing, its tree of key arrays and the state that they evaluate to.
///
/// A track owns its tree. Its timeline must outlive it. Reading, resetting and copying replace the tree, and with it
/// every key array. Evaluation never allocates, and the same frame always gives the same state.
class CTrack : public TrackSettings {
public:
    CTrack(const CTrack&) = delete;
    CTrack& operator=(const CTrack&) = delete;
    virtual ~CTrack() = default;

    // What the kinds answer.

    virtual TrackType GetType() const = 0;
    virtual std::string GetName() const { return name; }
    virtual TrackSize GetSize() const { return {100, 100}; }
    /// The track's size about its origin.
    ViewportRect GetRect() const { return CentredRect(GetSize()); }
    /// Whether the rotation is a quaternion. A camera's never is, whatever `is3d` says.
    virtual bool Is3d() const { return is3d; }
    void Set3d(bool on) { is3d = on; }
    /// How many scale components are independent, 1 to 3. The rest follow the last of them.
    virtual int GetScaleComponentCount() const { return 2; }
    /// Whether the editor draws a frame around the track.
    virtual bool HasFrame() const { return true; }
    /// Whether the scene does not look at the track from outside. Only a camera is looked at, when the scene has
    /// a preview camera that the selected item does not look through; its body is drawn then.
    virtual bool IsSeenFromWithin(const TrackViewing&) const { return true; }

    CTimeline& GetTimeline() const { return *timeline; }

    // Keys.

    CPossibilityList& GetPropertyTree() { return tree; }
    const CPossibilityList& GetPropertyTree() const { return tree; }
    /// The five arrays: `GetTransform().position` and so on.
    CPropertyTransform& GetTransform() { return *transform; }
    const CPropertyTransform& GetTransform() const { return *transform; }
    KeySpace GetKeySpace() const { return {is3d, handleScale}; }
    /// The scale that the last record read was written with. Paths stored beside the track have their handles in it.
    float GetStoredHandleScale() const { return storedHandleScale; }

    /// Adds a key to one of this track's arrays, with the value that it has at the timeline's current frame.
    CKey& AddKeyAtCurrentTime(CKeyArray& keys);

    /// The track's masks; null for a bad index.
    CPropertyMask* GetKeyProperty(int index) const;
    int GetKeyPropertyCount() const;
    int CountSelectedKeyProperties() const;
    /// Adds a mask of the track's size, and the mask group if it is the first.
    CPropertyMask& AddMask(const std::string& caption = "Mask");

    CPossibility* FindWindGroup() const { return tree.FindGroup(GroupType::Wind); }
    CPropertyWind& AddWind();

    /// Lists a particle type's path in the tree. The keys are borrowed until `RemoveExtraProperties`.
    void AddPathProperty(CKeyArrayPosition& keys);
    CKeyArrayPosition* GetPathKeys() const;
    /// Removes the groups that follow the transform group.
    void RemoveExtraProperties();

    // Evaluation. `time` is that of `frame`, in seconds. Each answers `state`.

    /// The parent adds its x, y and angle, and multiplies the x and y scale.
    const TRACK_STATE& Evaluate(int frame, bool withParent = false);
    const TRACK_STATE& EvaluateAnchor(int frame, double time);
    const TRACK_STATE& EvaluatePosition(int frame, double time);
    const TRACK_STATE& EvaluateScale(int frame, double time);
    const TRACK_STATE& EvaluateRotation(int frame, double time);

    // Changing all keys at once. An array without keys has its own value changed.

    void MoveKeyValues(const KeyVector& delta) { transform->position.MoveBy(delta); }
    void MoveBy(const VECTOR3& delta) { MoveKeyValues(KeyVector::From(delta)); }
    /// Every attitude q becomes `turn` * q. A 2D track takes the turn about Z.
    void TurnBy(const QUATERNION& turn);
    void ScaleBy(float factor);
    /// Mirrors y, which points up in 3D, and makes the angles turns about Z.
    void ConvertTo3d();
    /// Rescales the position handles so that the path keeps its shape.
    void SetHandleScale(float scale);
    /// The handle scale of tracks made or reset from now on. The editor keeps it at its documents' scale.
    static void SetNewHandleScale(float scale) { newHandleScale = scale; }
    static float GetNewHandleScale() { return newHandleScale; }

    // Timing.

    /// The resource in the timeline's store, or null.
    CResource* GetResource() const;
    void SetResource(int identifier) { resourceId = identifier; }
    /// False while the track's resource, or that resource's source file, is missing.
    virtual bool IsResourceReady() const { return true; }
    /// Spans the resource, or the whole timeline when there is no resource with a length.
    void ResetTiming();
    /// `stretch`, kept away from 0.
    double GetStretch() const;
    /// Seconds, stretched.
    double GetDuration() const;
    /// The frame of the resource that shows at a time of the timeline; -1 for none.
    virtual int GetSequenceFrame(double time) const;
    /// Sets `offset` as near to `wanted` as the source still covers the shown part.
    void ClampOffset(double wanted);
    /// Snaps the times to whole frames and answers what they were, for `RestoreTimes`.
    TrackTimes SnapTimes();
    void RestoreTimes(const TrackTimes& times) { static_cast<TrackTimes&>(*this) = times; }

    /// Keeps the times of the transform keys for when the timeline takes another frame rate.
    void ConvertKeyFrames(int newRate);
    /// Rescales the transform keys of a track whose loops run over a particle's life; else does nothing.
    void SetTimeScale(double length, double oldLength);
    /// Stretches every array away from its first key by `length` / `oldLength`.
    void RetimeKeys(double length, double oldLength);
    void ShiftKeys(double seconds);

    // Parent.

    /// Null without one. An identifier that names no track of the timeline is cleared.
    CTrack* GetParent();
    /// False when `candidate` is this track or descends from it. Null is always fit.
    bool CanSetParent(CTrack* candidate) const;
    void SetParent(const CTrack* parent) { parentId = parent ? parent->id : kNoParent; }

    // Lock and selection.

    /// Does nothing while the lock is forced.
    void SetLocked(bool on);
    /// Locks for good, or frees the lock again.
    void SetLockedForced(bool on) { locked = lockForced = on; }
    bool IsLockForced() const { return lockForced; }

    /// Selects one of this track's properties as a click does, and the track with it.
    void SelectProperty(CProperty& property, SelectMode mode);
    /// Selects an array of `property` with all its keys, and the property and the track with it.
    void SelectAllKeys(CProperty& property, CKeyArray& keys);
    /// Deselects the track, its properties and their keys.
    void ClearSelection();

    // The whole.

    /// Back to the defaults of a new track, without keys. What a kind adds stays.
    void Reset();
    /// Takes the settings and the position, scale, rotation and opacity arrays. The parent, the anchor and all
    /// other groups are reset.
    void CopyFrom(const CTrack& other);
    /// Takes the settings and the whole stored tree as they are.
    void CopyAllFrom(const CTrack& other);
    /// Whether the two are of one kind and write the same record.
    bool IsSameAs(const CTrack& other) const;
    /// Reading brings the handles to the context's scale, and refuses a record without transform keys.
    virtual void Serialize(Archive& archive);

protected:
    explicit CTrack(CTimeline& owner);

    /// What a kind stores inside the common record, which has the given version.
    virtual void SerializeExtra(Archive&, int /*version*/) {}

private:
    int GetKeyFrame(const CKeyArray& keys, int frame, double time);
    const TRACK_STATE& EvaluatePlacement(int frame, double time);
    void SerializeSettings(Archive& archive);
    void SerializeTree(Archive& archive);

    CTimeline* timeline;
    CPossibilityList tree{this};
    /// Lies in `tree`; never null.
    CPropertyTransform* transform = nullptr;
    TRACK_PATH_CACHE pathCache;
    float storedHandleScale = kDefaultHandleScale;
    bool lockForced = false;

    static inline float newHandleScale = kDefaultHandleScale;
};

}  // namespace Zuverida
