#include "engine/runtime/state/beam_geometry.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/runtime/state/beam_resampling.h"
#include "engine/runtime/state/emitter_path.h"
#include "engine/runtime/state/strip_line.h"

#include <ranges>

namespace Zuverida {
namespace {

/// A path of keys as a polyline that ends at the origin, and when it passes its vertices.
struct TimedPolyline {
    struct Timing {
        double frame = 0;
        double framesPerUnit = 0;  ///< from the vertex on
    };

    std::vector<VECTOR3> vertices;
    std::vector<Timing> timings;
    float length = 0;

    double GetFrameAt(const PolylineSample& sample) const
    {
        const Timing& timing = timings[sample.vertex];
        return timing.frame + timing.framesPerUnit * vertices[sample.vertex].Distance(sample.point);
    }
};

TimedPolyline Flatten(const CKeyArrayPosition& keys, const KeySpace& space)
{
    TimedPolyline line;
    double endFrame = 0;
    VECTOR3 end;
    for (int key = 0; key + 1 < keys.GetKeyCount(); ++key) {
        const std::vector<BEAM_POINT> span = MeasurePath(FlattenKeySpan(keys, key, space));
        const double startFrame = std::max(keys.GetKey(key).frame, 0);
        const float length = span.back().runningLength;
        endFrame = keys.GetKey(key + 1).frame + 1.0;
        end = span.back().position;

        const double framesPerUnit = length > 0 ? (endFrame - startFrame) / length : 0;
        for (const BEAM_POINT& point : std::span(span).first(span.size() - 1)) {
            line.vertices.push_back(point.position);
            line.timings.push_back({startFrame + point.GetDistance() * framesPerUnit, framesPerUnit});
        }
        line.length += length;
    }
    line.vertices.push_back(end);
    line.timings.push_back({endFrame});
    for (VECTOR3& vertex : line.vertices)
        vertex -= end;
    return line;
}

std::vector<std::uint32_t> GetArrivalTimes(const TimedPolyline& line, std::span<const PolylineSample> samples,
                                           float framesPerSecond)
{
    std::vector<std::uint32_t> times;
    int time = 0;
    for (std::size_t next = 1; next <= samples.size(); ++next) {
        const double frame = next < samples.size() ? line.GetFrameAt(samples[next]) : line.timings.back().frame;
        time = std::max(time, TruncateToInt(frame / framesPerSecond * 1000));
        times.push_back(static_cast<std::uint32_t>(time));
    }
    return times;
}

float DrawComponent()
{
    return RandomFloat(-1000, 1000);
}

VECTOR3 DrawPerpendicular(const VECTOR3& tangent)
{
    VECTOR3 random;
    for (int axis = 0; axis < 3; ++axis)
        random[axis] = DrawComponent();
    return (random - tangent * Dot(tangent, random)).Normalized();
}

VECTOR3 GetSideways(const VECTOR3& tangent, const BeamSetup& setup)
{
    if (!setup.is3d)
        return {-tangent.y, tangent.x, tangent.z};
    if (setup.config.noiseDirection == NoiseDirection::Vertical)
        return tangent.z * tangent.z == 1 ? VECTOR3{0, 1, 0} : Cross({0, 0, 1}, tangent);
    if (tangent.y * tangent.y != 1)
        return Cross({0, 1, 0}, tangent);
    const float x = DrawComponent();
    const float z = DrawComponent();
    return VECTOR3{x, 0, z}.Normalized();
}

VECTOR3 DrawDisplacement(const VECTOR3& tangent, const BeamSetup& setup)
{
    const BEAM_CONFIG& config = setup.config;
    const auto drawAmplitude = [&config] {
        const auto [low, high] =
            std::minmax({config.displacementFrom, config.rangeOn ? config.displacementTo : config.displacementFrom});
        return RandomFloat(static_cast<float>(low), static_cast<float>(high));
    };
    if (setup.is3d && config.noiseDirection == NoiseDirection::Random) {
        const VECTOR3 direction = DrawPerpendicular(tangent);
        return direction * drawAmplitude();
    }
    const float amplitude = drawAmplitude();
    const VECTOR3 direction = GetSideways(tangent, setup);
    return direction * (RandomDouble(0, 100) > 50 ? -amplitude : amplitude);
}

/// A list that is either absent or has one element for each point.
template <class T>
void TransferOptional(Archive& archive, std::vector<T>& list, std::size_t count)
{
    if (archive.Exchange(!list.empty()))
        archive.TransferElements(list, static_cast<std::int64_t>(count));
}

}  // namespace

bool BEAM_GEOMETRY::LoadKeys(const CKeyArrayPosition& keys, const BeamSetup& wanted) const
{
    return keyCache && setup == wanted && keyCache->HasSamePath(keys);
}

void BEAM_GEOMETRY::Build(const CKeyArrayPosition& keys, const BeamSetup& wanted)
{
    Clear();
    keyCache = std::make_shared<CKeyArrayPosition>(keys);
    setup = wanted;
    const BEAM_CONFIG& config = setup.config;
    const TimedPolyline line = Flatten(keys, {setup.is3d, setup.handleScale});
    if (!(line.length > 0) || !std::isfinite(line.length))
        return;

    const EvenSamples even =
        DividePolyline(line.vertices, line.length, std::clamp(config.pointCount, 1, BEAM_CONFIG::kMaxPoints));
    step = even.spacing;
    for (const PolylineSample& sample : even.samples | std::views::reverse)
        points.push_back(sample.point);
    if (config.grow)
        times = GetArrivalTimes(line, even.samples, setup.framesPerSecond);
    if (!config.noise)
        return;
    // A morphing beam starts on its way from the noise of seed 0 to that of seed 1.
    noise = points;
    if (config.morphing)
        previousNoise = points;
    lastSeed = kNoSeed;
    Update(0, 0);
    if (config.morphing)
        Update(1, 0);
}

void BEAM_GEOMETRY::Update(std::uint32_t seed, float blend)
{
    morph = blend;
    if (noise.empty() || seed == lastSeed)
        return;
    lastSeed = seed;
    // The noise that was reached becomes the one that the beam sets out from.
    if (!previousNoise.empty())
        std::swap(noise, previousNoise);
    Shake(seed, noise);
}

// The path's start, which is the last point, stays where it is.
void BEAM_GEOMETRY::Shake(std::uint32_t seed, std::vector<VECTOR3>& shaken) const
{
    const ScopedRandomSeed scope(seed);
    shaken = points;
    VECTOR3 previous;
    for (std::size_t index = 0; index + 1 < points.size(); ++index) {
        const VECTOR3 point = points[index];
        const VECTOR3 tangent = (previous - point).Normalized() + (point - points[index + 1]).Normalized();
        previous = shaken[index] += DrawDisplacement(tangent.Normalized(), setup);
    }
}

VECTOR3 BEAM_GEOMETRY::GetShownPoint(std::size_t index) const
{
    if (noise.empty())
        return points[index];
    return previousNoise.empty() ? noise[index] : previousNoise[index] + (noise[index] - previousNoise[index]) * morph;
}

void BEAM_GEOMETRY::BuildPoints(std::uint32_t age, StripLine& line) const
{
    const auto fromStart = [this](const VECTOR3& point) {
        const VECTOR3 offset = point - points.back();
        return VECTOR3{offset.x, setup.flipY ? -offset.y : offset.y, offset.z};
    };
    line.Start(points.empty() ? VECTOR3{} : fromStart({}));
    for (std::size_t index = 0; index < points.size(); ++index)
        line.Add(fromStart(GetShownPoint(index)));

    line.shownTo = line.GetLength();
    if (times.empty() || age >= times.back())
        return;
    const float grown = std::min(GetGrownLength(age, setup.config.pathOption), line.GetLength());
    if (setup.config.pathOption)
        line.shownTo = grown;
    else
        line.shownFrom = line.GetLength() - grown;
}

float BEAM_GEOMETRY::GetGrownLength(std::uint32_t age, bool fromEnd) const
{
    constexpr float kShortestTip = 0.1f;
    float grown = 0;
    std::uint32_t setOut = 0;
    for (std::size_t passed = 0; passed < times.size(); ++passed) {
        const std::size_t index = fromEnd ? passed : points.size() - 1 - passed;
        const float length = GetShownPoint(index).Distance(index > 0 ? GetShownPoint(index - 1) : VECTOR3{});
        // A point is reached at its time, and the part before it is then whole.
        if (age <= times[passed]) {
            const std::uint32_t span = times[passed] - setOut;
            const float share = span > 0 ? static_cast<float>(age - setOut) / static_cast<float>(span) : 1.0f;
            return grown + std::max(length * share, kShortestTip);
        }
        grown += length;
        setOut = times[passed];
    }
    return grown;
}

void BEAM_GEOMETRY::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        Clear();

    BEAM_GEOMETRY stored = *this;
    archive.Transfer(stored.step);
    archive.TransferList(stored.points);
    const std::size_t count = stored.points.size();
    TransferOptional(archive, stored.times, count);
    archive.Exchange(std::array<std::uint8_t, 92>{});  // reserved
    archive.Exchange(points.empty() ? VECTOR3{} : points.back());
    archive.Transfer(stored.lastSeed);
    archive.Require(archive.Exchange(static_cast<std::uint32_t>(count)) == count, "beam noise of another length");
    TransferOptional(archive, stored.noise, count);
    TransferOptional(archive, stored.previousNoise, count);
    stored.setup.flipY = archive.Exchange(setup.flipY ? -1.0f : 1.0f) < 0;
    *this = std::move(stored);
}

}  // namespace Zuverida
