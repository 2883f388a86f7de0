// A keyed path: the emitter follows its track, and leaves its particles behind.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

constexpr int kFramesPerSecond = 60;

/// A knot with three loops.
void KeyFlight(CParticleSystemLib& comet)
{
    constexpr int kPointCount = 10;
    std::array<VECTOR3, kPointCount> points;
    for (int number = 0; number < kPointCount; ++number) {
        const float angle = TWO_PI * static_cast<float>(number) / kPointCount;
        points[number] = {82 * (std::sin(angle) + 2 * std::sin(2 * angle)),
                          92 * (std::cos(angle) - 2 * std::cos(2 * angle)) + 30, 0};
    }
    comet.timelineRate = kFramesPerSecond;
    SetClosedPath(comet.GetTrack(false), points, kLoopStart * kFramesPerSecond / kPointCount,
                  kDurationSeconds / kLoopStart);
}

}  // namespace

void AddComet(CFolder& root)
{
    CParticleSystemLib& comet = AddEmitter(root, "Comet");
    SetBackground(comet, 0x050814);
    comet.updateRate = comet.creationRate = kFramesPerSecond;
    SetShape(comet, ShapeKind::Circle, 0, 7);
    SetRange(comet.turningAngle, 0, 360);
    KeyFlight(comet);

    const auto rainbow = {0xFFF0C0u, 0xFFA030u, 0xFF4080u, 0xA040FFu, 0x3070FFu, 0x20D0E0u};
    TypeBuilder(comet, "Mist")
        .Pictures(Sprites::Puffs())
        .Additive()
        .Colours(rainbow)
        .Number(1)
        .Life(3.6f, 4)
        .Size(70, 100)
        .Velocity(0, 8)
        .Spin(30)
        .Visibility(26)
        .SizeOverLife({{0, 45}, {25, 90}, {100, 140}})
        .VisibilityOverLife({{0, 100}, {60, 65}, {100, 0}});
    TypeBuilder(comet, "Stardust")
        .Picture(Sprites::Spark())
        .Additive()
        .Colours(rainbow)
        .Number(5)
        .Life(3, 4)
        .Size(6, 15)
        .Velocity(0, 70)
        .Weight(0, 6)
        .VelocityOverLife({{0, 100}, {30, 25}, {100, 10}})
        .VisibilityOverLife({{0, 100}, {70, 90}, {100, 0}});
    TypeBuilder(comet, "Star")
        .Picture(Sprites::Flare())
        .Additive()
        .Colours({0xFFFFFF, 0xFFD0E8, 0xB0D8FF})
        .Number(0.4f)
        .Life(1.5f, 3.5f)
        .Size(20, 46)
        .Velocity(5, 30)
        .Spin(90)
        .SizeOverLife({{0, 100}, {25, 40}, {50, 100}, {70, 35}, {85, 70}, {100, 0}});
    TypeBuilder(comet, "Head")
        .Picture(Sprites::Glow())
        .Additive()
        .Colours({0xFFFFFF, 0xFFC060})
        .Number(1)
        .Life(0.45f)
        .Size(85)
        .Visibility(35)
        .SizeOverLife({{0, 100}, {100, 15}});
}

}  // namespace Zuverida
