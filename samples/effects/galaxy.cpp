// A picture shape in 3D: stars are born on a turning spiral, and orbit with it.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

/// One turn takes the length of the loop.
constexpr float kDegreesPerSecond = 360.0f / (kLoopEnd - kLoopStart);

Paint PaintSpiral(VECTOR2 p)
{
    const float radius = p.Length();
    const float phase = std::atan2(p.y, p.x) - 4.4f * std::log(radius + 0.15f);
    const float arms = std::pow(std::abs(std::cos(phase)), 5.0f) * Ramp(Noise(p * 7, 1), -0.1f, 0.6f);
    const float density = (0.1f + arms) * Ramp(radius, 1, 0.6f) + 0.4f * Bell(radius, 0.16f);
    const VECTOR3 young = Mix(Rgb(0x70A0FF), Rgb(0xFF70C8), Ramp(Noise(p * 9, 7), 0.55f, 0.7f));
    return {Mix(Rgb(0xFFC880), young, Ramp(radius, 0.08f, 0.4f)) * std::min(density, 1.0f), 1};
}

void AddDisc(CFolder& group)
{
    CParticleSystemLib& disc = AddEmitter(group, "Disc");
    CEmiterTypeLib& shape =
        SetPictureShape(disc, MakePictureFile(PaintPicture(192, 192, PaintSpiral), "spiral.png"), 330);
    shape.Set3d(true);
    SetSecondCurve(shape.sizeCurve, {{0, 0}, {100, kDegreesPerSecond * kDurationSeconds}});
    TintByShape(disc);
    SetRange(disc.turningAngle, 0, 360);
    disc.heightFactorFrom = -1;

    const auto addType = [&disc](const char* name) {
        return TypeBuilder(disc, name)
            .Additive()
            .Life(3, kLoopStart)
            .Velocity(0, 6)
            .Orbit(-kDegreesPerSecond, -kDegreesPerSecond)
            .VisibilityOverLife({{0, 0}, {25, 100}, {75, 100}, {100, 0}});
    };
    addType("Nebula").Pictures(Sprites::Puffs()).Number(7).Size(55, 100).Visibility(9, 14);
    addType("Star").Picture(Sprites::Spark()).Number(24).Size(5, 12);
    addType("Giant").Picture(Sprites::Flare()).Number(0.3f).Size(20, 44);
}

void AddSky(CFolder& group)
{
    CParticleSystemLib& sky = AddEmitter(group, "Sky");
    SetShape(sky, ShapeKind::Circle, 300, 600, true);
    sky.shapeChange = false;
    TypeBuilder(sky, "Star")
        .Picture(Sprites::Spark())
        .Additive()
        .AnyColourOf({0xA0C0FF, 0xFFFFFF, 0xFFD8B0})
        .Number(3)
        .Life(3, kLoopStart)
        .Size(3, 9)
        .VisibilityOverLife({{0, 0}, {30, 90}, {70, 90}, {100, 0}});
}

}  // namespace

void AddGalaxy(CFolder& root)
{
    CFolder& group = AddGroup(root, "Galaxy", 0x03040C);
    SetOrbit(group, 52, 1);
    CParticleSystemLib& core = AddEmitter(group, "Core");
    SetShape(core, ShapeKind::Point, 0, 0, true);
    AddStill(core, "Core", Sprites::Spark(), 300).Additive().Colours({0xFFD8A0}).Visibility(80);
    AddDisc(group);
    AddSky(group);
}

}  // namespace Zuverida
