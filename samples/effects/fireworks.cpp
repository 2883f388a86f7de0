// Particles that make others: a rocket's death creates a flash, and the stars are the children of that.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

struct Shell {
    const char* name;
    float launchX;
    float perSecond;
    std::uint32_t outer, inner;
    bool glitters;
};

constexpr Shell kShells[] = {
    {"Gold", 0, 0.5f, 0xFFB040, 0xFFF0C8, true},
    {"Red", -130, 0.62f, 0xFF3858, 0xFFB060, false},
    {"Blue", 130, 0.56f, 0x3880FF, 0x80FFE8, false},
    {"Violet", 20, 0.37f, 0xC050FF, 0x70FF80, false},
};

TypeBuilder AddStars(CParticlesLib& flash, std::string name, std::uint32_t colour)
{
    return TypeBuilder(flash, std::move(name))
        .Additive()
        .Colours({0xFFE8C0, colour, colour, colour, colour, colour, colour})
        .Life(1.5f, 2.1f)
        .Weight(55)
        .VelocityOverLife({{0, 100}, {20, 42}, {50, 14}, {100, 3}})
        .WeightOverLife({{0, 0}, {100, 120}})
        .VisibilityOverLife({{0, 35}, {12, 100}, {60, 100}, {100, 0}});
}

CParticlesLib& AddBurst(CParticleSystemLib& emitter, const Shell& shell)
{
    CParticlesLib& flash = TypeBuilder(emitter, "Flash")
                               .Picture(Sprites::Glow())
                               .Additive()
                               .Colours({0xFFFFFF, shell.outer, shell.outer, shell.outer})
                               .Number(0)
                               .Life(0.9f)
                               .Size(380)
                               .Visibility(45)
                               .SizeOverLife({{0, 20}, {12, 100}, {100, 120}})
                               .VisibilityOverLife({{0, 100}, {25, 45}, {100, 0}});

    CParticlesLib& star = AddStars(flash, "Star", shell.outer)
                              .Picture(Sprites::Streak())
                              .Trail(70)
                              .Burst(90)
                              .Size(5, 7)
                              .Velocity(200, 380);
    AddStars(flash, "Heart", shell.inner).Picture(Sprites::Flare()).Burst(45).Size(12, 22).Velocity(60, 230).Spin(90);
    if (shell.glitters) {
        TypeBuilder(star, "Glitter")
            .Picture(Sprites::Spark())
            .Additive()
            .Colours({shell.inner, shell.outer})
            .Number(0.2f)
            .Life(0.4f, 0.9f)
            .Size(4, 9)
            .Velocity(0, 10)
            .Weight(25)
            .VisibilityOverLife({{0, 90}, {30, 30}, {55, 100}, {100, 0}});
    }
    return flash;
}

void AddShell(CFolder& group, const Shell& shell)
{
    CParticleSystemLib& emitter = AddEmitter(group, shell.name, {shell.launchX, 330});
    SetRange(emitter.emissionRange, 80, 100);
    const CParticlesLib& flash = AddBurst(emitter, shell);

    CParticlesLib& rocket = TypeBuilder(emitter, "Rocket")
                                .Picture(Sprites::Spark())
                                .Additive()
                                .Colours({0xFFE8C0})
                                .Number(shell.perSecond / static_cast<float>(emitter.creationRate))
                                .Life(1.1f, 1.5f)
                                .Size(16)
                                .Velocity(480, 680)
                                .VelocityOverLife({{0, 100}, {100, 15}})
                                .Event(EventKind::Destruction, ActionKind::Particle, 0, flash.key);
    TypeBuilder(rocket, "Tail")
        .Picture(Sprites::Streak())
        .Additive()
        .Colours({0xFFC880})
        .Trail(150)
        .Burst(1)
        .Life(1.5f)
        .Size(6)
        .VisibilityOverLife({{0, 100}, {60, 80}, {100, 0}})
        .Get()
        .attachedToEmitter = true;
    TypeBuilder(rocket, "Exhaust")
        .Picture(Sprites::Spark())
        .Additive()
        .Colours({0xFFE0A0, 0xFF7020})
        .Number(3)
        .Life(0.4f, 1)
        .Size(5, 9)
        .Velocity(0, 25)
        .Weight(10, 130)
        .VisibilityOverLife({{0, 90}, {100, 0}});
}

/// Two rows of houses, the nearer with lit windows.
Paint PaintSkyline(VECTOR2 p)
{
    const auto cellOf = [](float place, float size) { return static_cast<int>(std::floor(place / size)); };
    const float farRoof = 0.02f - 0.16f * Scatter(cellOf(p.x, 0.055f), 1);
    const float nearRoof = 0.1f - 0.17f * Scatter(cellOf(p.x, 0.09375f), 2);
    Paint paint{Rgb(0x10132A), p.y > farRoof ? 1.0f : 0.0f};
    if (p.y > nearRoof) {
        constexpr float kPane = 1.0f / 128;
        const int column = cellOf(p.x, kPane), row = cellOf(p.y, kPane);
        const bool lit = column % 2 != 0 && row % 2 != 0 && p.y > nearRoof + 0.01f && Scatter(column, row) > 0.8f;
        paint = {lit ? Rgb(0xE8B060) * Scatter(row, column) : Rgb(0x020308), 1};
    }
    paint.alpha *= Ramp(std::abs(p.x), 1, 0.8f) * Ramp(p.y, 0.1875f, 0.15f);
    return paint;
}

}  // namespace

void AddFireworks(CFolder& root)
{
    CFolder& group = AddGroup(root, "Fireworks", 0x050714);

    AddScenery(group, "Skyline", MakePictureFile(PaintPicture(512, 96, PaintSkyline), "skyline.png"), {0, 305}, 768);
    for (const Shell& shell : kShells)
        AddShell(group, shell);
}

}  // namespace Zuverida
