#include "library/core/bodies/physics.h"

#include "engine/runtime/physics/obstacle_shape.h"
#include "library/core/host_values.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kSmallestCell = 8;

/// Answers `body(table)` for the obstacles or the winds.
template <class Body>
int WithTable(LibraryContext& context, int kind, int badKind, Body body)
{
    if (kind == DORUV_PHYSIC_OBSTACLE)
        return body(context.GetEnvironment().obstacles);
    return kind == DORUV_PHYSIC_WIND ? body(context.GetEnvironment().winds) : badKind;
}

template <class Record>
std::vector<int> HandlesOf(const LibraryContext& context, const std::vector<Record>& attached)
{
    std::vector<int> handles;
    for (const Record& record : attached)
        handles.push_back(context.HandleOf(record.physicsIndex));
    return handles;
}

std::optional<OBSTACLE_SHAPE_DATA> ReadShapeData(ObstacleShapeKind kind, const DORUV_OBSTACLE& data)
{
    OBSTACLE_SHAPE_DATA shape{.type = kind};
    if (kind == ObstacleShapeKind::Circle || kind == ObstacleShapeKind::Sphere) {
        shape.radius = data.radius;
        return data.radius >= 0 && std::isfinite(data.radius) ? std::optional(shape) : std::nullopt;
    }
    if (data.count < 0 || !data.triangles)
        return std::nullopt;

    const std::size_t pointsEach = kind == ObstacleShapeKind::Segments ? 2 : 3;
    const std::span points(reinterpret_cast<const DORUV_VECTOR3*>(data.triangles), pointsEach * data.count);
    for (const DORUV_VECTOR3& point : points)
        shape.points.push_back(FromHost(point));
    return std::ranges::all_of(shape.points, &VECTOR3::IsFinite) ? std::optional(shape) : std::nullopt;
}

std::vector<DORUV_TRIANGLE> ToHostTriangles(const std::vector<VECTOR3>& corners)
{
    std::vector<DORUV_TRIANGLE> triangles;
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        triangles.push_back({{ToHost(corners[i]), ToHost(corners[i + 1]), ToHost(corners[i + 2])}});
    return triangles;
}

std::optional<WIND_DATA> ReadWindData(const DORUV_WIND* data)
{
    const std::optional direction = data ? ReadVector(&data->vector) : std::nullopt;
    if (!direction || !std::isfinite(data->strength))
        return std::nullopt;
    return WIND_DATA{*direction, data->strength};
}

/// Nothing for a bad kind.
std::optional<std::vector<int>> ListAttachedObjects(const LockedType& locked, int kind)
{
    const ActionSet& actions = locked.particles.GetDimension().actions.Get();
    switch (kind) {
    case DORUV_PHYSIC_OBSTACLE:
        return HandlesOf(locked.emitter.context, actions.obstacles);
    case DORUV_PHYSIC_WIND:
        return HandlesOf(locked.emitter.context, actions.winds);
    case DORUV_PHYSIC_MAGNET:
        return HandlesOf(locked.emitter.context, actions.magnets);
    default:
        return std::nullopt;
    }
}

}  // namespace

int GetAttachedObjectCount(const LockedType& locked, int kind)
{
    const std::optional attached = ListAttachedObjects(locked, kind);
    return attached ? static_cast<int>(attached->size()) : kError;
}

int GetAttachedObjects(const LockedType& locked, int kind, int* handles, int none)
{
    const std::optional attached = ListAttachedObjects(locked, kind);
    if (attached && attached->empty())
        return none;
    if (!attached || !handles)
        return kError;
    std::ranges::copy(*attached, handles);
    return kSuccess;
}

int DuplicatePhysicObject(LibraryContext& context, int kind, int slot, int badKind)
{
    return WithTable(context, kind, badKind, [&](auto& table) {
        const int copy = table.Duplicate(slot);
        return copy != 0 ? context.HandleOf(copy) : kError;
    });
}

int DestroyPhysicObject(LibraryContext& context, int kind, int slot)
{
    return WithTable(context, kind, kError, [slot](auto& table) { return ToResult(table.Destroy(slot)); });
}

int DestroyAllPhysicObjects(LibraryContext& context, int kind)
{
    return WithTable(context, kind, kError, [](auto& table) {
        table.Reset();
        return kSuccess;
    });
}

std::shared_ptr<const CObstacleObject> ReadObstacleShape(const DORUV_OBSTACLE* data, int cellSize,
                                                         const ObstacleTypes& types)
{
    // Cells are 0 (no grid) or at least the smallest size; a negative size is refused too.
    if (!data || data->type < 0 || (cellSize != 0 && cellSize < kSmallestCell))
        return nullptr;
    const auto type = std::ranges::find(types.byKind, data->type);
    if (type == types.byKind.end())
        return nullptr;
    const std::optional shape = ReadShapeData(static_cast<ObstacleShapeKind>(type - types.byKind.begin()), *data);
    return shape ? CreateObstacleShape(*shape, cellSize) : nullptr;
}

int GetObstacleData(LibraryContext& context, int slot, DORUV_OBSTACLE* data, const ObstacleTypes& types)
{
    const CDoruvObstacle* obstacle = context.GetEnvironment().obstacles.GetAt(slot);
    if (!obstacle || !data)
        return kError;

    const OBSTACLE_SHAPE_DATA shape = obstacle->GetShape().GetData();
    *data = {.type = types.byKind[static_cast<std::size_t>(shape.type)]};
    if (shape.type == ObstacleShapeKind::Sphere) {
        data->radius = shape.radius;
    } else if (shape.type == ObstacleShapeKind::Triangles) {
        context.describedTriangles = ToHostTriangles(shape.points);
        data->count = static_cast<int>(context.describedTriangles.size());
        data->triangles = context.describedTriangles.data();
    }
    return kSuccess;
}

int SetObstacleData(CDoruvObstacle& obstacle, const DORUV_OBSTACLE* data, int cellSize, const ObstacleTypes& types)
{
    std::shared_ptr<const CObstacleObject> shape = ReadObstacleShape(data, cellSize, types);
    if (!shape)
        return kError;
    obstacle.SetShape(std::move(shape));
    return kSuccess;
}

int SetObstaclePosition(CDoruvObstacle& obstacle, const DORUV_VECTOR3* position)
{
    const std::optional target = ReadVector(position);
    if (target)
        obstacle.SetPosition(*target);
    return ToResult(target.has_value());
}

int CreateWind(LibraryContext& context, const DORUV_WIND* data)
{
    const std::optional wind = ReadWindData(data);
    return wind ? context.HandleOf(context.GetEnvironment().winds.Create(*wind)) : kError;
}

DORUV_WIND GetWindData(const CDoruvWind& wind)
{
    return {ToHost(wind.GetData().direction), wind.GetData().strength};
}

int SetWindData(CDoruvWind& wind, const DORUV_WIND* data)
{
    const std::optional given = ReadWindData(data);
    if (given)
        wind.SetData(*given);
    return ToResult(given.has_value());
}

}  // namespace Zuverida
