#include "engine/runtime/simulation/emission.h"

#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/birth_position.h"
#include "engine/runtime/simulation/direction_picker.h"
#include "engine/runtime/state/context.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

/// What a shape decides about one particle.
struct ShapeBirth {
    VECTOR3 position;  ///< y points down
    float direction = 0;
    float vertical = 0;
    std::optional<std::uint32_t> colour;
};

/// Evenly spaced places along one axis of a grid.
struct GridAxis {
    int cells = 1;
    float half = 0;

    float At(std::uint32_t cell) const
    {
        return cells < 2 ? 0 : static_cast<float>(cell) * (2 * half / static_cast<float>(cells - 1)) - half;
    }
};

bool HasGrid(const CEmiterTypeRectangleLib& rectangle, bool is3d)
{
    return !rectangle.perimeter && (rectangle.cellsX > 0 || rectangle.cellsY > 0 || (is3d && rectangle.cellsZ > 0));
}

/// One call of `Emit`: the settings of whatever emits the type, and the steps that all shapes share.
class Emission {
public:
    Emission(CDimension& dimension, const EmissionRequest& request);

    int Run();

private:
    void FromGeometry();
    void FromGrid(const CEmiterTypeRectangleLib& rectangle);
    void FromPixels(const CEmiterTypeImageLib& picture);
    void FromSurface(const CEmiterTypeModelLib& model);

    /// How a source is given fewer particles than it asks for when the room runs short.
    enum class RoomRule {
        /// What the room cuts off a source is cut off the later ones as well.
        CutsLaterSources,
        /// Each source tries its whole count; a try goes ahead only while there is room.
        EachTry,
    };

    template <class MakeParticle>
    void ForEachBirth(std::int64_t count, MakeParticle makeParticle, RoomRule rule = RoomRule::CutsLaterSources);
    BirthSite GetSite(int source, const SourceHeading* heading) const;
    void Complete(int particle, const ShapeBirth& birth, const BirthSite& site);
    int GetRoom() const { return request.room ? *request.room - made : GetRoomForParticles(dimension); }
    float DrawDirection() const { return ToMotionAngle(directions.degrees.Draw()); }
    float DrawVertical() const
    {
        return RandomFloat(directions.heights.low * HALF_PI, directions.heights.high * HALF_PI);
    }

    CDimension& dimension;
    const EmissionRequest& request;
    const CEmiterTypeLib& shape;
    DirectionSettings directions;
    BirthParameters parameters;
    int made = 0;
};

Emission::Emission(CDimension& dimension, const EmissionRequest& request)
    : dimension(dimension), request(request), shape(GetEmittingShape(dimension))
{
    const EmissionSettings& source = dimension.GetType().GetEmissionSource();
    const CompiledEmission& values = GetEmissionValues(dimension);
    directions = {values.direction,
                  {source.heightFactorFrom, source.heightFactorTo},
                  source.discreteDirections,
                  source.discreteHeights};
    parameters = {.a = values.shape.low, .b = values.shape.high, .followsDirection = source.shapeChange};

    if (request.plain)
        directions.discreteDirections = directions.discreteHeights = 0;
    parameters.discreteHeights = directions.discreteHeights != 0;
    const bool onRays =
        directions.discreteDirections != 0 && (!dimension.traits.motion3d || parameters.discreteHeights);
    parameters.spread = onRays ? 0 : request.count;
}

int Emission::Run()
{
    switch (shape.GetTypeCode()) {
    case ShapeKind::Image:
    case ShapeKind::Text:
        FromPixels(static_cast<const CEmiterTypeImageLib&>(shape));
        break;
    case ShapeKind::Model:
        FromSurface(static_cast<const CEmiterTypeModelLib&>(shape));
        break;
    case ShapeKind::Rectangle:
        if (const auto& rectangle = static_cast<const CEmiterTypeRectangleLib&>(shape);
            HasGrid(rectangle, dimension.traits.motion3d))
            FromGrid(rectangle);
        else
            FromGeometry();
        break;
    default:
        FromGeometry();
    }
    return made;
}

