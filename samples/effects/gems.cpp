// Model particles: cut stones tumble out of a fountain, arc and fall back, each with a glint for a child.

#include "engine/graphics/meshes/mesh_builder.h"
#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

constexpr float kFloorY = -250;

/// A brilliant: a flat table, a crown of triangles down to the girdle, and a pavilion to the point.
MeshSource CutGem()
{
    constexpr int kSides = 8;
    const auto onRing = [](float step, float radius, float y) {
        const float angle = TWO_PI * step / kSides;
        return VECTOR3{radius * std::cos(angle), y, radius * std::sin(angle)};
    };

    MeshSource gem{.name = "Gem", .uvSets = {{}}};
    // There is no lighting, so each facet shows a part of the picture that gives it a brightness of its own.
    const auto addFacet = [&gem](std::initializer_list<VECTOR3> corners, float brightness) {
        for (float sheen = 0; const VECTOR3& corner : corners) {
            gem.indices.push_back(static_cast<int>(gem.positions.size()));
            gem.positions.push_back(corner);
            gem.uvSets[0].values.push_back({0.05f + 0.7f * brightness + sheen, 0.5f});
            sheen += 0.1f;
        }
    };
    for (int side = 0; side < kSides; ++side) {
        const auto step = static_cast<float>(side);
        const VECTOR3 table = onRing(step, 28, 34), nextTable = onRing(step + 1, 28, 34);
        const VECTOR3 girdle = onRing(step + 0.5f, 50, 14), nextGirdle = onRing(step + 1.5f, 50, 14);
        addFacet({{0, 34, 0}, table, nextTable}, 0.9f);
        addFacet({table, girdle, nextTable}, 0.55f + 0.45f * Scatter(side, 1));
        addFacet({nextTable, girdle, nextGirdle}, 0.2f + 0.4f * Scatter(side, 2));
        addFacet({girdle, {0, -42, 0}, nextGirdle}, (side % 2 == 0 ? 0.0f : 0.45f) + 0.35f * Scatter(side, 3));
    }
    return gem;
}

Paint PaintShades(VECTOR2 p)
{
    return {Mix(Rgb(0x302C48), Rgb(0xFFFFFF), Ramp(p.x, -1.2f, 0.8f)), 1};
}

}  // namespace

void AddGems(CFolder& root)
{
    CParticleSystemLib& fountain = AddEmitter(root, "Gem fountain");
    SetBackground(fountain, 0x0C0818);
    SetOrbit(fountain, 18, 1);
    SetShape(fountain, ShapeKind::Point, 0, 0, true);
    fountain.GetTrack(true).GetTransform().position.value = {0, kFloorY, 0};
    fountain.sortingMode = SortingMode::CameraNear;
    fountain.heightFactorFrom = 0.84f;
    fountain.heightFactorTo = 0.97f;

    TypeBuilder gem(fountain, "Gem");
    gem.Picture(PaintPicture(32, 8, PaintShades), "shades.png")
        .AnyColourOf({0xC02040, 0xB87818, 0x20A058, 0x2890C0, 0x4050C8, 0x9838B8})
        .Number(0.8f)
        .Life(2.7f)
        .Size(30, 60)
        .Velocity(520, 640)
        .Weight(400)
        .Spin(200)
        // Pulled down evenly, a gem rises for half its life and falls back to the floor in the other half.
        .SizeOverLife({{0, 15}, {12, 100}, {92, 100}, {100, 0}});
    gem.Get().models.AddModel("gem", BuildMeshModel(CutGem()).value());
    gem.Get().spinAxis3d = SpinAxis::Random;
    // The stage doubles the colour, so that the brightest facets turn pale.
    PICTURE_DATA& layer = gem.Get().materialLink.Resolve()->GetLayerPictureData(0);
    layer.blending = BlendMode::Opacity;
    layer.colour.operation = StageOperation::Modulate2x;

    SetShape(gem.Get(), ShapeKind::Circle, 15, 30, true);
    TypeBuilder(gem.Get(), "Glint")
        .Picture(Sprites::Flare())
        .Additive()
        .Colours({0xFFFFFF, 0xFFE0A0})
        .Number(0.1f)
        .Life(0.4f, 0.8f)
        .Size(30, 70)
        .Spin(90)
        .SizeOverLife({{0, 0}, {25, 100}, {100, 0}});
    TypeBuilder(fountain, "Gold dust")
        .Picture(Sprites::Spark())
        .Additive()
        .Colours({0xFFF0C0, 0xFFB040})
        .Number(9)
        .Life(1.5f, 2.9f)
        .Size(7, 14)
        .Velocity(320, 640)
        .Weight(400)
        .VisibilityOverLife({{0, 100}, {70, 80}, {100, 0}});
    TypeBuilder(fountain, "Wave")
        .Picture(Sprites::Ring())
        .Additive()
        .Facing(ParticleOrientation::FacingY)
        .Colours({0xFFD080, 0xB050FF})
        .Number(0.05f)
        .Life(3)
        .Size(620)
        .SizeOverLife({{0, 3}, {100, 100}})
        .VisibilityOverLife({{0, 90}, {100, 0}});
    AddStill(fountain, "Light", Sprites::Flare(), 300).Additive().Colours({0xFFD090});
}

}  // namespace Zuverida
