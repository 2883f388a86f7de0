#include "engine/model/items/graphics.h"

#include "engine/base/archive.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/items/model_reference.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kGraphicsVersion = 1;
/// Seconds, for content without a length of its own.
constexpr double kStillDuration = 10.0;
constexpr int kDefaultRate = 30;

VECTOR3 PictureSize(int width, int height)
{
    return {static_cast<float>(width), static_cast<float>(height), 0};
}

}  // namespace

bool IsEditorOnly(const CItem& item)
{
    return item.IsGraphics() && !static_cast<const CGraphics&>(item).useInApi;
}

CGraphics::CGraphics()
{
    timelineRate = kDefaultRate;
}

double CGraphics::GetDuration() const
{
    return kStillDuration;
}

double CGraphics::GetFramesDuration() const
{
    return frameRate > 0 ? GetFrameCount() / double{frameRate} : kStillDuration;
}

void CGraphics::Serialize(Archive& archive)
{
    SerializeCommon(archive);
    const int version = archive.Version(kGraphicsVersion);
    archive.Transfer(flag3d, useInApi, tintColour, startTime, duration, frameRate, flipX, flipY, panelHeight);
    archive.TransferEnum(orientationMode, ParticleOrientation::Last);
    archive.Transfer(pictureOrientation, orientationOnQuaternion);
    if (version > 0)
        archive.Transfer(showWithEmitters, showBackward);
    else
        showWithEmitters = showBackward = true;
}

void CGraphicsFrames::Serialize(Archive& archive)
{
    CGraphics::Serialize(archive);
    archive.Version(0);
}

int CGraphicsFrames::GetFrameCount() const
{
    const CListLib* frames = GetFrameList();
    return frames ? frames->GetFrameCount() : 0;
}

double CGraphicsFrames::GetDuration() const
{
    return GetFrameCount() > 1 ? GetFramesDuration() : kStillDuration;
}

int CGraphicsFrames::GetCurrentFrame() const
{
    const CListLib* frames = GetFrameList();
    return frames ? frames->currentFrame : -1;
}

bool CGraphicsFrames::SetCurrentFrame(int index)
{
    CListLib* frames = GetFrameList();
    return frames && frames->SetCurrentFrame(index);
}

void CGraphicsImage::Serialize(Archive& archive)
{
    CGraphicsFrames::Serialize(archive);
    archive.Version(0);
    archive.Transfer(maxFrameWidth, maxFrameHeight);
}

VECTOR3 CGraphicsImage::GetSize() const
{
    return PictureSize(maxFrameWidth, maxFrameHeight);
}

bool CGraphicsImage::SetPictures(CManager& backgrounds, const CListLib& pictures)
{
    if (pictures.GetFrameCount() == 0 || !backgroundPictures.LinkToShared(backgrounds, pictures))
        return false;
    maxFrameWidth = maxFrameHeight = 0;
    for (const auto& frame : backgroundPictures.GetFilers()) {
        if (!frame->IsPicture())
            frame->DecodePicture();
        maxFrameWidth = std::max(maxFrameWidth, frame->fullWidth);
        maxFrameHeight = std::max(maxFrameHeight, frame->fullHeight);
    }
    return true;
}

CGraphicsModel::CGraphicsModel()
{
    flag3d = true;
    showWithEmitters = showBackward = false;
    GetModel().ResetBackgroundList();
}

void CGraphicsModel::Serialize(Archive& archive)
{
    CGraphicsFrames::Serialize(archive);
    archive.Version(0);
}

const CListLib* CGraphicsModel::GetFrameList() const
{
    return model ? model->meshes.get() : nullptr;
}

CDoruvModel& CGraphicsModel::GetModel()
{
    if (!model)
        model = std::make_unique<CDoruvModel>();
    return *model;
}

CMaterial& CGraphicsModel::GetMaterial()
{
    return GetModel().material ? *model->material : model->ResetMaterial();
}

COLOR_SET_LIST& CGraphicsModel::GetColourSets()
{
    return GetModel().colourSets ? *model->colourSets : model->ResetColourSets();
}

CGraphicsText::CGraphicsText()
{
    playLength = duration = kStillDuration;
}

void CGraphicsText::Serialize(Archive& archive)
{
    CGraphics::Serialize(archive);
    archive.Version(0);
    archive.Transfer(text, fontName, fontSize, bold, italic, renderedListId);
}

VECTOR3 CGraphicsText::GetSize() const
{
    const Filer* picture = backgroundPictures.GetFiler(0);
    return picture && picture->IsPicture() ? PictureSize(picture->keptWidth, picture->keptHeight) : VECTOR3{};
}

double CGraphicsVideo::GetDuration() const
{
    const double length = GetFramesDuration();
    return length > videoOffset ? length - videoOffset : length;
}

VECTOR3 CGraphicsVideo::GetSize() const
{
    return PictureSize(backgroundVideo.width, backgroundVideo.height);
}

}  // namespace Zuverida
