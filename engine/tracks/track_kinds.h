#pragma once

#include "engine/tracks/track.h"

namespace Zuverida {

class CObstacle;
class CWind;

/// A bare transform. Every scene item has two, one for 2D and one for 3D.
class CTrackEmpty : public CTrack {
public:
    explicit CTrackEmpty(CTimeline& owner, bool side3d = false) : CTrack(owner) { is3d = side3d; }
    TrackType GetType() const override { return TrackType::Empty; }
    int GetScaleComponentCount() const override { return 1; }
};

/// The anchor is the point looked at.
class CTrackCamera final : public CTrackEmpty {
public:
    using CTrackEmpty::CTrackEmpty;
    TrackType GetType() const override { return TrackType::Camera; }
    bool Is3d() const override { return false; }
    bool HasFrame() const override { return false; }
    bool IsSeenFromWithin(const TrackViewing& viewing) const override
    {
        return !viewing.previewCamera || viewing.ownCamera;
    }
};

class CTrackWind final : public CTrackEmpty {
public:
    using CTrackEmpty::CTrackEmpty;
    TrackType GetType() const override { return TrackType::Wind; }

    /// The item whose track this is.
    CWind* wind = nullptr;
};

/// What an obstacle's track asks of its item.
class ObstacleShapeSource {
public:
    /// The stored code: 0 is the sphere and 2 the box.
    virtual int GetShapeCode() const = 0;

protected:
    ~ObstacleShapeSource() = default;
};

/// The scale is the obstacle's size: a sphere has one component, a box in 3D three, all else two.
class CTrackObstacle final : public CTrackEmpty {
public:
    using CTrackEmpty::CTrackEmpty;
    TrackType GetType() const override { return TrackType::Obstacle; }
    int GetScaleComponentCount() const override;

    /// The item whose track this is, under both its faces.
    CObstacle* obstacle = nullptr;
    const ObstacleShapeSource* shape = nullptr;
};

/// A track that plays a resource of its timeline's store.
class CTrackResource : public CTrack {
public:
    bool IsResourceReady() const override;

protected:
    CTrackResource(CTimeline& owner, int resource);
};

class CTrackEmitter final : public CTrackResource {
public:
    explicit CTrackEmitter(CTimeline& owner, int resource = kNoResource);
    TrackType GetType() const override { return TrackType::Emitter; }
    int GetScaleComponentCount() const override { return 1; }
    int GetSequenceFrame(double time) const override;
    void Serialize(Archive& archive) override;

    /// Takes a seed that no other emitter track of the timeline has.
    void PickSeed();

    int seed = -1;
};

/// A track that shows the frames of a resource, at their size.
class CTrackFrames : public CTrackResource {
public:
    TrackSize GetSize() const override;

protected:
    using CTrackResource::CTrackResource;
};

class CTrackImages final : public CTrackFrames {
public:
    explicit CTrackImages(CTimeline& owner, int resource = kNoResource) : CTrackFrames(owner, resource) {}
    TrackType GetType() const override { return TrackType::Images; }
};

class CTrackVideo final : public CTrackFrames {
public:
    explicit CTrackVideo(CTimeline& owner, int resource = kNoResource) : CTrackFrames(owner, resource) {}
    TrackType GetType() const override { return TrackType::Video; }
};

struct TrackFont {
    std::string face;
    int width = 0, height = 0, weight = 0;
    bool italic = false, underline = false;
};

class CTrackText final : public CTrack {
public:
    explicit CTrackText(CTimeline& owner);
    TrackType GetType() const override { return TrackType::Text; }
    TrackSize GetSize() const override { return measuredSize; }
    void Serialize(Archive& archive) override;

    void SetText(std::string newText, TrackFont newFont);

    std::string text;
    TrackFont font;
    /// Set by whoever renders the text; 0 x 0 until then.
    TrackSize measuredSize;

private:
    /// Carried through the record, and never used as a path: text is rendered in memory.
    std::string picturePath;
};

/// A rectangle in the track's label colour.
class CTrackSolid final : public CTrack {
public:
    explicit CTrackSolid(CTimeline& owner);
    TrackType GetType() const override { return TrackType::Solid; }
    TrackSize GetSize() const override { return size; }
    void Serialize(Archive& archive) override;

    TrackSize size{100, 100};
};

class CTrackTemplate final : public CTrack {
public:
    explicit CTrackTemplate(CTimeline& owner) : CTrack(owner) {}
    TrackType GetType() const override { return TrackType::Template; }
};

/// Starts with a straight path.
class CTrackTexture final : public CTrack {
public:
    explicit CTrackTexture(CTimeline& owner);
    TrackType GetType() const override { return TrackType::Texture; }
};

/// The track that plays `resource`, named after it and as long as it. The resource must be in the timeline's store.
std::unique_ptr<CTrack> CreateTrackFromResource(const CResource& resource, CTimeline& owner);

}  // namespace Zuverida
