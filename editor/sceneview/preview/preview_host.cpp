#include "editor/sceneview/preview/preview_host.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/physics_items.h"

namespace Zuverida {
namespace {

BirthZoneSettings GetBirthZone(const CParticleSystemLib& definition)
{
    if (!definition.placeMode || definition.Is3d(true))
        return {};
    const ItemRectangle& area = definition.rectangle;
    const VECTOR3 low{static_cast<float>(area.left), static_cast<float>(area.top), 0};
    const VECTOR3 high{static_cast<float>(area.right), static_cast<float>(area.bottom), 0};
    return {BirthZoneKind::Rectangle, low, high - low};
}

}  // namespace

CDoruvEmitter* PreviewHost::GetActiveEmitter() const
{
    return &scene.GetActiveEmitter();
}

CDoruvCamera* PreviewHost::GetPreviewCamera() const
{
    return scene.GetPreviewCamera();
}

// The scene shows such an item alone, as its owner, exactly while the user edits it.
CCamera* PreviewHost::GetSelectedCamera() const
{
    return dynamic_cast<CCamera*>(scene.GetOwner());
}

CWind* PreviewHost::GetSelectedWind() const
{
    return dynamic_cast<CWind*>(scene.GetOwner());
}

CObstacle* PreviewHost::GetSelectedObstacle() const
{
    return dynamic_cast<CObstacle*>(scene.GetOwner());
}

std::optional<int> PreviewHost::GetForcedLodLevel() const
{
    const CItem2* owner = scene.GetOwner();
    return owner && owner->lods.alwaysShow ? std::optional(owner->lods.alwaysShowLevel) : std::nullopt;
}

std::optional<float> PreviewHost::GetLodDistance() const
{
    const CItem2* owner = scene.GetOwner();
    return owner ? std::optional(Camera::GetDistanceAtZoom(owner->view.zoom)) : std::nullopt;
}

std::string PreviewHost::GetText(std::string_view key) const
{
    return ToUtf8(Text(key));
}

void PreviewHost::OnUpdating(CDoruvEmitter& part)
{
    if (!part.OwnsDefinition())
        return;
    const CParticleSystemLib& definition = *part.GetDefinition();
    part.ParticlesAttached() = part.DirectionAttached() = definition.particleMode;
    part.tint.baseColour = definition.colour;
    part.birthZone = GetBirthZone(definition);
}

}  // namespace Zuverida