void Emission::FromGeometry()
{
    const bool motion3d = dimension.traits.motion3d;
    DirectionPicker picker(directions, shape, dimension.births);
    ForEachBirth(request.count * picker.GetMultiplier(), [&](std::int64_t, const BirthSite& site) {
        const int particle = NewParticle(dimension);
        BirthDirection picked = picker.Pick(motion3d);
        if (request.side) {
            picked.shapeAngle = request.side->angle;
            picked.shapeElevation = request.side->elevation;
        } else if (shape.IsAngular() && !parameters.followsDirection) {
            picked.shapeAngle = RandomFloat(0, TWO_PI);
            picked.shapeElevation = RandomFloat(-TWO_PI, TWO_PI);
        }
        const VECTOR3 position = motion3d
                                     ? GetBirthPosition3d(shape, parameters, picked.shapeAngle, picked.shapeElevation)
                                     : GetBirthPosition2d(shape, parameters, picked.shapeAngle);
        Complete(particle, {position, picked.direction, picked.vertical}, site);
    });
}

void Emission::FromGrid(const CEmiterTypeRectangleLib& rectangle)
{
    const bool motion3d = dimension.traits.motion3d;
    const auto orElse = [](int cells, int other) { return cells > 0 ? cells : other; };
    const GridAxis columns{orElse(rectangle.cellsX, orElse(rectangle.cellsY, rectangle.cellsZ)), parameters.a};
    const GridAxis rows{orElse(rectangle.cellsY, columns.cells), parameters.b};
    const GridAxis layers{motion3d ? orElse(rectangle.cellsZ, rows.cells) : 1, rectangle.depth};
    const int layerSize = columns.cells * rows.cells;

    const std::int64_t cells =
        std::min<std::int64_t>(std::int64_t{layerSize} * layers.cells, CDimensionSystem::kMostParticles);
    ForEachBirth(request.count * cells, [&](std::int64_t number, const BirthSite& site) {
        const std::uint32_t cell = dimension.births.direction++ % layerSize;
        const int particle = NewParticle(dimension);
        ShapeBirth birth{{columns.At(cell / rows.cells), rows.At(cell % rows.cells), 0}};
        if (motion3d) {
            birth.position = {birth.position.x, layers.At(number / layerSize % layers.cells), -birth.position.y};
            birth.vertical = DrawVertical();
        }
        birth.direction = DrawDirection();
        Complete(particle, birth, site);
    });
}

void Emission::FromPixels(const CEmiterTypeImageLib& picture)
{
    const auto& levels = picture.GetLevelMap();
    if (!levels)
        return;
    const float scale = parameters.a / 100;
    const VECTOR2 half = picture.GetFullSize() * scale / 2;
    const auto sine = static_cast<float>(std::sin(parameters.b * PI_D / 180));
    const auto cosine = static_cast<float>(std::cos(parameters.b * PI_D / 180));

    ForEachBirth(
        request.count,
        [&](std::int64_t, const BirthSite& site) {
            const std::optional<PixelPosition> pixel = levels->PickPixel();
            if (!pixel)
                return;
            const int particle = NewParticle(dimension);
            const float x = (static_cast<float>(pixel->x) + static_cast<float>(picture.offsetX)) * scale - half.x;
            const float y = (static_cast<float>(pixel->y) + static_cast<float>(picture.offsetY)) * scale - half.y;
            ShapeBirth birth{.position = {cosine * x + sine * y, cosine * y - sine * x, 0},
                             .colour = picture.GetPixelColour(*pixel)};
            if (dimension.traits.motion3d) {
                birth.position = {birth.position.x, 0, -birth.position.y};
                birth.vertical = DrawVertical();
            }
            birth.direction = DrawDirection();
            Complete(particle, birth, site);
        },
        RoomRule::EachTry);
}

