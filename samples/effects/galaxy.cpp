// A picture shape in 3D: stars are born on a turning spiral, and orbit with it.

#include "engine/model/shapes/picture_shapes.h"
#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

/// One turn takes the length of the loop.
constexpr float kDegreesPerSecond = 360.0f / (kLoopEnd - kLoopStart);

Paint PaintSpiral(VECTOR2 p)
{
    const float radius = p.Length();
    const float phase = std::atan2(p.y, p.x) - 2.7f * std::log(radius + 0.08f);
    const float arms = std::pow(std::abs(std::cos(phase)), 9.0f) * Ramp(Noise(p * 7, 1), 0.1f, 0.7f);
    const float density = (0.05f + 0.8f * arms) * Ramp(radius, 1, 0.45f) + Bell(radius, 0.16f);
    const VECTOR3 young = Mix(Rgb(0x5080FF), Rgb(0xFF60C8), Ramp(Noise(p * 9, 7), 0.55f, 0.7f));
    return {Mix(Rgb(0xFFC880), young, Ramp(radius, 0.08f, 0.4f)) * std::min(density, 1.0f), 1};
}

void AddDisc(CFolder& group)
{
    CParticleSystemLib& disc = AddEmitter(group, "Disc");
    auto& shape = static_cast<CEmiterTypeImageLib&>(SetShape(disc, ShapeKind::Image, 250, 0, true));
    shape.SetProbability(true);
    shape.SetTint(true);
    shape.SetPicture(MakePictureFile(PaintPicture(256, 256, PaintSpiral), "spiral.png"));
    SetSecondCurve(shape.sizeCurve, {{0, 0}, {100, kDegreesPerSecond * kDurationSeconds}});
    SetConstant(disc.Curve(EmitterParam::Tint), 100);
    SetRange(disc.turningAngle, 0, 360);
    disc.heightFactorFrom = -1;

    const auto addType = [&disc](const char* name) {
        return TypeBuilder(disc, name)
            .Additive()
            .Life(3, kLoopStart)
            .Velocity(0, 3)
            .Orbit(kDegreesPerSecond, kDegreesPerSecond)
            .VisibilityOverLife({{0, 0}, {25, 100}, {75, 100}, {100, 0}});
    };
    addType("Nebula").Pictures(Sprites::Puffs()).Number(5).Size(40, 80).Visibility(14, 22);
    addType("Star").Picture(Sprites::Spark()).Number(22).Size(4, 11);
    addType("Giant").Picture(Sprites::Flare()).Number(0.3f).Size(16, 36);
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
    SetOrbit(group, 48, 1);
    AddSky(group);
    AddDisc(group);
    TypeBuilder core = AddScenery(group, "Core", Sprites::Glow(), {}, 210);
    core.Additive().Colours({0xFFD8A0}).Visibility(70).Get().GetOwner().shapes.GetCurrent().Set3d(true);
}

}  // namespace Zuverida
