// What a game asks of an effect besides its particles: sky lanterns rise into the night. The paper takes its colours
// from the model's vertices through a colour set, the emitter tells a host what light and sound go with it, and from
// far away fewer lanterns rise and none drops embers.

#include "samples/effects/lanterns.h"
#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/model/items/lod.h"
#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

constexpr float kGroundY = -300;
constexpr int kSides = 8;
constexpr float kLanternLife = 9;

/// 0xAABBGGRR, as a model stores it, from 0xRRGGBB.
std::uint32_t Opaque(std::uint32_t rgb)
{
    return 0xFF000000 | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

/// A paper shell on eight ribs, open at the bottom where the flame is, and capped at the top. Each panel shows the
/// whole picture, whose edges are the ribs.
MeshSource PaperLantern()
{
    struct Ring {
        float y, radius;
    };
    const Ring rings[] = {{-34, 19}, {-8, 25}, {22, 27}, {34, 23}};
    constexpr int kRingCount = static_cast<int>(std::size(rings));
    static_assert(std::size(kLanternColours) == kRingCount + 1);

    MeshSource lantern{.name = "Lantern", .uvSets = {{}}, .colorSets = {{}}};
    for (int ring = 0; ring < kRingCount; ++ring) {
        for (int side = 0; side < kSides; ++side) {
            const float angle = TWO_PI * static_cast<float>(side) / kSides;
            lantern.positions.push_back(
                {rings[ring].radius * std::cos(angle), rings[ring].y, rings[ring].radius * std::sin(angle)});
            lantern.colorSets[0].values.push_back(Opaque(kLanternColours[ring]));
        }
    }
    const int top = static_cast<int>(lantern.positions.size());
    lantern.positions.push_back({0, 38, 0});
    lantern.colorSets[0].values.push_back(Opaque(kLanternColours[kRingCount]));

    MeshAttributeSource<VECTOR2>& uvs = lantern.uvSets[0];
    const auto addCorner = [&](int position, VECTOR2 uv) {
        lantern.indices.push_back(position);
        uvs.indices.push_back(static_cast<int>(uvs.values.size()));
        uvs.values.push_back(uv);
    };
    const float bottom = rings[0].y, height = rings[kRingCount - 1].y - bottom;
    for (int ring = 0; ring + 1 < kRingCount; ++ring) {
        const float v0 = 1 - (rings[ring].y - bottom) / height, v1 = 1 - (rings[ring + 1].y - bottom) / height;
        for (int side = 0; side < kSides; ++side) {
            const int next = (side + 1) % kSides;
            const int a = ring * kSides + side, b = ring * kSides + next;
            const int c = (ring + 1) * kSides + next, d = (ring + 1) * kSides + side;
            addCorner(a, {0, v0});
            addCorner(b, {1, v0});
            addCorner(c, {1, v1});
            addCorner(a, {0, v0});
            addCorner(c, {1, v1});
            addCorner(d, {0, v1});
        }
    }
    for (int side = 0; side < kSides; ++side) {
        addCorner((kRingCount - 1) * kSides + side, {0, 0});
        addCorner((kRingCount - 1) * kSides + (side + 1) % kSides, {1, 0});
        addCorner(top, {0.5f, 0});
    }
    return lantern;
}

/// Paper that lets light through, darker where a rib crosses it and at the rim.
Paint PaintPaper(VECTOR2 p)
{
    const float rib = std::max(Ramp(std::abs(p.x), 0.86f, 1), Ramp(p.y, -0.88f, -1) * 0.6f);
    const float grain = 0.9f + 0.1f * Noise(p * 6, 3);
    return {VECTOR3{1, 1, 1} * (grain * (1 - 0.55f * rib)), 1};
}

CMeta& AddVariable(CMetaList& list, const char* name, MetaType type)
{
    CMeta& variable = list.AddEntry();
    variable.name = name;
    variable.type = type;
    return variable;
}

/// From `kFarDistance` on, the emitter runs with the numbers of some of its types scaled: a type, and its factor.
void AddFarLevel(CParticleSystemLib& emitter, std::initializer_list<std::pair<const CParticlesLib*, float>> factors)
{
    auto changes = std::make_shared<CParticleSystemLib>();
    changes->CreatePreviewEmitter(emitter);
    for (const auto& type : changes->GetParticlesTypes()) {
        for (int number = 0; number < CParticlesLib::kParamCount; ++number)
            type->GetParam(number)->shown = false;
    }
    for (const auto& [type, factor] : factors) {
        CParamLib& number = changes->FindParticlesTypeByKeyPtr(type->key)->Curve(ParticleParam::Number);
        number.shown = number.lodScaled = true;
        number.lodScale = factor;
    }
    CLOD& far = emitter.lods.levels[static_cast<std::size_t>(emitter.lods.AddEntry())];
    far.distance = kFarDistance;
    CLODVariant& variant = far.variants[static_cast<std::size_t>(far.AddVariant())];
    variant.changeTime = 1;
    variant.SetShared(std::move(changes));
}

}  // namespace

