// Beams: each particle is a bolt that points the way in which it creeps, shaken by noise.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

constexpr VECTOR2 kCentre{0, -40};
constexpr float kRadius = 240;
/// The globe's radius within its picture.
constexpr float kGlass = 0.9f;

Paint PaintGlass(VECTOR2 p)
{
    const float beyond = p.Length() - kGlass;
    const float rim = beyond < 0 ? 0.08f + 0.4f * Bell(beyond, 0.12f) : 0.3f * Bell(beyond, 0.035f);
    const float window = Bell(beyond + 0.11f, 0.03f) * Ramp(Dot(p.Normalized(), {-0.64f, -0.77f}), 0.88f, 1);
    return Paint{Rgb(0x7850E8), rim}.Under({Rgb(0xD8D0FF), 0.45f * window + 0.4f * Bell(beyond, 0.01f)});
}

Paint PaintStand(VECTOR2 p)
{
    const float halfWidth = 0.66f + 0.3f * Ramp(p.y, -0.5f, 0.5f);
    const float shine = Bell(p.x / halfWidth + 0.35f, 0.4f) * Ramp(p.y, 0.7f, -0.4f);
    const float sag = 0.1f * (1 - p.x * p.x / (halfWidth * halfWidth));
    return {Mix(Rgb(0x181428), Rgb(0x60508C), shine),
            Ramp(std::abs(p.x) - halfWidth, 0.01f, -0.01f) * Ramp(std::abs(p.y - sag + 0.04f), 0.32f, 0.3f)};
}

TypeBuilder AddBolts(CParticleSystemLib& emitter, std::string name)
{
    return TypeBuilder(emitter, std::move(name))
        .Picture(Sprites::Filament())
        .Additive()
        .Velocity(2)
        .VisibilityOverLife({{0, 0}, {8, 100}, {40, 65}, {60, 100}, {100, 0}});
}

}  // namespace

void AddPlasmaGlobe(CFolder& root)
{
    CFolder& group = AddGroup(root, "Plasma globe", 0x07050F);

    AddScenery(group, "Glass", MakePictureFile(PaintPicture(256, 256, PaintGlass), "glass.png"), kCentre,
               2 * kRadius / kGlass)
        .Additive();

    CParticleSystemLib& plasma = AddEmitter(group, "Plasma", kCentre);
    SetRange(plasma.turningAngle, 0, 360);
    TypeBuilder(plasma, "Haze")
        .Pictures(Sprites::Puffs())
        .Additive()
        .AnyColourOf({0x5020C0, 0xB020A0})
        .Number(0.25f)
        .Life(2.5f)
        .Size(170, 230)
        .Velocity(25, 55)
        .Spin(30)
        .Visibility(20)
        .VisibilityOverLife({{0, 0}, {30, 100}, {100, 0}});
    AddBolts(plasma, "Thread")
        .Beam(kRadius - 6, 20, 10, 16)
        .AnyColourOf({0x6050FF, 0xE050FF})
        .Number(0.8f)
        .Life(0.3f, 0.7f)
        .Size(10, 16)
        .Visibility(40, 70);
    CParticlesLib& bolt = AddBolts(plasma, "Bolt")
                              .Beam(kRadius - 4, 15, 13, 12)
                              .AnyColourOf({0x90B8FF, 0xD8A8FF})
                              .Number(0.28f)
                              .Life(0.6f, 1.3f)
                              .Size(26, 38);

    // Born on a circle at the glass, in the direction of its bolt.
    SetShape(bolt, ShapeKind::Circle, kRadius - 4, kRadius - 4).SetOutward(true);
    SetConstant(bolt.emissionRange, 0);
    TypeBuilder(bolt, "Contact")
        .Picture(Sprites::Spark())
        .Additive()
        .Colours({0xFF70D8})
        .Number(0.7f)
        .Life(0.15f)
        .Size(35, 75)
        .Visibility(55)
        .VisibilityOverLife({{0, 100}, {100, 0}})
        .Get()
        .useParentDirection = true;

    TypeBuilder(plasma, "Electrode")
        .Picture(Sprites::Glow())
        .Additive()
        .Colours({0xFF80E0})
        .Number(0.5f)
        .Life(0.3f)
        .Size(110, 160)
        .Visibility(60)
        .VisibilityOverLife({{0, 0}, {50, 100}, {100, 0}});
    AddScenery(group, "Stand", MakePictureFile(PaintPicture(160, 64, PaintStand), "stand.png"), {0, 235}, 300);
}

}  // namespace Zuverida
