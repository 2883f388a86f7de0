// A picture shape: particles are born on the bright pixels of a picture, and take their colours.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

/// How far out `p` lies in an oval wing that starts at the body: 1 on its edge.
float PlaceInWing(VECTOR2 p, float degrees, float length, float width)
{
    const VECTOR2 axis{std::cos(degrees * DEG_TO_RAD), -std::sin(degrees * DEG_TO_RAD)};
    const float along = Dot(p, axis) / length, across = Dot(p, {axis.y, -axis.x}) / width;
    return along <= 0 ? 2 : Length2D(2 * along - 1, across / (0.35f + 0.85f * along));
}

VECTOR3 PaintWing(VECTOR2 p, float place, std::uint32_t root, std::uint32_t tip)
{
    const float veins = Ramp(std::abs(std::sin(std::atan2(p.y, p.x) * 9)), 0.25f, 0.55f);
    const VECTOR3 scales =
        Mix(Rgb(root), Rgb(tip), Ramp(p.Length(), 0.15f, 0.85f)) * (0.85f * veins * Ramp(place, 0.84f, 0.76f));
    return place > 0.94f ? Rgb(0xFFB850) : scales;
}

Paint PaintButterfly(VECTOR2 point)
{
    const VECTOR2 p{std::abs(point.x), point.y};
    const float feeler = std::min(DistanceToSegment(p, {0, -0.2f}, {0.06f, -0.45f}),
                                  DistanceToSegment(p, {0.06f, -0.45f}, {0.16f, -0.6f}));
    if (feeler < 0.008f || Length2D(p.x / 0.035f, (p.y - 0.1f) / 0.33f) < 1)
        return {Rgb(0xE0B070), 1};
    if (const float place = PlaceInWing(p, 36, 1.1f, 0.4f); place < 1)
        return {PaintWing(p, place, 0x20F0FF, 0x4050FF), 1};
    if (const float place = PlaceInWing(p, -44, 0.9f, 0.35f); place < 1)
        return {PaintWing(p, place, 0x7050FF, 0xFF40B0), 1};
    return {{}, 1};
}

}  // namespace

void AddButterfly(CFolder& root)
{
    CParticleSystemLib& butterfly = AddEmitter(root, "Butterfly");
    SetBackground(butterfly, 0x080614);
    SetPictureShape(butterfly, MakePictureFile(PaintPicture(256, 256, PaintButterfly), "butterfly.png"), 205, 12);
    TintByShape(butterfly);

    TypeBuilder(butterfly, "Sheen")
        .Picture(Sprites::Glow())
        .Additive()
        .Number(6)
        .Life(1.5f)
        .Size(35, 60)
        .Visibility(22)
        .VisibilityOverLife({{0, 0}, {50, 100}, {100, 0}});
    TypeBuilder(butterfly, "Scale")
        .Picture(Sprites::Spark())
        .Additive()
        .Number(80)
        .Life(0.9f, 1.6f)
        .Size(9, 17)
        .Velocity(0, 3)
        .VisibilityOverLife({{0, 0}, {20, 100}, {70, 100}, {100, 0}});
    TypeBuilder(butterfly, "Twinkle")
        .Picture(Sprites::Flare())
        .Additive()
        .Number(1.2f)
        .Life(0.7f)
        .Size(40, 85)
        .Spin(60)
        .SizeOverLife({{0, 0}, {40, 100}, {100, 0}});
    TypeBuilder(butterfly, "Dust")
        .Picture(Sprites::Spark())
        .Additive()
        .Number(4)
        .Life(2.5f, 4)
        .Size(8, 15)
        .Velocity(5, 22)
        .Weight(30, 70)
        .Wander(90)
        .WeightOverLife({{0, 0}, {100, 150}})
        .VisibilityOverLife({{0, 0}, {20, 100}, {100, 0}});
}

}  // namespace Zuverida