void AddLanterns(CFolder& root)
{
    CParticleSystemLib& sky = AddEmitter(root, "Lanterns");
    SetBackground(sky, 0x060A1C);
    SetOrbit(sky, 8, 1);
    // Released all over a patch of ground.
    SetShape(sky, ShapeKind::Rectangle, 240, 140, true).depth = 10;
    sky.shapeChange = false;
    sky.GetTrack(true).GetTransform().position.value = {0, kGroundY, 0};
    sky.sortingMode = SortingMode::CameraNear;
    sky.heightFactorFrom = 0.93f;
    sky.heightFactorTo = 1;
    // Lanterns rise upright, turned any way about their axis.
    sky.inclinationFactorFrom = -0.04f;
    sky.inclinationFactorTo = 0.04f;

    // Numbers are for each of the emitter's steps.
    const auto perSecond = [&sky](float count) { return count / static_cast<float>(sky.creationRate); };
    TypeBuilder lantern(sky, "Lantern");
    lantern.Picture(PaintPicture(32, 32, PaintPaper), "paper.png")
        .Colours({0xFFFFFF})
        .Number(perSecond(1.2f))
        .Life(kLanternLife)
        .Size(40, 64)
        .Velocity(55, 80)
        .Wander(16)
        // Each lantern burns down as it rises and drifts away.
        .SizeOverLife({{0, 0}, {6, 100}, {80, 80}, {100, 0}});
    CParticlesLib& paper = lantern.Get();
    paper.models.AddModel("lantern", BuildMeshModel(PaperLantern()).value());
    paper.materialLink.Resolve()->GetLayerPictureData(0).blending = BlendMode::Opacity;
    // The colours that the model keeps in its vertices, white particles leave them as they are.
    COLOR_SET_ITEM& colours = paper.colourSets.GetEntry(0);
    colours.AddStep() = {true, 0, {ColorSetOperation::Equal, ColorSetParam::Data}, {}};
    AddVariable(paper.metaList, kSoundVariable, MetaType::String).stringValue = kSound;

    // Carried by its lantern for all its life.
    TypeBuilder(paper, "Halo")
        .Picture(Sprites::Glow())
        .Additive()
        .Colours({0xFFA040})
        .Burst(1)
        .Life(kLanternLife)
        .Size(150)
        .Visibility(55)
        .SizeOverLife({{0, 0}, {6, 100}, {80, 80}, {100, 0}})
        .Get()
        .attachedToEmitter = true;
    CParticlesLib& embers = TypeBuilder(paper, "Ember")
                                .Picture(Sprites::Spark())
                                .Additive()
                                .Colours({0xFFE090, 0xFF5010})
                                .Number(perSecond(1.5f))
                                .Life(0.8f, 1.8f)
                                .Size(6, 11)
                                .Velocity(0, 12)
                                .Weight(30, 60)
                                .VisibilityOverLife({{0, 100}, {100, 0}});
    AddVariable(sky.meta, kLightColourVariable, MetaType::Int).intValue = static_cast<int>(kLightColour);
    AddVariable(sky.meta, kLightRangeVariable, MetaType::Float).floatValue = kLightRange;
    AddFarLevel(sky, {{&paper, 0.4f}, {&embers, 0}});
}

}  // namespace Zuverida