void Emission::FromSurface(const CEmiterTypeModelLib& model)
{
    const auto& triangles = model.GetTriangles();
    if (!triangles)
        return;
    const float scale = parameters.a * 0.01f;
    const auto sine = static_cast<float>(std::sin(parameters.b * PI_D / 180));
    const auto cosine = static_cast<float>(std::cos(parameters.b * PI_D / 180));

    ForEachBirth(request.count, [&](std::int64_t, const BirthSite& site) {
        const VECTOR3 point = triangles->PickPoint() * scale;
        const int particle = NewParticle(dimension);
        ShapeBirth birth{{sine * point.z + cosine * point.x, -point.y, cosine * point.z - sine * point.x}};
        birth.vertical = DrawVertical();
        birth.direction = DrawDirection();
        Complete(particle, birth, site);
    });
}

/// Calls `makeParticle(number, site)` `count` times for each source, as long as there is room.
template <class MakeParticle>
void Emission::ForEachBirth(std::int64_t count, MakeParticle makeParticle, RoomRule rule)
{
    const auto emitFrom = [&](BirthSite site) {
        site.tail = request.tail;
        if (rule == RoomRule::CutsLaterSources)
            count = std::min<std::int64_t>(count, GetRoom());
        // A particle that its birth zone refuses gives its room back, so a later try may still go ahead.
        for (std::int64_t number = 0; number < count && GetRoom() > 0; ++number)
            makeParticle(number, site);
    };

    CDimension* parent = dimension.GetParentType();
    if (!parent || request.plain)
        return emitFrom({});

    // By index, since an action of a newborn may make the parent's pool grow.
    const std::vector<int>& living = parent->pool.living;
    for (std::size_t place = 0; place < (request.source ? 1 : living.size()); ++place) {
        const int source = request.source ? *request.source : living[place];
        if (parent->pool.Record(source).stuck)
            continue;
        std::optional<SourceHeading> heading;
        if (dimension.GetType().useParentDirection)
            heading = SourceHeading::Of(*parent, source);
        // Refused particles leave the room as it was, so they need a bound of their own.
        if (GetRoom() < 1 || made >= CDimensionSystem::kMostParticles)
            return;
        emitFrom(GetSite(source, heading ? &*heading : nullptr));
    }
}

BirthSite Emission::GetSite(int source, const SourceHeading* heading) const
{
    if (dimension.GetType().attachedToEmitter)
        return {.source = source, .carried = true, .heading = heading};
    const CDimension& parent = *dimension.GetParentType();
    return {.origin = parent.GetAbsolutePosition(source), .source = source, .heading = heading};
}

void Emission::Complete(int particle, const ShapeBirth& birth, const BirthSite& site)
{
    ++made;
    if (site.source != kNoParticle) {
        const ParticleIdentity& source = dimension.GetParentType()->pool.identities[site.source];
        dimension.pool.identities[particle].source = source.serial;
        if (site.carried)
            dimension.pool.identities[particle].tie = ParticleIdentity::Tie::Bound;
    }
    const RecordRef record = dimension.pool.Record(particle);
    record.position = birth.position;
    if (dimension.traits.scene3d)
        record.position.y = -record.position.y;
    record.direction = birth.direction;
    record.verticalDirection = birth.vertical;

    const EmitterTint& tint = dimension.GetEmitter().tint;
    dimension.pool.Look(particle).birthTint = birth.colour ? tint.BirthTintOf(*birth.colour) : tint.birthTint;

    if (InitParticle(dimension, particle, site))
        LaunchParticle(dimension, particle, request.age, request.seconds);
}

}  // namespace

CEmiterTypeLib& GetEmittingShape(const CDimension& dimension)
{
    return dimension.GetType().GetEmissionSource().shapes.GetCurrent();
}

const CompiledEmission& GetEmissionValues(const CDimension& dimension)
{
    const CDimension* parent = dimension.GetParentType();
    return parent ? parent->GetCompiled().emission : dimension.GetEmitter().GetCompiledSet()->emission;
}

int Emit(CDimension& dimension, const EmissionRequest& request)
{
    return Emission(dimension, request).Run();
}

std::optional<VECTOR3> ProbeBirthPosition(CDimension& dimension, const std::optional<ShapeSide>& side)
{
    BirthZone& zone = dimension.GetContext().birthZone;
    const ScopedValue<BirthZone> never(zone, CBirthNever{});
    Emit(dimension, {.room = 1, .side = side});
    return std::get<CBirthNever>(zone).lastPosition;
}

}  // namespace Zuverida
