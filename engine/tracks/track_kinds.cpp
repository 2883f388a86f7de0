#include "engine/tracks/track_kinds.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/tracks/resource.h"
#include "engine/tracks/timeline.h"

namespace Zuverida {
namespace {

constexpr int kSolidLabelColour = 3;
constexpr int kTextLabelColour = 7;

constexpr int kSphereShape = 0;
constexpr int kBoxShape = 2;

}  // namespace

int CTrackObstacle::GetScaleComponentCount() const
{
    const int code = shape ? shape->GetShapeCode() : kBoxShape;
    if (code == kSphereShape)
        return 1;
    return code == kBoxShape && is3d ? 3 : 2;
}

CTrackResource::CTrackResource(CTimeline& owner, int resource) : CTrack(owner)
{
    SetResource(resource);
    ResetTiming();
}

bool CTrackResource::IsResourceReady() const
{
    const CResource* resource = GetResource();
    return resource && resource->present;
}

CTrackEmitter::CTrackEmitter(CTimeline& owner, int resource) : CTrackResource(owner, resource)
{
    GetPropertyTree().Insert(std::make_unique<CPossibilitySpecialEffect>(), 0);
}

int CTrackEmitter::GetSequenceFrame(double time) const
{
    return GetResource() ? TruncateToInt((time - offset) * GetTimeline().properties.framesPerSecond) : -1;
}

void CTrackEmitter::Serialize(Archive& archive)
{
    CTrack::Serialize(archive);
    archive.Transfer(seed);
}

void CTrackEmitter::PickSeed()
{
    const auto hasMySeed = [this](const CTrack* other) {
        return other != this && other->GetType() == TrackType::Emitter &&
               static_cast<const CTrackEmitter*>(other)->seed == seed;
    };
    do {
        seed = RandomInt(0, std::numeric_limits<int>::max());
    } while (std::ranges::any_of(GetTimeline().GetTracks(), hasMySeed));
}

TrackSize CTrackFrames::GetSize() const
{
    const CResource* resource = GetResource();
    if (!resource)
        return CTrack::GetSize();
    return {TruncateToInt(resource->frameSize.width * resource->pixelAspect), resource->frameSize.height};
}

CTrackText::CTrackText(CTimeline& owner) : CTrack(owner)
{
    labelColour = kTextLabelColour;
}

void CTrackText::SetText(std::string newText, TrackFont newFont)
{
    text = std::move(newText);
    font = std::move(newFont);
    measuredSize = {};
    picturePath.clear();
}

void CTrackText::Serialize(Archive& archive)
{
    CTrack::Serialize(archive);
    archive.Transfer(picturePath, text, font.face, font.width, font.height, font.weight, font.italic, font.underline);
    if (archive.IsLoading())
        measuredSize = {};
}

CTrackSolid::CTrackSolid(CTimeline& owner) : CTrack(owner)
{
    labelColour = kSolidLabelColour;
}

void CTrackSolid::Serialize(Archive& archive)
{
    CTrack::Serialize(archive);
    archive.Transfer(size, labelColour);
}

CTrackTexture::CTrackTexture(CTimeline& owner) : CTrack(owner)
{
    GetTransform().position.curved = false;
}

std::unique_ptr<CTrack> CTimeline::CreateTrack(TrackType type, int resourceId)
{
    switch (type) {
    case TrackType::Emitter:
        return std::make_unique<CTrackEmitter>(*this, resourceId);
    case TrackType::Images:
        return std::make_unique<CTrackImages>(*this, resourceId);
    case TrackType::Video:
        return std::make_unique<CTrackVideo>(*this, resourceId);
    case TrackType::Text:
        return std::make_unique<CTrackText>(*this);
    case TrackType::Solid:
        return std::make_unique<CTrackSolid>(*this);
    case TrackType::Template:
        return std::make_unique<CTrackTemplate>(*this);
    case TrackType::Empty:
        return std::make_unique<CTrackEmpty>(*this);
    case TrackType::Texture:
        return std::make_unique<CTrackTexture>(*this);
    case TrackType::Obstacle:
        return std::make_unique<CTrackObstacle>(*this);
    case TrackType::Wind:
        return std::make_unique<CTrackWind>(*this);
    case TrackType::Camera:
        return std::make_unique<CTrackCamera>(*this);
    case TrackType::Material:
        break;
    }
    return nullptr;
}

std::unique_ptr<CTrack> CreateTrackFromResource(const CResource& resource, CTimeline& owner)
{
    constexpr TrackType kPlayers[] = {TrackType::Emitter, TrackType::Images, TrackType::Video};
    std::unique_ptr<CTrack> track = owner.CreateTrack(kPlayers[static_cast<int>(resource.GetKind())], resource.id);
    if (track)
        track->name = resource.name;
    return track;
}

}  // namespace Zuverida
