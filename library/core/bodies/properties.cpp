#include "library/core/bodies/properties.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/compiled_set.h"
#include "library/core/host_values.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// With only what its kind uses.
BirthZoneSettings MakeZone(BirthZoneKind kind, const VECTOR3& offset, const VECTOR3& size, float radius)
{
    switch (kind) {
    case BirthZoneKind::Rectangle:
        return {.kind = kind, .offset = {offset.x, offset.y, 0}, .size = {size.x, size.y, 0}};
    case BirthZoneKind::Box:
        return {.kind = kind, .offset = offset, .size = size};
    case BirthZoneKind::Circle:
    case BirthZoneKind::Sphere:
        return {.kind = kind, .offset = offset, .radius = radius};
    case BirthZoneKind::None:
        break;
    }
    return {};
}

/// The variable of an emitter has its own curve; that of a particles type has the one from which particles draw.
float DrawCurveValue(const CMeta& variable, float lifePercent)
{
    if (variable.emitterCurve || !variable.particleCurve)
        return variable.DrawEmitterValue(lifePercent);
    CFastCompilator2 evaluator;
    evaluator.SetCurve(&*variable.particleCurve);
    ValueRange range;
    evaluator.Evaluate(lifePercent, range.low, range.high);
    return range.Draw();
}

DORUV_VARIABLE Describe(const CMeta& variable, float lifePercent)
{
    DORUV_VARIABLE record{variable.name.c_str(), static_cast<int>(variable.type), {.text = nullptr}};
    switch (variable.type) {
    case MetaType::Bool:
        record.value.flag = variable.boolValue;
        break;
    case MetaType::Int:
        record.value.integer = variable.intValue;
        break;
    case MetaType::Float:
        record.value.real = variable.floatValue;
        break;
    case MetaType::String:
        record.value.text = variable.stringValue.c_str();
        break;
    case MetaType::Diagram:
        record.value.real = DrawCurveValue(variable, lifePercent);
        break;
    }
    return record;
}

}  // namespace

int GetShapeKind(const CDoruvEmitter& emitter, int shape)
{
    const CParticleSystemLib* definition = emitter.GetParticleSystem();
    const EmissionSource* source = definition;
    if (definition && shape >= 0)
        source = definition->GetParticlesType(shape);
    return source ? static_cast<int>(source->shapes.GetCurrentKind()) : kError;
}

bool AreAllParts3d(const CDoruvEmitter& emitter)
{
    return std::ranges::all_of(emitter.Parts(), &CDoruvEmitter::Is3d);
}

float GetBackgroundRect(const LoadedEmitter& emitter, DORUV_RECT* rect)
{
    if (!rect)
        return 0;
    const CItem2& item = *emitter.GetPart(emitter.running.GetEmitter(0)).source->item;
    const float width = item.backgroundScale * static_cast<float>(item.backgroundRect.width);
    const float height = item.backgroundScale * static_cast<float>(item.backgroundRect.height);
    rect->left = TruncateToInt(static_cast<float>(item.backgroundRect.centreX) - width / 2);
    rect->top = TruncateToInt(static_cast<float>(item.backgroundRect.centreY) - height / 2);
    rect->right = TruncateToInt(width + static_cast<float>(rect->left));
    rect->bottom = TruncateToInt(height + static_cast<float>(rect->top));
    return item.backgroundScale;
}

int GetMemberHandle(const LoadedEmitter& emitter, int index)
{
    const std::span parts = emitter.running.Parts();
    return index >= 0 && index < std::ssize(parts) ? emitter.GetPart(*parts[index]).GetHandle() : kNoHandle;
}

int GetUserData(const LoadedEmitter& emitter)
{
    return emitter.GetPart(emitter.running.GetEmitter(0)).userData;
}

int SetUserData(const LoadedEmitter& emitter, int value)
{
    for (const CDoruvEmitter* part : emitter.running.Parts())
        emitter.GetPart(*part).userData = value;
    return kSuccess;
}

int SetSortingMode(CDoruvEmitter& emitter, int mode)
{
    const std::optional<SortingMode> order = ReadEnum<SortingMode>(mode);
    if (!order || (*order != SortingMode::None && (*order >= SortingMode::CameraNear) != emitter.Is3d()))
        return kError;
    emitter.SetSortingMode(*order);
    return kSuccess;
}

namespace {

/// A zone covers its corner and the size less one beyond it. Where a host axis runs against the engine's, the corner
/// that the host gave lies on the zone's far side in the engine, so the zone is turned to keep the place that the
/// host gave it, and a size that the host gave negative still bounds nothing. `towardsEngine` is false for the way
/// back, which undoes it.
void KeepThePlaceAlongTurnedAxes(VECTOR3& corner, VECTOR3& size, bool towardsEngine)
{
    const VECTOR3 directions = FromHost(DORUV_VECTOR3{1, 1, 1});
    const float shift = towardsEngine ? 1.0f : -1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (directions[axis] < 0) {
            corner[axis] += size[axis] + shift;
            size[axis] = -size[axis];
        }
    }
}

}  // namespace

int GetLimiter(const CDoruvEmitter& emitter, DORUV_LIMITER* limiter)
{
    if (emitter.GetParent())
        return kError;
    const BirthZoneSettings& zone = emitter.birthZone;
    VECTOR3 corner = zone.offset;
    VECTOR3 size = zone.size;
    if (zone.kind == BirthZoneKind::Rectangle || zone.kind == BirthZoneKind::Box)
        KeepThePlaceAlongTurnedAxes(corner, size, false);
    return WriteResult(limiter, {static_cast<int>(zone.kind), ToHost(corner), ToHost(size), zone.radius});
}

int SetLimiter(CDoruvEmitter& emitter, const DORUV_LIMITER* limiter)
{
    if (!limiter || emitter.GetParent())
        return kError;
    const auto kind = ReadEnum(limiter->mode, emitter.Is3d() ? BirthZoneKind::Last : BirthZoneKind::Circle);
    if (!kind)
        return kError;
    BirthZoneSettings zone = MakeZone(*kind, FromHost(limiter->a), FromHost(limiter->b), limiter->value);
    if (!zone.offset.IsFinite() || !zone.size.IsFinite() || !std::isfinite(zone.radius))
        return kError;
    if (zone.kind == BirthZoneKind::Rectangle || zone.kind == BirthZoneKind::Box)
        KeepThePlaceAlongTurnedAxes(zone.offset, zone.size, true);
    emitter.birthZone = zone;
    return kSuccess;
}

const CMetaList& GetEmitterVariables(const LoadedEmitter& emitter)
{
    return emitter.GetPart(emitter.running.GetEmitter(0)).source->item->meta;
}

int GetEmitterVariable(const LoadedEmitter& emitter, int index, DORUV_VARIABLE* variable)
{
    return GetVariable(GetEmitterVariables(emitter), index, emitter.running.GetEmitter(0).clock.lifePercent, variable);
}

int GetVariable(const CMetaList& variables, int index, float lifePercent, DORUV_VARIABLE* variable)
{
    return variables.HasEntry(index) ? WriteResult(variable, Describe(variables.entries[index], lifePercent)) : kError;
}

}  // namespace Zuverida
