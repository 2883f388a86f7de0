// Pictures that lie flat, stand upright or face the camera, and trails that wind through space.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

constexpr float kFloorY = -190;
constexpr float kRadius = 190;

/// A few strokes between the points of a small grid, which differ from one sign to the next.
float DistanceToRune(VECTOR2 p)
{
    constexpr int kRuneCount = 24;
    const float turn = (std::atan2(p.y, p.x) / TWO_PI + 0.5f) * kRuneCount;
    const int rune = static_cast<int>(turn);
    const VECTOR2 inCell{(turn - static_cast<float>(rune) - 0.5f) * 0.22f, p.Length() - 0.85f};
    const auto corner = [rune](int number) {
        return VECTOR2{number % 2 == 0 ? -0.035f : 0.035f, 0.045f * std::floor(2.99f * Scatter(rune, number) - 1)};
    };
    return std::min({DistanceToSegment(inCell, {corner(0).x, -0.045f}, {corner(0).x, 0.045f}),
                     DistanceToSegment(inCell, corner(0), corner(1)), DistanceToSegment(inCell, corner(1), corner(2))});
}

float SigilAt(VECTOR2 p)
{
    const float radius = p.Length();
    float distance = std::min({std::abs(radius - 0.95f), std::abs(radius - 0.75f), std::abs(radius - 0.3f)});
    if (radius < 0.75f)
        distance = std::min(distance, DistanceToSegment(FoldIntoSector(p, 8), {0.75f, 0}, {0.375f, 0.155f}));
    else if (radius < 0.95f)
        distance = std::min(distance, DistanceToRune(p));
    return (Bell(distance, 0.009f) + 0.25f * Bell(distance, 0.035f)) * Ramp(radius, 1, 0.97f);
}

/// For a picture eight times as high as it is wide. It stands on its middle.
float RayAt(VECTOR2 p)
{
    return Bell(p.x, 0.4f) * Ramp(p.y, -8, 1) * Ramp(p.y, 0.1f, -0.3f);
}

CParticleSystemLib& AddRing(CFolder& group, std::string name, float inner, float outer)
{
    CParticleSystemLib& ring = AddEmitter(group, std::move(name));
    SetShape(ring, ShapeKind::Circle, inner, outer, true);
    ring.heightFactorFrom = ring.heightFactorTo = 0;
    ring.GetTrack(true).GetTransform().position.value = {0, kFloorY, 0};
    return ring;
}

void AddFloor(CFolder& group)
{
    CParticleSystemLib& floor = AddRing(group, "Floor", 0, 0);
    const auto addFlat = [&floor](const char* name) {
        return TypeBuilder(floor, name).Additive().Facing(ParticleOrientation::FacingY);
    };
    addFlat("Light")
        .Picture(Sprites::Glow())
        .Colours({0x1060D0})
        .Single()
        .Life(kDurationSeconds)
        .Size(4 * kRadius)
        .Visibility(70);
    // It has made a whole number of turns when it is born again.
    addFlat("Sigil")
        .Picture(PaintAlpha(320, 320, SigilAt), "sigil.png")
        .Colours({0x70F0FF})
        .Single()
        .Life(30)
        .Size(2.65f * kRadius)
        .Set(ParticleParam::Spin, 12);
    addFlat("Wave")
        .Picture(Sprites::Ring())
        .Colours({0x40E0FF, 0x8050FF})
        .Number(0.04f)
        .Life(3.5f)
        .Size(2.3f * kRadius)
        .Weight(-130)
        .SizeOverLife({{0, 100}, {100, 55}})
        .VisibilityOverLife({{0, 0}, {10, 55}, {100, 0}});
}

}  // namespace

void AddPortal(CFolder& root)
{
    CFolder& group = AddGroup(root, "Portal", 0x040810);
    SetOrbit(group, 24, 1);
    AddFloor(group);

    CParticleSystemLib& rim = AddRing(group, "Rim", kRadius - 8, kRadius);
    TypeBuilder(rim, "Ray")
        .Picture(PaintAlpha(16, 128, RayAt), "ray.png")
        .Additive()
        .Facing(ParticleOrientation::AroundY)
        .AnyColourOf({0x20C0FF, 0x4060FF})
        .Number(2)
        .Life(1, 2)
        .Size(50, 130)
        .Visibility(12, 22)
        .VisibilityOverLife({{0, 0}, {40, 100}, {100, 0}});
    TypeBuilder(rim, "Ribbon")
        .Picture(Sprites::Streak())
        .Additive()
        .Colours({0x80FFF0, 0x50A0FF, 0xD070FF})
        .Trail(260)
        .Number(0.22f)
        .Life(3, 4)
        .Size(9, 16)
        .Weight(-140, -100)
        .Orbit(70, 100)
        .VisibilityOverLife({{0, 0}, {10, 100}, {70, 100}, {100, 0}});
    TypeBuilder(AddRing(group, "Motes", 0, kRadius), "Mote")
        .Picture(Sprites::Flare())
        .Additive()
        .Colours({0xC0FFFF, 0x60C0FF, 0xD080FF})
        .Number(2.2f)
        .Life(2, 4)
        .Size(8, 24)
        .Weight(-150, -40)
        .Orbit(20, 60)
        .VisibilityOverLife({{0, 0}, {15, 100}, {70, 80}, {100, 0}});
}

}  // namespace Zuverida
