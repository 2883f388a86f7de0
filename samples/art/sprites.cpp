#include "samples/art/sprites.h"

#include "samples/art/painting.h"
#include "samples/builder/effect_builder.h"

#include <algorithm>

namespace Zuverida::Sprites {
namespace {

constexpr int kSide = 64;

float FadeToRim(VECTOR2 p)
{
    return Ramp(p.Length(), 1, 0.7f);
}

float GlowAt(VECTOR2 p)
{
    return Bell(p.Length(), 0.45f) * FadeToRim(p);
}

float SparkAt(VECTOR2 p)
{
    return Bell(p.Length(), 0.22f) + 0.25f * GlowAt(p);
}

float FlareAt(VECTOR2 p)
{
    const VECTOR2 q = FoldIntoSector(p, 4);
    const float ray = Bell(q.y, 0.02f + 0.07f * (1 - q.x) * (1 - q.x)) * Ramp(q.x, 1, 0);
    return ray + Bell(p.Length(), 0.15f) + 0.2f * GlowAt(p);
}

float RingAt(VECTOR2 p)
{
    const float beyond = p.Length() - 0.85f;
    return (Bell(beyond, 0.035f) + 0.3f * Bell(beyond, beyond < 0 ? 0.22f : 0.06f)) * Ramp(p.Length(), 1, 0.93f);
}

float SnowflakeAt(VECTOR2 p)
{
    const VECTOR2 q = FoldIntoSector(p, 6);
    const float distance =
        std::min({DistanceToSegment(q, {}, {0.88f, 0}), DistanceToSegment(q, {0.3f, 0}, {0.44f, 0.22f}),
                  DistanceToSegment(q, {0.58f, 0}, {0.7f, 0.18f})});
    return Ramp(distance, 0.07f, 0.02f) + 0.25f * GlowAt(p);
}

/// For a picture four times as high as it is wide.
float StreakAt(VECTOR2 p)
{
    const float strength = Ramp(p.y, 4, -3.6f) * Ramp(p.y, -4, -3.6f);
    const float width = 0.15f + 0.2f * strength;
    return (Bell(p.x, width) + 0.2f * Bell(p.x, 0.55f)) * strength * Ramp(std::abs(p.x), 1, 0.7f);
}

float FilamentAt(VECTOR2 p)
{
    return (Bell(p.x, 0.11f) + 0.3f * Bell(p.x, 0.45f)) * Ramp(std::abs(p.x), 1, 0.7f);
}

float PuffAt(VECTOR2 p, int seed)
{
    const float cloud = Noise(p * 2.2f, seed);
    return Ramp(p.Length() + 0.7f * (0.5f - cloud), 0.95f, 0.05f) * (0.35f + cloud * 0.8f) * FadeToRim(p);
}

/// A tongue with a round foot, which frays towards its tip. For a picture twice as high as it is wide.
float FlameAt(VECTOR2 p, int seed)
{
    const float height = (2 - p.y) / 4;
    const float sway = (Noise({p.x * 0.8f, p.y * 0.9f}, seed) - 0.5f) * (0.4f + 2 * height);
    const float width = 0.75f * std::sin(std::pow(height, 0.6f) * static_cast<float>(PI_D)) + 0.01f;
    const float body = Ramp(std::abs(p.x + sway), width, width * 0.3f);
    const float fibres = Ramp(Noise({(p.x + sway) * 3, p.y * 0.8f}, seed + 5), 0.1f, 0.75f);
    return body * fibres * Ramp(height, 0, 0.3f) * Ramp(height, 1, 0.75f) * Ramp(std::abs(p.x), 1, 0.8f);
}

Filer MakeSprite(const char* name, float (*alphaAt)(VECTOR2), int width = kSide, int height = kSide)
{
    return MakePictureFile(PaintAlpha(width, height, alphaAt), std::string(name) + ".png");
}

std::vector<Filer> MakeVariants(const char* name, float (*alphaAt)(VECTOR2, int seed), int width, int height)
{
    constexpr int kVariantCount = 4;
    std::vector<Filer> files;
    for (int number = 1; number <= kVariantCount; ++number) {
        const DORUV_IMAGE image = PaintAlpha(width, height, [=](VECTOR2 p) { return alphaAt(p, 10 * number); });
        files.push_back(MakePictureFile(image, name + std::to_string(number) + ".png"));
    }
    return files;
}

}  // namespace

const Filer& Glow()
{
    static const Filer file = MakeSprite("glow", GlowAt);
    return file;
}

const Filer& Spark()
{
    static const Filer file = MakeSprite("spark", SparkAt, 32, 32);
    return file;
}

const Filer& Flare()
{
    static const Filer file = MakeSprite("flare", FlareAt);
    return file;
}

const Filer& Ring()
{
    static const Filer file = MakeSprite("ring", RingAt, 128, 128);
    return file;
}

const Filer& Snowflake()
{
    static const Filer file = MakeSprite("snowflake", SnowflakeAt);
    return file;
}

const Filer& Streak()
{
    static const Filer file = MakeSprite("streak", StreakAt, 16, 64);
    return file;
}

const Filer& Filament()
{
    static const Filer file = MakeSprite("filament", FilamentAt, 32, 8);
    return file;
}

const std::vector<Filer>& Puffs()
{
    static const std::vector<Filer> files = MakeVariants("puff", PuffAt, kSide, kSide);
    return files;
}

const std::vector<Filer>& Flames()
{
    static const std::vector<Filer> files = MakeVariants("flame", FlameAt, 48, 96);
    return files;
}

}  // namespace Zuverida::Sprites
