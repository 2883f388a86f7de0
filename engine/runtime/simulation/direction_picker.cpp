#include "engine/runtime/simulation/direction_picker.h"

#include "engine/model/shapes/shape.h"
#include "engine/runtime/state/dimension.h"

namespace Zuverida {
namespace {

std::uint32_t CountSteps(int discrete, bool bothSenses)
{
    return static_cast<std::uint32_t>(std::clamp(discrete, 0, CDimensionSystem::kMostParticles)) * (bothSenses ? 2 : 1);
}

}  // namespace

DirectionPicker::DirectionPicker(const DirectionSettings& settings, const CEmiterTypeLib& shape,
                                 BirthCounters& counters)
    : settings(settings), counters(counters), inward(shape.IsInward()), outward(shape.IsOutward()),
      directionCount(CountSteps(settings.discreteDirections, inward && outward)),
      heightCount(CountSteps(settings.discreteHeights, inward && outward))
{
}

std::int64_t DirectionPicker::GetMultiplier() const
{
    const std::int64_t product = std::int64_t{std::max(directionCount, 1u)} * std::max(heightCount, 1u);
    return std::min<std::int64_t>(product, CDimensionSystem::kMostParticles);
}

BirthDirection DirectionPicker::Pick(bool withElevation)
{
    BirthDirection result;
    PickAngle(result);
    if (withElevation)
        PickElevation(result);
    return result;
}

void DirectionPicker::PickAngle(BirthDirection& result)
{
    float degrees = 0;
    bool reversed = false;
    if (directionCount != 0) {
        const std::uint32_t place = ++counters.direction % directionCount;
        const float step = (settings.degrees.high - settings.degrees.low) / static_cast<float>(directionCount);
        degrees = static_cast<float>(place) * step + settings.degrees.low;
        if (heightCount != 0 && place == directionCount - 1)
            ++counters.height;
        reversed = HeadsInward(place + (heightCount != 0 ? counters.height : 0));
    } else {
        degrees = settings.degrees.Draw();
        reversed = HeadsInward(heightCount != 0 ? counters.height : 1);
    }
    result.shapeAngle = degrees * DEG_TO_RAD;
    result.direction = ToMotionAngle(inward || outward ? degrees + (reversed ? 180 : 0) : settings.degrees.Draw());
}

void DirectionPicker::PickElevation(BirthDirection& result)
{
    const bool radial = inward || outward;
    const std::uint32_t directionTurn = directionCount != 0 ? counters.direction : 1;
    float shapeHeight = 0;
    float height = 0;
    if (heightCount != 0) {
        if (directionCount == 0)
            ++counters.height;
        const std::uint32_t place = counters.height % heightCount;
        const float span = settings.heights.high - settings.heights.low;
        const float step = settings.discreteHeights > 1 ? span / static_cast<float>(heightCount - 1) : 0;
        shapeHeight = static_cast<float>(place) * step + settings.heights.low;
        height = !radial ? settings.heights.Draw() : HeadsInward(place + directionTurn) ? -shapeHeight : shapeHeight;
    } else {
        height = settings.heights.Draw();
        shapeHeight = radial ? height : settings.heights.Draw();
        if (HeadsInward(directionTurn))
            height = -height;
    }
    // Shapes work with y pointing down.
    result.shapeElevation = -shapeHeight * HALF_PI;
    result.vertical = height * HALF_PI;
}

}  // namespace Zuverida
