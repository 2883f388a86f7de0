// One emitter with both blendings. All particles spread from a point, and rise by a negative weight.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

Paint PaintLog(VECTOR2 p, VECTOR2 foot, VECTOR2 top, float radius)
{
    if (DistanceToSegment(p, foot, top) > radius * 1.3f)
        return {};
    const VECTOR2 axis = (top - foot).Normalized();
    const VECTOR2 along{Dot(p - foot, axis), Dot(p - foot, {axis.y, -axis.x})};
    const float bark = Noise({along.x * 7, along.y * 45 + foot.x * 9}, 1);
    const float roundness = Ramp(std::abs(along.y), radius * 1.2f, 0);
    const float heat = Bell((p - VECTOR2{0, -0.05f}).Length(), 0.42f);
    const VECTOR3 wood = Mix(Rgb(0x120805), Rgb(0x6A3418), bark * roundness);
    const float cracks = (0.35f * roundness + Bell(Noise({along.x * 9, along.y * 34}, 4) - 0.5f, 0.05f)) * heat * 0.75f;
    const float distance = DistanceToSegment(p, foot, top) + 0.02f * (bark - 0.5f);
    return {Mix(wood, Rgb(0xFF7A18), cracks), Ramp(distance, radius, radius - 0.012f)};
}

Paint PaintStone(VECTOR2 p, int number, VECTOR2 centre)
{
    const float radius = 0.1f + 0.035f * Scatter(number, 1);
    const VECTOR2 q{(p.x - centre.x) / radius, (p.y - centre.y) / radius * 1.5f};
    if (q.LengthSquared() > 1.5f)
        return {};
    const float grain = Noise(q * 1.3f, number);
    const float towardsFire = Dot(q, VECTOR2{-centre.x, -0.7f}.Normalized()) + grain - 0.5f;
    return {Mix(Rgb(0x0F0B0C), Rgb(0xB0602C), Ramp(towardsFire, -0.5f, 1.5f)),
            Ramp(q.Length() + 0.4f * (grain - 0.5f), 1, 0.9f)};
}

Paint PaintHearth(VECTOR2 p)
{
    Paint paint = Paint{Rgb(0x120805)}
                      .Under(PaintLog(p, {-0.6f, 0.1f}, {0.1f, -0.17f}, 0.065f))
                      .Under(PaintLog(p, {0.62f, 0.11f}, {-0.05f, -0.2f}, 0.07f))
                      .Under(PaintLog(p, {-0.3f, 0.2f}, {0.06f, -0.2f}, 0.07f))
                      .Under(PaintLog(p, {0.3f, 0.21f}, {0.0f, -0.1f}, 0.065f));
    // From the outside in, so that nearer stones cover those behind.
    for (const int place : {-4, 4, -3, 3, -2, 2, -1, 1, 0}) {
        const float angle = 0.33f * static_cast<float>(place);
        paint = paint.Under(PaintStone(p, place + 5, {0.8f * std::sin(angle), 0.09f + 0.19f * std::cos(angle)}));
    }
    return paint;
}

void AddEmbers(CParticleSystemLib& fire)
{
    TypeBuilder(fire, "Embers")
        .Picture(Sprites::Spark())
        .Additive()
        .Colours({0xFFF0B0, 0xFFA838, 0xFF5010})
        .Number(1.6f)
        .Life(2, 4)
        .Size(7, 16)
        .Velocity(30, 110)
        .Weight(-130, -70)
        .Wander(160)
        .Offset({0, -30, 0})
        .VisibilityOverLife({{0, 0}, {10, 100}, {50, 100}, {60, 45}, {70, 100}, {100, 0}});
    TypeBuilder(fire, "Sparks")
        .Picture(Sprites::Streak())
        .Additive()
        .Colours({0xFFF0B0, 0xFFA030, 0xFF5010})
        .Trail(60)
        .Number(0.25f)
        .Life(1, 1.8f)
        .Size(4, 6)
        .Velocity(90, 170)
        .Weight(-260, -170)
        .Wander(170)
        .Offset({0, -30, 0})
        .VisibilityOverLife({{0, 100}, {70, 100}, {100, 0}});
}

/// Flames swell outwards and then draw in again, which gives the fire its tip.
TypeBuilder AddFlames(CParticleSystemLib& fire, std::string name)
{
    return TypeBuilder(fire, std::move(name))
        .Pictures(Sprites::Flames())
        .Additive()
        .Turned(350, 370)
        .Spin(15)
        .Wander(30)
        .VelocityOverLife({{0, 100}, {25, 30}, {50, -25}, {100, -25}})
        .WeightOverLife({{0, 15}, {100, 190}})
        .SizeOverLife({{0, 50}, {30, 100}, {100, 30}})
        .VisibilityOverLife({{0, 0}, {22, 100}, {65, 75}, {100, 0}});
}

void AddSmoke(CParticleSystemLib& fire)
{
    TypeBuilder(fire, "Smoke")
        .Pictures(Sprites::Puffs())
        .Colours({0xB05A28, 0x6A5048, 0x4C4A54, 0x3A3C48})
        .Turned(0, 360)
        .Number(0.35f)
        .Life(3.5f, 4.8f)
        .Size(100, 150)
        .Velocity(10, 35)
        .Weight(-95, -70)
        .Spin(35)
        .Wander(60)
        .Visibility(30, 45)
        .Offset({0, -170, 0})
        .SizeOverLife({{0, 70}, {100, 210}})
        .VisibilityOverLife({{0, 0}, {20, 100}, {55, 65}, {100, 0}});
}

}  // namespace

void AddCampfire(CFolder& root)
{
    CParticleSystemLib& fire = AddEmitter(root, "Campfire", {0, 225});
    SetBackground(fire, 0x090A12);
    SetRange(fire.emissionRange, -10, 190);
    fire.createInPortions = false;

    TypeBuilder(fire, "Light")
        .Picture(Sprites::Glow())
        .Additive()
        .Colours({0xFF5A14})
        .Offset({0, -60, 0})
        .Number(0.12f)
        .Life(0.5f, 0.9f)
        .Size(620, 760)
        .Visibility(14, 20)
        .VisibilityOverLife({{0, 0}, {40, 100}, {100, 0}});
    AddFlames(fire, "Licks")
        .Colours({0xFFB050, 0xFF7018, 0xE04008})
        .Number(1.2f)
        .Life(0.7f, 1)
        .Size(35, 60)
        .Velocity(150, 600)
        .Weight(-90, -50)
        .Visibility(40, 60)
        .Offset({0, 62, 0});
    AddStill(fire, "Hearth", MakePictureFile(PaintPicture(400, 160, PaintHearth), "hearth.png"), 440)
        .Offset({0, 20, 0});
    AddEmbers(fire);
    AddFlames(fire, "Flames")
        .Colours({0xFF9050, 0xFF682A, 0xF04416, 0x901808})
        .Number(2.2f)
        .Life(0.9f, 1.6f)
        .Size(75, 125)
        .Velocity(80, 330)
        .Weight(-240, -130)
        .Visibility(36, 54);
    AddSmoke(fire);
}

}  // namespace Zuverida
