// Wind: three layers of snow feel the same gusts, the nearer ones more.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

/// Below the scene's statistics, which take the top of the view.
constexpr float kSkyY = -300;

Paint PaintMoon(VECTOR2 p)
{
    const Paint halo{Rgb(0x7898D8), 0.5f * Bell(p.Length(), 0.45f) * Ramp(p.Length(), 1, 0.6f)};
    if (p.Length() > 0.25f)
        return halo;
    const VECTOR3 face = Mix(Rgb(0xC4D0E8), Rgb(0xFFFFFF), Ramp(Noise(p * 9, 3), 0.3f, 0.6f));
    return halo.Under({face, Ramp(p.Length(), 0.23f, 0.21f)});
}

float GetHillTop(float x, int row)
{
    const auto depth = static_cast<float>(row);
    return 0.02f + 0.11f * depth + 0.045f * std::sin(2.6f * x + 2.4f * depth);
}

/// Tiers of branches that widen towards the ground, each with snow on its upper side.
Paint PaintFir(VECTOR2 p, int row, const VECTOR3& needles, const VECTOR3& snow)
{
    const float spacing = 0.09f + 0.1f * static_cast<float>(row);
    const float place = std::floor(p.x / spacing);
    const float chance = Scatter(static_cast<int>(place), row + 3);
    const float trunk = (place + 0.5f) * spacing;
    const float height = spacing * (1.1f + chance);
    const float down = 1 - (GetHillTop(trunk, row) + 0.02f - p.y) / height;
    if (chance < 0.3f || down < 0 || down > 1)
        return {};
    const float tier = std::fmod(down * 6, 1.0f);
    const float reach = 0.24f * height * down * (0.65f + 0.35f * tier);
    const float cover = Ramp(tier + Noise(p * 60, row), 1.05f, 0.6f);
    return {Mix(needles, snow, 0.7f * cover), Ramp(std::abs(p.x - trunk) - reach, 0.003f, -0.003f)};
}

Paint PaintHills(VECTOR2 p)
{
    Paint paint{Rgb(0x24365C)};
    for (int row = 0; row < 3; ++row) {
        const float nearness = static_cast<float>(row) / 2;
        const VECTOR3 snow = Mix(Rgb(0x3C5484), Rgb(0xA8C0E8), nearness);
        const float below = p.y - GetHillTop(p.x, row);
        paint = paint.Under(PaintFir(p, row, Mix(Rgb(0x20325A), Rgb(0x06121E), nearness), snow))
                    .Under({Mix(snow, Rgb(0x24365C), Ramp(below, -0.05f, 0.25f)), Ramp(below, -0.003f, 0.003f)});
    }
    paint.alpha *= Ramp(std::abs(p.x), 1, 0.75f) * Ramp(p.y, 0.4f, 0.3f);
    return paint;
}

TypeBuilder AddLayer(CFolder& group, const char* name)
{
    CParticleSystemLib& sky = AddEmitter(group, name, {0, kSkyY});
    SetShape(sky, ShapeKind::Line, 900, 0);
    SetRange(sky.emissionRange, 250, 290);
    SetRange(sky.turningAngle, 0, 360);
    return TypeBuilder(sky, "Flake")
        .AnyColourOf({0xFFFFFF, 0xC8DCFF})
        .Life(kLoopStart)
        .Wander(50)
        .VisibilityOverLife({{0, 0}, {5, 100}, {85, 100}, {100, 0}});
}

}  // namespace

void AddSnowfall(CFolder& root)
{
    CFolder& group = AddGroup(root, "Snowfall", 0x0E1A36);
    const CWind& wind = AddWind(group, "Gusts", 0, {10, 70, 25, 100, 0}, 20);

    AddLayer(group, "Near snow")
        .Picture(Sprites::Snowflake())
        .Number(0.3f)
        .Size(18, 44)
        .Velocity(140, 190)
        .Spin(70)
        .Visibility(60, 95)
        .BlownBy(wind);
    AddLayer(group, "Snow").Picture(Sprites::Glow()).Number(1.6f).Size(9, 15).Velocity(120, 160).BlownBy(wind, 0.7f);
    AddScenery(group, "Hills", MakePictureFile(PaintPicture(480, 192, PaintHills), "hills.png"), {0, 225}, 800);
    AddLayer(group, "Far snow")
        .Picture(Sprites::Glow())
        .Number(5)
        .Size(4, 8)
        .Velocity(90, 140)
        .Visibility(40, 80)
        .BlownBy(wind, 0.4f);
    AddScenery(group, "Moon", MakePictureFile(PaintPicture(192, 192, PaintMoon), "moon.png"), {130, -170}, 380);
}

}  // namespace Zuverida
