// Picture shapes: particles are born on the bright pixels of a picture, and take their colours. Each side's wings
// are a shape of their own that turns to and fro, and all parts follow one keyed flight.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

#include <array>
#include <vector>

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

/// The body and the feelers, which stay still between the wings.
Paint PaintBody(VECTOR2 point)
{
    const VECTOR2 p{std::abs(point.x), point.y};
    const float feeler = std::min(DistanceToSegment(p, {0, -0.2f}, {0.06f, -0.45f}),
                                  DistanceToSegment(p, {0.06f, -0.45f}, {0.16f, -0.6f}));
    if (feeler < 0.008f || Length2D(p.x / 0.035f, (p.y - 0.1f) / 0.33f) < 1)
        return {Rgb(0xE0B070), 1};
    return {{}, 1};
}

/// The two wings of one side, `side` 1 for the right and -1 for the left; the body lies in the middle of the picture,
/// so that a turn of the shape swings them about it.
Paint PaintWings(VECTOR2 point, float side)
{
    if (point.x * side < 0.04f)
        return {{}, 1};
    const VECTOR2 p{std::abs(point.x), point.y};
    if (const float place = PlaceInWing(p, 36, 1.1f, 0.4f); place < 1)
        return {PaintWing(p, place, 0x20F0FF, 0x4050FF), 1};
    if (const float place = PlaceInWing(p, -44, 0.9f, 0.35f); place < 1)
        return {PaintWing(p, place, 0x7050FF, 0xFF40B0), 1};
    return {{}, 1};
}

constexpr int kFramesPerSecond = 60;
/// One beat of the wings: open, closed and open again.
constexpr float kBeatSeconds = 1.25f;
constexpr float kOpenDegrees = 8, kClosedDegrees = 48;
constexpr float kLapSeconds = 10;

/// A lazy figure of eight across the scene, the same for the wings and the body.
void KeyFlight(CParticleSystemLib& part)
{
    constexpr int kPointCount = 8;
    std::array<VECTOR3, kPointCount> points;
    for (int number = 0; number < kPointCount; ++number) {
        const float angle = TWO_PI * static_cast<float>(number) / kPointCount;
        points[number] = {90 * std::sin(angle), 45 * std::sin(2 * angle) - 20, 0};
    }
    part.timelineRate = kFramesPerSecond;
    SetClosedPath(part.GetTrack(false), points, static_cast<int>(kLapSeconds * kFramesPerSecond) / kPointCount,
                  static_cast<int>(kDurationSeconds / kLapSeconds));
}

/// The wings of `side` swing towards the body and back once a beat, as seen from behind the butterfly.
void KeyBeats(CParticleSystemLib& wings, float side)
{
    std::vector<VECTOR2> turns;
    const int halfBeats = static_cast<int>(2 * kDurationSeconds / kBeatSeconds);
    for (int half = 0; half <= halfBeats; ++half) {
        const float degrees = half % 2 == 0 ? kOpenDegrees : kClosedDegrees;
        // A turn back is stored as the same turn forwards, since the curve holds no negative angles.
        turns.push_back({100.0f * static_cast<float>(half) * kBeatSeconds / 2 / kDurationSeconds,
                         side > 0 ? 360 - degrees : degrees});
    }
    SetSecondCurve(wings.shapes.GetCurrent().sizeCurve, turns);
}

/// Sparkling scales on the bright pixels of the shape, with a sheen and a rare twinkle.
void AddScales(CParticleSystemLib& part, float number)
{
    TypeBuilder(part, "Sheen")
        .Picture(Sprites::Glow())
        .Additive()
        .Number(number / 13)
        .Life(1.5f)
        .Size(35, 60)
        .Visibility(22)
        .VisibilityOverLife({{0, 0}, {50, 100}, {100, 0}});
    TypeBuilder(part, "Scale")
        .Picture(Sprites::Spark())
        .Additive()
        .Number(number)
        .Life(0.5f, 0.8f)
        .Size(9, 17)
        .Velocity(0, 3)
        .VisibilityOverLife({{0, 0}, {20, 100}, {70, 100}, {100, 0}});
    TypeBuilder(part, "Twinkle")
        .Picture(Sprites::Flare())
        .Additive()
        .Number(number / 70)
        .Life(0.7f)
        .Size(40, 85)
        .Spin(60)
        .SizeOverLife({{0, 0}, {40, 100}, {100, 0}});
}

CParticleSystemLib& AddPart(CFolder& group, std::string name, const DORUV_IMAGE& picture, std::string fileName)
{
    CParticleSystemLib& part = AddEmitter(group, std::move(name));
    SetPictureShape(part, MakePictureFile(picture, std::move(fileName)), 165);
    TintByShape(part);
    KeyFlight(part);
    return part;
}

}  // namespace

void AddButterfly(CFolder& root)
{
    CFolder& group = AddGroup(root, "Butterfly", 0x080614);
    for (const float side : {-1.0f, 1.0f}) {
        CParticleSystemLib& wings = AddPart(group, side < 0 ? "Left wings" : "Right wings",
                                            PaintPicture(256, 256, [side](VECTOR2 p) { return PaintWings(p, side); }),
                                            side < 0 ? "left wings.png" : "right wings.png");
        KeyBeats(wings, side);
        AddScales(wings, 70);
    }
    CParticleSystemLib& body = AddPart(group, "Body", PaintPicture(256, 256, PaintBody), "body.png");
    AddScales(body, 8);
    // The dust falls from the body, and stays behind where the butterfly has been.
    TypeBuilder(body, "Dust")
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
