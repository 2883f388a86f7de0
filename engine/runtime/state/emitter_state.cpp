#include "engine/runtime/state/emitter_state.h"

#include "engine/base/colour.h"
#include "engine/base/random.h"

#include <cstdlib>

namespace Zuverida {
namespace {

/// Random mode draws its seeds from the C run-time's generator, so that a host that seeds it with `srand` plays the
/// same runs again.
std::uint32_t RandomModeSeed()
{
    return static_cast<std::uint32_t>(std::rand());
}

}  // namespace

EmitterTurn EmitterTurn::Of(const Placement& placement)
{
    const float radians = placement.angle * DEG_TO_RAD;
    return {placement.angle, -FastSin(-radians), FastCos(-radians), placement.orientation,
            MatrixFromQuaternion(placement.orientation)};
}

VECTOR3 EMITTER_TRANSFORM::ToLocal(const VECTOR3& scene) const
{
    return scale == 0 ? VECTOR3{} : (scene - position - scaledOffset) / scale;
}

void EmitterClock::Rewind()
{
    lifePercent = nextEmissionPercent = 0;
    time = totalTime = frameTime = 0;
    endTime = -1;
}

void EmitterClock::BeginRun()
{
    Rewind();
    intervalStepCount = 0;
    finished = activeThisStep = false;
}

void FixedStepClock::StartAt(double start)
{
    baseTime = time = shownStepTime = nextStepTime = start;
    stepsShown = stepsDone = 0;
}

int FixedStepClock::SnapToSteps(double stepLength)
{
    constexpr double kTolerance = 0.001;
    constexpr double kMostSteps = 2e9;

    const double exact = ClampFinite((time - baseTime) / stepLength, 0.0, kMostSteps);
    int steps = static_cast<int>(exact);
    if (steps + 1 - exact < kTolerance)
        ++steps;
    if (exact - steps < kTolerance)
        time = baseTime + steps * stepLength;
    return steps;
}

float FixedStepClock::GetBlend() const
{
    const double length = nextStepTime - shownStepTime;
    return length == 0 ? 0 : static_cast<float>(ClampFinite((time - shownStepTime) / length, 0.0, 1.0));
}

void EmitterSeed::SetRandomMode(bool random)
{
    fixedSeed = !random;
    if (random) {
        seed = RandomModeSeed();
        SetRandomSeed(seed);
    }
}

void EmitterSeed::BeginRun(std::uint32_t storedSeed)
{
    if (fixedSeed)
        seed = storedSeed;
    else
        seed = previousSeed = RandomModeSeed();
    SetRandomSeed(seed);
}

void EmitterSeed::BeginStep()
{
    SetRandomSeed(++seed);
}

void EmitterSeed::EndStep()
{
    seed = GetRandomSeed();
}

void EmitterTint::UpdateBirthTint(float strength)
{
    const auto scaled = [strength](int channel) { return TruncateToInt(channel * strength) & 0xFF; };
    const std::uint32_t colour = strength > 0
                                     ? MakeColor(scaled(GetColorRed(baseColour)), scaled(GetColorGreen(baseColour)),
                                                 scaled(GetColorBlue(baseColour)))
                                     : birthTint >> 8;
    birthTint = colour << 8 | scaled(255);
}

void EmitterBounds::CountStep()
{
    if (countdown > 0)
        --countdown;
    else if (period != 0)
        requested = true;
}

bool EmitterBounds::TakeRequest()
{
    if (!requested)
        return false;
    requested = false;
    countdown = std::max(period, 1) - 1;
    return true;
}

}  // namespace Zuverida
