#include "engine/runtime/strips/strip_lines.h"

#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/state/emitter.h"
#include "engine/tracks/timeline.h"

namespace Zuverida {
namespace {

/// Turns the x axis onto a unit vector, about the z axis.
Matrix3 TurnInPlane(VECTOR2 x)
{
    return {{{x.x, x.y, 0}, {-x.y, x.x, 0}, {0, 0, 1}}};
}

BeamSetup GetBeamSetup(const CDimension& dimension)
{
    const CDoruvEmitter& emitter = dimension.GetEmitter();
    return {.config = dimension.GetType().beamConfig,
            .is3d = dimension.traits.spatial,
            .flipY = dimension.traits.flat,
            .handleScale = emitter.GetTrack()->handleScale,
            .framesPerSecond = static_cast<float>(emitter.GetTimeline()->GetProperties().framesPerSecond)};
}

}  // namespace

TrailLines::TrailLines(const CDimension& dimension)
    : dimension(dimension),
      segmentLength(dimension.GetType().trailLength.segmentLength * std::abs(dimension.GetTransform().scale)),
      blend(dimension.GetEmitter().fixedSteps.GetBlend())
{
}

VECTOR3 TrailLines::InDrawnSpace(const VECTOR3& offset) const
{
    return dimension.traits.spatial ? offset : VECTOR3{offset.x, offset.y, 0};
}

// Both end segments are laid at their full length and then shown in part. The trail is as far as the simulation, which
// may be a step ahead, so what is shown starts as far back as the particle is drawn.
void TrailLines::BuildVertices(int particle, const VECTOR3& position, StripLine& line) const
{
    const PARTICLE_PATH& path = dimension.pool.paths[particle];
    const PathPointPool& points = dimension.pathPoints;
    VECTOR3 point = InDrawnSpace(dimension.GetParticlePosition(particle) - position);
    const float lead = point.Length();

    const VECTOR3 newest = path.count > 1 ? InDrawnSpace(points.GetItem(path.first).offset) : VECTOR3{};
    const float unfinished = newest == VECTOR3{} ? 0 : ClampFinite(segmentLength - newest.Length(), 0.0f, path.length);
    line.Start(point - newest.Normalized() * unfinished);
    for (int link = path.first; link != kNoPoint; link = points.GetItem(link).next)
        line.Add(point += InDrawnSpace(link == path.last ? path.tailOffset : points.GetItem(link).offset));
    for (int link = path.firstKept; link != kNoPoint; link = points.GetItem(link).next)
        line.Add(point += InDrawnSpace(points.GetItem(link).offset));

    const bool blended = dimension.pool.Record(particle).previousState >= 0;
    const float length = blended ? std::lerp(path.previousLength, path.length, blend) : path.length - lead;
    line.shownFrom = unfinished + lead;
    line.shownTo = std::min(line.shownFrom + length, line.GetLength());
}

BeamLines::BeamLines(CDimension& dimension) : dimension(dimension), type(dimension.GetType())
{
    if (!type.pathKeys)
        dimension.beam.Clear();
    else if (const BeamSetup setup = GetBeamSetup(dimension); !dimension.beam.LoadKeys(*type.pathKeys, setup))
        dimension.beam.Build(*type.pathKeys, setup);
}

void BeamLines::BuildVertices(int particle, const VECTOR3&, StripLine& line) const
{
    const double age = GetShownAge(particle);
    if (type.beamConfig.noise)
        UpdateNoise(particle, age);
    dimension.beam.BuildPoints(static_cast<std::uint32_t>(TruncateToInt(age)), line);

    const Matrix3 rotation = GetRotation(particle);
    const float scale = dimension.GetTransform().scale;
    for (VECTOR3& point : line.points)
        point = rotation.TransformVector(point) * scale;
    for (float& distance : line.distances)
        distance *= std::abs(scale);
    line.shownFrom *= std::abs(scale);
    line.shownTo *= std::abs(scale);
}

double BeamLines::GetShownAge(int particle) const
{
    const RecordRef record = dimension.pool.Record(particle);
    const FixedStepClock& steps = dimension.GetEmitter().fixedSteps;
    const double ahead = record.previousState >= 0 ? steps.nextStepTime - steps.time : 0;
    return std::max(0.0, static_cast<double>(record.totalLife) - record.remainingLife - ahead);
}

void BeamLines::UpdateNoise(int particle, double age) const
{
    constexpr std::uint32_t kSeedsPerPeriod = 100;
    const BEAM_CONFIG& config = type.beamConfig;
    const bool shared = config.forAll || config.morphing;
    const double periods = (shared ? dimension.GetEmitter().GetTime() : age) * config.rate / 1000;

    const auto whole = static_cast<std::uint32_t>(TruncateToInt(periods));
    const std::uint32_t seed = shared ? whole : whole * kSeedsPerPeriod + static_cast<std::uint32_t>(particle);
    dimension.beam.Update(seed + static_cast<std::uint32_t>(type.renderSeed),
                          static_cast<float>(ClampFinite(periods - std::trunc(periods), 0.0, 1.0)));
}

Matrix3 BeamLines::GetRotation(int particle) const
{
    const ParticlePool& pool = dimension.pool;
    const VECTOR3 motion = pool.Direction(particle);
    if (type.beamConfig.considerDirection && motion != VECTOR3{}) {
        if (!dimension.traits.spatial)
            return TurnInPlane(VECTOR2{motion.x, motion.y}.Normalized());
        // Applied to a row vector, the matrix turns the other way.
        return FromToRotationMatrix3(motion.Normalized(), UnitVectorOf(type.beamConfig.directionMode));
    }

    // A flat beam in a 3D scene turns with its plane.
    if (!type.rotateModel || dimension.traits.flat)
        return {};
    if (dimension.traits.spatial)
        return MatrixFromQuaternion3(pool.orientations[particle]);
    const VECTOR3 x = EmitterTurn::Of({.angle = pool.Record(particle).emitterAngle}).Apply2d({1, 0, 0});
    return TurnInPlane({x.x, x.y});
}

}  // namespace Zuverida
