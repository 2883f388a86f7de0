#include "engine/runtime/simulation/path_motion.h"

#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/simulation/free_motion.h"
#include "engine/runtime/simulation/motion.h"
#include "engine/runtime/state/context.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"
#include "engine/tracks/timeline.h"

namespace Zuverida {
namespace {

/// The path of a type as one particle sees it: from its first key, and turned into the particle's direction.
class ParticlePath {
public:
    ParticlePath(CDimension& dimension, int particle)
        : dimension(dimension), keys(*dimension.GetType().pathKeys), particle(particle)
    {
    }

    int GetLastFrame() const { return keys.GetKey(keys.GetKeyCount() - 1).frame; }

    /// Milliseconds since its birth, as it was `earlier` ones ago.
    double GetAge(std::uint32_t earlier) const
    {
        const RecordRef record = dimension.pool.Record(particle);
        return static_cast<double>(record.totalLife) - record.remainingLife - earlier;
    }

    int GetFrameAtAge(double age) const
    {
        const double start = std::round(dimension.pool.pathProgress[particle].startTime * 1000.0);
        return dimension.GetEmitter().GetTimeline()->TimeToFrame((age - start) / 1000);
    }

    VECTOR3 GetPoint(int frame) const
    {
        const KeySpace space{dimension.traits.spatial, dimension.GetEmitter().GetTrack()->handleScale};
        const KeyVector place = keys.GetPointAt(frame, space, dimension.GetContext().pathCache);
        VECTOR3 point = (place - keys.GetKey(0).value).ToVector3();
        if (!space.is3d)
            point.z = 0;
        if (dimension.GetType().pathConsiderDirection)
            return dimension.traits.motion3d ? TurnInSpace(point) : TurnInPlane(point);
        if (dimension.traits.flat)
            point.y = -point.y;
        return point;
    }

private:
    VECTOR3 TurnInSpace(const VECTOR3& point) const
    {
        VECTOR3 axis;
        axis[static_cast<int>(dimension.GetType().pathAxis)] = 1;
        VECTOR3 heading = DirectionFromAngles(dimension, particle);
        if (axis.y == 0)
            heading.y = 0;
        // Applied to a row vector, the matrix turns the other way.
        return heading == VECTOR3{} ? point : FromToRotationMatrix3(heading.Normalized(), axis).TransformVector(point);
    }

    VECTOR3 TurnInPlane(const VECTOR3& point) const
    {
        const double angle = VectorAngle(point.x, -point.y) + dimension.pool.Record(particle).direction;
        const double length = Length2D(point.x, point.y);
        const auto y = static_cast<float>(std::sin(angle) * length);
        return {static_cast<float>(std::cos(angle) * length), dimension.traits.scene3d ? -y : y, 0};
    }

    CDimension& dimension;
    const CKeyArrayPosition& keys;
    int particle;
};

VECTOR3 StepTo(PathProgress& progress, const VECTOR3& point)
{
    return point - std::exchange(progress.lastPoint, point);
}

// A jump, which must not show as motion between two steps.
void ReturnToBeginning(CDimension& dimension, int particle, const ParticlePath& path, double age)
{
    const RecordRef record = dimension.pool.Record(particle);
    PathProgress& progress = dimension.pool.pathProgress[particle];
    progress.startTime = static_cast<float>(age / 1000);
    record.position += StepTo(progress, path.GetPoint(path.GetFrameAtAge(path.GetAge(0))));
    if (dimension.GetType().runState.keepAligned)
        OrientAlongMotion(dimension, particle, GetBirthDirection(dimension, particle));
    if (PARTICLE_PREV_STATE* previous = dimension.pool.FindPreviousState(particle)) {
        previous->position = record.position;
        previous->angle = record.angle;
    }
}

}  // namespace

bool IsOnPath(const CDimension& dimension, int particle)
{
    const CKeyArrayPosition* keys = dimension.GetType().pathKeys.get();
    return keys && keys->GetKeyCount() >= 2 &&
           dimension.pool.pathProgress[particle].startTime != PathProgress::kOffPath;
}

std::optional<VECTOR3> FollowPath(CDimension& dimension, int particle, ParticleStep step, int sample)
{
    const ParticlePath path(dimension, particle);
    PathProgress& progress = dimension.pool.pathProgress[particle];
    const bool aligned = dimension.GetType().runState.keepAligned;
    const double age = path.GetAge(step.milliseconds);

    if (const int frame = path.GetFrameAtAge(age); frame <= path.GetLastFrame()) {
        const VECTOR3 displacement = StepTo(progress, path.GetPoint(frame));
        if (aligned)
            OrientAlongMotion(dimension, particle, displacement);
        return displacement;
    }

    switch (dimension.GetType().pathEnd) {
    case PathEnd::Destroy:
        dimension.pool.Record(particle).remainingLife = 1;
        progress.startTime = PathProgress::kOffPath;
        break;
    case PathEnd::Stop:
        break;
    case PathEnd::ToBeginning:
        ReturnToBeginning(dimension, particle, path, age);
        break;
    case PathEnd::Continue:
        progress.startTime = PathProgress::kOffPath;
        if (aligned) {
            // It faces the way that it goes on over this whole step; only the step that moves it lets a magnet
            // catch it.
            const FreeMotion onward(dimension, step.seconds, FreeMotion::Purpose::Probe);
            OrientAlongMotion(dimension, particle, onward.ComputeDisplacement(particle, sample));
        }
        return std::nullopt;
    }
    return VECTOR3{};
}

VECTOR3 GetPathDirection(CDimension& dimension, int particle)
{
    constexpr int kFramesToSearch = 1000;
    const ParticlePath path(dimension, particle);
    const int first = path.GetFrameAtAge(path.GetAge(0));
    const int last = std::min(path.GetLastFrame(), OffsetFrame(first, kFramesToSearch));
    const VECTOR3 start = path.GetPoint(first);

    VECTOR3 way;
    for (int frame = first; frame < last && way.LengthSquared() <= 1; ++frame)
        way = path.GetPoint(frame + 1) - start;
    return way;
}

}  // namespace Zuverida
