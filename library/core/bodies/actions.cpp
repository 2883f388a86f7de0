#include "library/core/bodies/actions.h"

#include "engine/runtime/simulation/actions/action_editing.h"
#include "library/core/host_values.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// What a host writes for the particle's own emitter.
constexpr int kOwnEmitter = 0;

::DORUV_ACTION Describe(const DORUV_ACTION& action)
{
    const bool ownEmitter = action.createdEmitterIndex == DORUV_ACTION::kNoIndex;
    ::DORUV_ACTION record{.type = static_cast<int>(action.event),
                          .object = action.physicsIndex,
                          .kind = static_cast<int>(action.action),
                          .factor = action.factor,
                          .magnetType = action.magnetTypeIndex,
                          .magnetPoint = static_cast<int>(action.magnet.point),
                          .magnetDistance = action.magnet.distance,
                          .magnetStrength = {action.magnet.strength1, action.magnet.strength2},
                          .createdEmitter = ownEmitter ? kOwnEmitter : action.createdEmitterIndex,
                          .createdType = action.createdTypeIndex,
                          .createdDirection = action.createdCount};
    std::ranges::copy(action.inheritedFactors, record.inherited);
    return record;
}

bool IsFinite(const ::DORUV_ACTION& record)
{
    const auto finite = [](float value) { return std::isfinite(value); };
    return finite(record.factor) && std::ranges::all_of(record.magnetStrength, finite) &&
           std::ranges::all_of(record.inherited, finite);
}

/// Whether the number is a bare slot or a handle of this context.
bool BelongsTo(const LibraryContext& context, int handle)
{
    return GetHandleContext(handle) == 0 || GetHandleContext(handle) == context.number;
}

std::optional<DORUV_ACTION> ReadAction(const LibraryContext& context, const ::DORUV_ACTION& record)
{
    const std::optional event = ReadEnum<EventKind>(record.type);
    const std::optional kind = ReadEnum<ActionKind>(record.kind);
    const std::optional point = ReadEnum<MagnetPoint>(record.magnetPoint);
    if (!event || !kind || !point || !IsFinite(record) || !BelongsTo(context, record.object) ||
        !BelongsTo(context, record.createdEmitter))
        return std::nullopt;

    const bool ownEmitter = record.createdEmitter == kOwnEmitter;
    return DORUV_ACTION{.event = *event,
                        .physicsIndex = GetHandleSlot(record.object),
                        .action = *kind,
                        .factor = record.factor,
                        .magnetTypeIndex = record.magnetType,
                        .magnet = {*point, record.magnetDistance, record.magnetStrength[0], record.magnetStrength[1]},
                        .createdEmitterIndex =
                            ownEmitter ? DORUV_ACTION::kNoIndex : GetHandleSlot(record.createdEmitter),
                        .createdTypeIndex = record.createdType,
                        .createdCount = record.createdDirection,
                        .inheritedFactors = std::to_array(record.inherited)};
}

std::optional<DORUV_ACTION> FindAction(const CDimension& dimension, int index)
{
    const std::vector<DORUV_ACTION> actions = ListActions(dimension);
    return index >= 0 && index < std::ssize(actions) ? std::optional(actions[index]) : std::nullopt;
}

}  // namespace

::DORUV_ACTION MakeBlankAction()
{
    return Describe({});
}

int GetActionCount(const CDimension& dimension)
{
    return static_cast<int>(ListActions(dimension).size());
}

int GetAction(const CDimension& dimension, int index, ::DORUV_ACTION* action)
{
    const std::optional found = FindAction(dimension, index);
    return found ? WriteResult(action, Describe(*found)) : kError;
}

int CreateAction(LockedType& locked, const ::DORUV_ACTION* action)
{
    const std::optional added = action ? ReadAction(locked.emitter.context, *action) : std::nullopt;
    return added ? static_cast<int>(AddAction(locked, *added)) : kError;
}

int DestroyAction(CDimension& dimension, int index)
{
    const std::optional found = FindAction(dimension, index);
    if (found)
        RemoveAction(dimension, *found);
    return ToResult(found.has_value());
}

}  // namespace Zuverida
