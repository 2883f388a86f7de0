#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_manager.h"
#include "engine/graphics/shaders/technique.h"
#include "tests/engine/runtime/render/render_scene.h"

#include <gmock/gmock.h>

#include <map>

namespace Zuverida {
namespace {

using enum StateChangeKind;

class RenderStates : public testing::Test {
protected:
    /// A group of one emitter with a normal type and one with an additive type.
    RenderStates()
    {
        MaterialOf(additive).GetLayerPictureData(0).blending = BlendMode::Add;
        group.AddChildEmitter(second);
        group.AddChildEmitter(first);
    }

    DrawnFrame Draw()
    {
        for (int step = 0; step < 4; ++step)
            group.Update(100);
        return DrawnFrame(group);
    }

    const TechniqueSetup& Outcome() { return GetParticleSorter(group).GetRenderChanges(LayerTableKind::Scene).setup; }

    std::shared_ptr<CParticleSystemLib> first = MakeSteadyEmitter(), second = MakeSteadyEmitter();
    CParticlesLib& normal = AddStream(*first);
    CParticlesLib& additive = AddStream(*second);
    CDoruvEmitter group;
    RuntimeEnvironment& environment = group.GetEnvironment();
};

TEST_F(RenderStates, TwoBlendingsAreTwoDrawsWithOneChangeBetween)
{
    const DrawnFrame frame = Draw();
    const int count = frame.summary.particles;
    ASSERT_GT(count, 2);
    EXPECT_EQ(frame.summary.vertices, 4 * count);
    EXPECT_EQ(frame.summary.indices, 6 * count);
    EXPECT_EQ(frame.summary.renderStates, 2);
    ASSERT_EQ(frame.draws.size(), 2u);
    EXPECT_EQ(ValuesOf(frame.draws[0], Blending), std::vector{0});
    EXPECT_EQ(frame.draws[1].changes, (std::vector<STATE_CHANGE>{{Blending, 1, 0}}));
    EXPECT_EQ(frame.draws[1].firstIndex, 3 * count);
    EXPECT_EQ(frame.draws[1].indexCount, 3 * count);
    EXPECT_EQ(environment.materials.GetCount(), 0);
}

TEST_F(RenderStates, EqualStatesShareOneDraw)
{
    MaterialOf(additive).GetLayerPictureData(0).blending = BlendMode::Normal;
    EXPECT_EQ(Draw().draws.size(), 1u);
}

TEST_F(RenderStates, WithoutDeltaModeEveryDrawBringsItsWholeState)
{
    environment.renderSettings->deltaMode = false;
    const DrawnFrame frame = Draw();
    ASSERT_EQ(frame.draws.size(), 2u);
    EXPECT_EQ(frame.draws[1].changes.size(), frame.draws[0].changes.size());
}

TEST_F(RenderStates, TheEditorsSceneLeavesTheDepthTestToItselfWhereNothingIsDrawnWithDepth)
{
    EXPECT_EQ(ValuesOf(Draw().draws[0], DepthTest).size(), 1u);
    environment.revision.depthTestOnlyWithDepth = true;
    ClearRenderChanges(group);
    const DrawnFrame frame = Draw();
    EXPECT_TRUE(ValuesOf(frame.draws[0], DepthTest).empty());
    EXPECT_TRUE(ValuesOf(frame.draws[0], DepthWrite).empty());
}

TEST_F(RenderStates, MaterialsStandInForFilteredChanges)
{
    environment.renderSettings->filter.suppressed.set();
    const DrawnFrame frame = Draw();
    ASSERT_EQ(frame.draws.size(), 2u);
    EXPECT_TRUE(frame.draws[0].changes.empty());
    EXPECT_EQ(environment.materials.Get(frame.draws[0].material)->blending, 0);
    const API_MATERIAL& material = *environment.materials.Get(frame.draws[1].material);
    EXPECT_EQ(material.blending, 1);
    EXPECT_EQ(material.textures.at(0).colourOperation, 3);

    environment.renderSettings->filter = {};
    environment.revision.registersEveryPass = true;
    EXPECT_EQ(Draw().draws[1].material, frame.draws[1].material);
    EXPECT_EQ(environment.materials.GetCount(), 2);
}

TEST_F(RenderStates, PagesFollowTheRemovalOfAnEarlierOne)
{
    PlaceOnPages(normal, {0});
    PlaceOnPages(additive, {2});
    EXPECT_EQ(ValuesOf(Draw().draws[1], Texture), std::vector{2});
    RenumberRenderChangeAtlases(group, 1);
    EXPECT_TRUE(GetParticleSorter(group).HasRenderChanges());
    const DrawnFrame frame = Draw();
    EXPECT_EQ(ValuesOf(frame.draws[0], Texture), std::vector{0});
    EXPECT_EQ(ValuesOf(frame.draws[1], Texture), std::vector{1});
}

// Its number would name the page that moved into its place.
TEST_F(RenderStates, ListsThatDrewFromARemovedPageAreBuiltAgain)
{
    PlaceOnPages(normal, {0});
    PlaceOnPages(additive, {1});
    EXPECT_EQ(ValuesOf(Draw().draws[1], Texture), std::vector{1});
    for (MATERIAL_FRAME& frame : additive.materialLink.frameTables[0].frames)
        frame.page = MATERIAL_FRAME::kNoPage;
    RenumberRenderChangeAtlases(group, 1);
    EXPECT_FALSE(GetParticleSorter(group).HasRenderChanges());
    EXPECT_THAT(ValuesOf(Draw().draws[1], Texture), testing::Not(testing::Contains(1)));
}

TEST_F(RenderStates, EachParticleIsDrawnWithThePageOfItsFrame)
{
    CTrackMaterial& layer = MaterialOf(normal).GetLayer(0);
    layer.pictures.InsertFiler(
        std::make_unique<Filer>(MakePictureFile(MakeSolidImage(4, 4, 0xFF00FF00), "second.png")));
    layer.pictureData.rateMin = layer.pictureData.rateMax = 4;
    PlaceOnPages(normal, {5, 6});
    PlaceOnPages(additive, {7});

    for (const bool byLayers : {false, true}) {
        group.drawByLayers = byLayers;
        group.Restart();
        group.Update(0);
        const DrawnFrame frame = Draw();
        ASSERT_EQ(frame.draws.size(), 3u) << "the older particles show the second frame";
        EXPECT_EQ(ValuesOf(frame.draws[0], Texture), std::vector{6});
        EXPECT_EQ(frame.draws[1].changes, (std::vector<STATE_CHANGE>{{Texture, 5, 0}}));
    }
}

TEST_F(RenderStates, EveryStageThatADrawUsesHasBeenSetUp)
{
    // The normal type has passes of one and two stages, and the additive type one of three.
    for (CParticlesLib* type : {&normal, &additive}) {
        AddLayer(*type, BlendMode::Normal).SetGroup(LayerGrouping::Multitexture, 0);
        AddLayer(*type, BlendMode::Normal).SetGroup(LayerGrouping::Multitexture, 0);
    }
    MaterialOf(additive).GetLayer(0).SetGroup(LayerGrouping::Multitexture, 0);
    PlaceOnPages(normal, {1, 2, 3});
    PlaceOnPages(additive, {4, 5, 6});
    group.drawByLayers = true;

    for (const bool deltaMode : {true, false}) {
        environment.renderSettings->deltaMode = deltaMode;
        std::map<std::pair<StateChangeKind, int>, int> device;
        std::vector<std::vector<int>> pages;
        for (const DrawnFrame::Draw& draw : Draw().draws) {
            for (const STATE_CHANGE& change : draw.changes)
                device[{change.kind, change.stage}] = change.value;
            pages.emplace_back();
            for (int stage = 0; stage < device[{StageCount, 0}]; ++stage) {
                EXPECT_TRUE(device.contains({AlphaOperation, stage}) && device.contains({AddressV, stage}));
                pages.back().push_back(device[{Texture, stage}]);
            }
        }
        EXPECT_EQ(pages, (std::vector<std::vector<int>>{{1}, {2, 3}, {4, 5, 6}}));
    }
}

/// Serves one technique at a time, with a rectangle for its picture and the particle's width after a constant.
class OneByOneComposer : public ShaderComposer {
public:
    bool Compose(SHADER_MASTERING&, const TechniqueGroup& group, CShaderManager&) const override
    {
        if (refuses || group.techniques.size() > 1)
            return false;
        SHADER_MASTERING_TECHNIQUE& technique = group.techniques[0];
        RENDER_PASS& pass = *technique.pass;
        pass.firstPicture = &pass.entry->GetHead();
        pass.textures = {{pass.firstPicture, -1, &technique.particlesType->materialLink}};
        pass.vertexProgram = 0;
        pass.pixelProgram = 1;
        pass.needs = {.coordinateCount = 5, .normals = true};
        pass.inputs = {{.constant = 7, .offset = 0}, {.input = ParticleInput::Width, .offset = 4}};
        technique.rectangleLayers = {pass.firstPicture};
        return true;
    }

