// A group of emitters that mixes both blendings: additive flames and embers before normal smoke.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

constexpr float kHearthY = 225;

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
    const float cracks = Ramp(Noise({along.x * 22, along.y * 30}, 4), 0.5f, 0.72f) * heat;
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

void AddLight(CFolder& group)
{
    CParticleSystemLib& light = AddEmitter(group, "Light", {0, kHearthY - 70});
    TypeBuilder(light, "Flicker")
        .Picture(Sprites::Glow())
        .Additive()
        .Colours({0xFF5A14})
        .Number(0.15f)
        .Life(0.5f, 0.9f)
        .Size(640, 780)
        .Visibility(9, 13)
        .VisibilityOverLife({{0, 0}, {40, 100}, {100, 0}});
}

void AddSmoke(CFolder& group)
{
    CParticleSystemLib& smoke = AddEmitter(group, "Smoke", {0, kHearthY - 170});
    SetShape(smoke, ShapeKind::Line, 70, 0);
    SetRange(smoke.emissionRange, 72, 100);
    SetRange(smoke.turningAngle, 0, 360);
    TypeBuilder(smoke, "Puff")
        .Pictures(Sprites::Puffs())
        .Colours({0xB05A28, 0x6A5048, 0x4C4A54, 0x3A3C48})
        .Number(0.35f)
        .Life(3.5f, 4.8f)
        .Size(90, 130)
        .Velocity(80, 115)
        .Spin(35)
        .Wander(25)
        .Visibility(30, 45)
        .SizeOverLife({{0, 70}, {100, 230}})
        .VisibilityOverLife({{0, 0}, {20, 100}, {55, 65}, {100, 0}});
}

void AddFlames(CFolder& group)
{
    CParticleSystemLib& fire = AddEmitter(group, "Flames", {0, kHearthY - 25});
    SetShape(fire, ShapeKind::Ellipse, 80, 16).SetInward(false);
    SetRange(fire.emissionRange, 80, 100);
    SetRange(fire.turningAngle, 352, 368);
    fire.shapeChange = false;
    fire.createInPortions = false;
    TypeBuilder(fire, "Tongue")
        .Pictures(Sprites::Flames())
        .Additive()
        .Colours({0xFF9A38, 0xFF7418, 0xF0480C, 0x901804})
        .Number(2)
        .Life(0.7f, 1.35f)
        .Size(60, 105)
        .Velocity(130, 230)
        .Wander(18)
        .Spin(20)
        .Visibility(55, 80)
        .VelocityOverLife({{0, 50}, {100, 170}})
        .SizeOverLife({{0, 60}, {30, 100}, {100, 35}})
        .VisibilityOverLife({{0, 0}, {18, 100}, {65, 75}, {100, 0}});
    TypeBuilder(fire, "Core")
        .Pictures(Sprites::Flames())
        .Additive()
        .Colours({0xFFD880, 0xFFA030})
        .Number(0.6f)
        .Life(0.4f, 0.7f)
        .Size(40, 65)
        .Velocity(70, 130)
        .Visibility(40, 55)
        .VisibilityOverLife({{0, 0}, {30, 100}, {100, 0}});
}

void AddEmbers(CFolder& group)
{
    CParticleSystemLib& embers = AddEmitter(group, "Embers", {0, kHearthY - 50});
    SetShape(embers, ShapeKind::Line, 130, 0);
    SetRange(embers.emissionRange, 60, 120);
    TypeBuilder(embers, "Ember")
        .Picture(Sprites::Spark())
        .Additive()
        .Colours({0xFFF0B0, 0xFFA838, 0xFF5010})
        .Number(1)
        .Life(1.5f, 3.6f)
        .Size(6, 15)
        .Velocity(60, 150)
        .Weight(-70, -30)
        .Wander(110)
        .VisibilityOverLife({{0, 0}, {10, 100}, {50, 100}, {60, 45}, {70, 100}, {100, 0}});
    TypeBuilder(embers, "Flying spark")
        .Picture(Sprites::Streak())
        .Additive()
        .Colours({0xFFF0B0, 0xFFA030, 0xFF5010})
        .Trail(55)
        .Number(0.25f)
        .Life(0.9f, 1.7f)
        .Size(4, 6)
        .Velocity(200, 330)
        .Weight(-40)
        .Wander(130)
        .VisibilityOverLife({{0, 100}, {70, 100}, {100, 0}});
}

}  // namespace

void AddCampfire(CFolder& root)
{
    CFolder& group = AddGroup(root, "Campfire", 0x090A12);
    AddLight(group);
    AddSmoke(group);
    AddScenery(group, "Hearth", MakePictureFile(PaintPicture(320, 128, PaintHearth), "hearth.png"), {0, kHearthY}, 380);
    AddFlames(group);
    AddEmbers(group);
}

}  // namespace Zuverida
