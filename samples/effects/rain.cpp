// Obstacles and wind: drops that hit the umbrella or the ground are replaced by splashes.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

constexpr float kGroundY = 270;
constexpr VECTOR2 kUmbrellaCentre{0, 70};
constexpr float kUmbrellaRadius = 150;
/// The umbrella's radius within its picture.
constexpr float kCanopy = 0.72f;

Paint PaintUmbrella(VECTOR2 p)
{
    const float hook = p.y > 0.8f ? std::abs((p - VECTOR2{-0.09f, 0.8f}).Length() - 0.09f) : 1;
    const float stick = std::min(DistanceToSegment(p, {0, -0.8f}, {0, 0.8f}) + (p.y < 0.6f ? 0.008f : 0), hook);
    const Paint shaft{Rgb(p.y < 0.6f ? 0x8894A4 : 0x9A5A30), Ramp(stick, 0.024f, 0.014f)};
    if (p.y > 0 || p.y < -kCanopy)
        return shaft;

    // The ribs are lines of longitude, and the cloth arches between their ends.
    const float halfWidth = std::sqrt(kCanopy * kCanopy - p.y * p.y) + 0.001f;
    const float panel = 2.5f * (std::clamp(p.x / halfWidth, -1.0f, 0.999f) + 1);
    const float arch = std::sin(std::fmod(panel, 1.0f) * static_cast<float>(PI_D));
    const float light = Bell((p - VECTOR2{-0.25f, -0.55f}).Length(), 0.65f) * (0.75f + 0.25f * std::sqrt(arch));
    const VECTOR3 cloth = Mix(Rgb(0x500810), Rgb(static_cast<int>(panel) % 2 == 0 ? 0xFF4840 : 0xE02830), light);
    return shaft.Under({cloth, Ramp(p.Length(), kCanopy, kCanopy - 0.01f) * Ramp(p.y + 0.08f * arch, 0, -0.01f)});
}

/// A ring on the ground, seen at a low angle.
float RippleAt(VECTOR2 p)
{
    return Bell(Length2D(p.x, p.y * 4) - 0.8f, 0.09f);
}

Filer MakePuddle()
{
    const auto paint = [](VECTOR2 p) {
        const float distance = Length2D(p.x, p.y * 8);
        const float sheen = Bell(distance, 0.6f) * Ramp(distance, 1, 0.7f) * (1 + Noise({p.x * 5, p.y * 90}, 2)) / 2;
        return Paint{{sheen, sheen, sheen}, 1};
    };
    return MakePictureFile(PaintPicture(256, 32, paint), "puddle.png");
}

TypeBuilder AddSplash(CParticleSystemLib& cloud, std::string name, float droplets)
{
    TypeBuilder splash(cloud, std::move(name));
    splash.Additive()
        .Colours({0xA8C8F0})
        .Number(0)
        .SizeOverLife({{0, 15}, {40, 70}, {100, 100}})
        .VisibilityOverLife({{0, 90}, {100, 0}});
    SetRange(splash.Get().emissionRange, 25, 155);
    TypeBuilder(splash.Get(), "Droplet")
        .Picture(Sprites::Spark())
        .Additive()
        .Colours({0xC8E0FF})
        .Burst(droplets)
        .Life(0.3f, 0.5f)
        .Size(6, 11)
        .Velocity(90, 210)
        .Weight(130)
        .WeightOverLife({{0, 0}, {100, 200}})
        .VisibilityOverLife({{0, 100}, {60, 80}, {100, 0}});
    return splash;
}

CParticleSystemLib& AddCloud(CFolder& group, std::string name)
{
    CParticleSystemLib& cloud = AddEmitter(group, std::move(name), {-60, -420});
    SetShape(cloud, ShapeKind::Line, 800, 0);
    SetRange(cloud.emissionRange, 269, 271);
    cloud.createInPortions = false;
    return cloud;
}

void AddNearRain(CFolder& group, const CWind& wind, const CObstacle& ground, const CObstacle& canopy)
{
    CParticleSystemLib& cloud = AddCloud(group, "Near rain");
    CParticlesLib& ripple = AddSplash(cloud, "Ripple", 3)
                                .Picture(PaintAlpha(64, 16, RippleAt), "ripple.png")
                                .Life(0.5f, 0.8f)
                                .Size(30, 70)
                                .Visibility(45);
    CParticlesLib& spray = AddSplash(cloud, "Spray", 5).Picture(Sprites::Glow()).Life(0.15f).Size(22);
    TypeBuilder drop(cloud, "Drop");
    drop.Picture(Sprites::Streak())
        .Additive()
        .Colours({0xB0D0F8})
        .AlongMotion()
        .Number(6)
        .Life(1.2f)
        .Size(8, 12)
        .Velocity(720, 880)
        .Visibility(45, 85)
        .BlownBy(wind);
    for (const auto& [obstacle, splash] : {std::pair(&ground, &ripple), std::pair(&canopy, &spray)}) {
        drop.Event(EventKind::Collision, ActionKind::Particle, obstacle->GetId(), splash->key)
            .Event(EventKind::Collision, ActionKind::Destruction, obstacle->GetId());
    }
}

void AddFarRain(CFolder& group, const CWind& wind)
{
    TypeBuilder(AddCloud(group, "Far rain"), "Drop")
        .Picture(Sprites::Streak())
        .Additive()
        .Colours({0x6888B0})
        .AlongMotion()
        .Number(9)
        .Life(1.2f)
        .Size(5, 8)
        .Velocity(480, 570)
        .Visibility(25, 50)
        .BlownBy(wind, 0.6f);

    CParticleSystemLib& puddle = AddEmitter(group, "Far ripples", {0, kGroundY});
    SetPictureShape(puddle, MakePuddle(), 350);
    TypeBuilder(puddle, "Ripple")
        .Picture(PaintAlpha(64, 16, RippleAt), "ripple.png")
        .Additive()
        .Colours({0x7898C0})
        .Number(2.5f)
        .Life(0.7f, 1)
        .Size(30, 65)
        .SizeOverLife({{0, 15}, {40, 70}, {100, 100}})
        .VisibilityOverLife({{0, 60}, {100, 0}});
}

}  // namespace

void AddRain(CFolder& root)
{
    CFolder& group = AddGroup(root, "Rain", 0x111A26);
    const CWind& wind = AddWind(group, "Gusts", 0, {40, 190, 90, 230}, 10);
    const CObstacle& ground = AddObstacle(group, "Ground", ObstacleForm::Segment, {0, kGroundY}, {1400, 1400});
    const CObstacle& canopy =
        AddObstacle(group, "Canopy", ObstacleForm::Circle, kUmbrellaCentre, VECTOR2{2, 2} * kUmbrellaRadius);

    AddNearRain(group, wind, ground, canopy);
    AddScenery(group, "Umbrella", MakePictureFile(PaintPicture(288, 288, PaintUmbrella), "umbrella.png"),
               kUmbrellaCentre, 2 * kUmbrellaRadius / kCanopy);
    AddFarRain(group, wind);
    AddScenery(group, "Puddle", MakePuddle(), {0, kGroundY}, 1100).Additive().Colours({0x304868});
}

}  // namespace Zuverida