    bool refuses = false;
};

class Techniques : public RenderStates {
protected:
    Techniques()
    {
        technique.name = "Glow";
        pixel.name = "Tint";
        environment.shaders = std::make_shared<CShaderManager>(&composer);
        for (CParticlesLib* type : {&normal, &additive}) {
            type->materialLink.library = library;
            PICTURE_DATA& settings = MaterialOf(*type).GetLayerPictureData(0);
            settings.technique = technique.shaderId = 1;
            settings.vertexShader = vertex.shaderId = 2;
            settings.pixelShader = pixel.shaderId = 3;
        }
    }

    std::shared_ptr<MaterialLibrary> library = std::make_shared<MaterialLibrary>();
    CTechnique& technique = library->shaders.AddChild<CTechnique>();
    CShader& vertex = library->shaders.AddChild<CShader>();
    CShader& pixel = library->shaders.AddChild<CShader>();
    OneByOneComposer composer;
};

TEST_F(Techniques, ComposedPassesGetPackedValuesMarksAndConstants)
{
    technique.varyings = {{.kind = 2, .name = "tint"}, {.kind = 0, .name = "fade"}};
    const DrawnFrame frame = Draw();
    EXPECT_EQ(Outcome().groupCount, 2);
    EXPECT_EQ(Outcome().varyingTotal, 4) << "each pair of programs passes its technique's two values";
    EXPECT_EQ(frame.summary.format.flags, VERTEX_FORMAT::kNormals | VERTEX_FORMAT::kPackedCoordinates);
    ASSERT_EQ(frame.arrays[0].elementSize, 8 + 12 + 20);
    EXPECT_TRUE(IsNear(frame.Position(2) - frame.Position(0), {2'000'010, 2'000'010}, 0.5f));
    EXPECT_TRUE(IsNear(frame.Read<VECTOR3>(0, 3, 8), {0, 0, 1}));
    EXPECT_EQ(frame.Read<float>(0, 3, 20), 7);
    EXPECT_EQ(frame.Read<float>(0, 3, 36), 10);

    const auto constants = GetParticleSorter(group).GetRenderChanges(LayerTableKind::Scene).constants.All();
    ASSERT_EQ(constants.size(), 2u);
    EXPECT_STREQ(constants[0].typeName, "UV_RECT");
    EXPECT_EQ(constants[0].data, &normal.materialLink.frameTables[0].frames[0].rect);
}

// Only a material of several passes is drawn particle by particle; a technique on a pass of its own is not.
TEST_F(Techniques, APassWithATechniqueDrawsAllItsParticlesAtOnce)
{
    const DrawnFrame frame = Draw();
    ASSERT_EQ(Outcome().status, SetupStatus::Success);
    ASSERT_GT(frame.summary.particles, 4);
    EXPECT_EQ(frame.draws.size(), 2u);
}

TEST_F(Techniques, ProblemsAreReportedAndThePassesDrawnWithoutShaders)
{
    const auto expect = [&](SetupStatus status, const char* message) {
        ClearRenderChanges(group);
        EXPECT_EQ(Draw().summary.format.flags, VERTEX_FORMAT::kColour) << message;
        EXPECT_EQ(Outcome().status, status);
        EXPECT_EQ(Outcome().message, message);
    };
    composer.refuses = true;
    expect(SetupStatus::CannotUnite, "RiroviZiredaredError");
    environment.shaders = std::make_shared<CShaderManager>();
    expect(SetupStatus::Success, "");
    pixel.compileStatus = CompileStatus::Failed;
    pixel.compileMessage = "oops";
    expect(SetupStatus::CompileFailed, "_Technique 'Glow', _PixelShader 'Tint': oops");
    pixel.shaderId = 9;
    expect(SetupStatus::ShaderAbsent, "_Technique 'Glow', _PixelShader Technique no shader");
    pixel.shaderId = 3;
    vertex.shaderId = 9;
    expect(SetupStatus::ShaderAbsent, "_Technique 'Glow', _VertexShader Technique no shader");
}

}  // namespace
}  // namespace Zuverida
