#include "editor/base/options.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/checked_composer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/render_states/render_changes.h"
#include "library/shadergen/source_composer.h"
#include "platform/render/offscreen_device.h"
#include "platform/render/shader_program.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/library/shadergen/shader_fixture.h"

#include <gmock/gmock.h>

namespace Zuverida {
namespace {

constexpr QSize kSize(400, 300);
constexpr QPoint kCentre(200, 150);
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

struct Program {
    std::int32_t profile;
    const char* vertex;
    const char* pixel;
    /// Green only while the scene size and the timer come through.
    const char* automaticPixel;
};

constexpr Program kHlsl{
    kDefaultShaderProfile, "OUT.pos=mul(IN.pos, WorldViewProjection);\nOUT.uv0=IN.uv0;",
    "OUT.color=float4(0,1,0,1)*tex2D(tex0, IN.uv0).r;",
    "OUT.color=SceneSize.x==400 && SceneSize.y==300 && Timer>0 ? float4(0,1,0,1) : float4(0,0,1,1);"};

/// The GLSL profile; its programs read the position as `pos` and the matrices as GLSL multiplies.
constexpr Program kGlsl{
    2, "gl_Position=WorldViewProjection*pos;\ngl_TexCoord[0]=gl_MultiTexCoord0;",
    "gl_FragColor=vec4(0,1,0,1)*texture2D(tex0, gl_TexCoord[0].xy).r;",
    "gl_FragColor=SceneSize.x==400 && SceneSize.y==300 && Timer>0 ? vec4(0,1,0,1) : vec4(0,0,1,1);"};

class ShaderDrawingTest : public testing::TestWithParam<Program> {
protected:
    ShaderDrawingTest() { GetEditorOptions() = {}; }

    /// A red square whose technique turns red into green.
    CParticleSystemLib& AddShadedSquare(const char* pixelCode) { return AddShadedSquare(GetParam(), pixelCode); }

    /// `sceneSize` is the variable name of the automatic scene size.
    CParticleSystemLib& AddShadedSquare(const Program& program, const char* pixelCode,
                                        std::vector<std::int32_t> pixelValues = {}, bool is3d = true,
                                        const char* sceneSize = "SceneSize")
    {
        CParticleSystemLib& emitter = AddSquare(root, kRed, is3d);
        const auto library = std::make_shared<MaterialLibrary>();
        library->variables.AddAutomaticVariables([](const char* key) { return std::string(key); });
        static_cast<CValue&>(*library->variables.FindById(kSceneSizeVariable)).variableName = sceneSize;
        TestTechnique technique(library, "", "");
        technique.vertex.valueLinks = {2};
        technique.pixel.valueLinks = std::move(pixelValues);
        for (CShader* shader : {&technique.vertex, &technique.pixel})
            shader->currentProfile = program.profile;
        technique.vertex.SetCode(program.vertex);
        technique.pixel.SetCode(pixelCode);
        technique.ApplyTo(*emitter.GetParticlesType(0));
        return emitter;
    }

    /// With `composer`, the scene composes with it instead of the editor's own.
    QImage Show(CParticleSystemLib& emitter, const ShaderComposer* composer = nullptr, double pixelRatio = 1)
    {
        scene.emplace(TreeNode{&emitter}, root);
        if (composer)
            scene->GetEnvironment().shaders = std::make_shared<CShaderManager>(composer);
        renderer.cache.ClearRenderCache();
        for (int step = 0; step < 6; ++step)
            scene->Step(1000.0 / 30);
        return device.Render(
            kSize,
            [&](Gpu::RenderDevice& target) {
                lastCost = renderer.Render(target, *scene, {*scene, kSize}, {.aids = false});
            },
            pixelRatio);
    }

    const TechniqueSetup& Setup() const
    {
        return GetParticleSorter(scene->GetActiveEmitter()).GetRenderChanges(LayerTableKind::Scene).setup;
    }

    /// A wide white type whose `technique` shows the frame beneath it inverted, at the same pixels.
    static CParticlesLib& AddInvertingCover(CParticleSystemLib& emitter, TestTechnique& technique)
    {
        CParticlesLib& cover = TypeBuilder(emitter, "Cover")
                                   .Size(200)
                                   .Life(0.5f)
                                   .Number(30)
                                   .Colours({0xFFFFFF})
                                   .Picture(MakeSolidImage(8, 8, kGreen));
        technique.vertex.valueLinks = {2};
        technique.pixel.valueLinks = {kPostProcessVariable};
        technique.vertex.SetCode("OUT.pos=mul(IN.pos, WorldViewProjection);\n"
                                 "OUT.uv0=OUT.pos.xy/OUT.pos.w*float2(0.5,-0.5)+0.5;");
        technique.pixel.SetCode("OUT.color=float4(1-tex2D(copy_backbuffer, IN.uv0).rgb, 1);");
        technique.ApplyTo(cover);
        return cover;
    }

    CFolder root;
    std::optional<ShownScene> scene;
    SceneRenderer renderer;
    Gpu::OffscreenDevice device;
    FrameCost lastCost;
};

TEST_P(ShaderDrawingTest, TechniquesDrawWithTheirComposedPrograms)
{
    CParticleSystemLib& emitter = AddShadedSquare(GetParam().pixel);
    const QImage frame = Show(emitter);
    EXPECT_EQ(Setup().status, SetupStatus::Success) << Setup().message;
    ASSERT_GE(scene->GetEnvironment().shaders->GetProgramCount(), 2);
    EXPECT_TRUE(HasColour(frame, kCentre, kGreen)) << scene->GetEnvironment().shaders->GetShaderInfo(0)->source
                                                   << scene->GetEnvironment().shaders->GetShaderInfo(1)->source;
}

TEST_P(ShaderDrawingTest, TheAutomaticSizesAndTimeReachTheProgram)
{
    const QImage frame = Show(AddShadedSquare(GetParam(), GetParam().automaticPixel, {kSceneSizeVariable, 1}));
    EXPECT_EQ(Setup().status, SetupStatus::Success) << Setup().message;
    EXPECT_TRUE(HasColour(frame, kCentre, kGreen));
}

// On a screen of two pixels to the point the window keeps its size, and the back buffer holds twice as many pixels.
TEST_F(ShaderDrawingTest, TheBackBufferIsMeasuredInItsPixels)
{
    const char* pixel = "OUT.color=SceneSize.x==400 && SceneSize.y==300 && BackbufferSize.x==800 && "
                        "BackbufferSize.y==600 ? float4(0,1,0,1) : float4(0,0,1,1);";
    const QImage frame = Show(AddShadedSquare(kHlsl, pixel, {kSceneSizeVariable, kBackbufferSizeVariable}), nullptr, 2);
    EXPECT_EQ(Setup().status, SetupStatus::Success) << Setup().message;
    EXPECT_TRUE(HasColour(frame, kCentre * 2, kGreen));
}

// The item's name makes a value automatic, whatever the program calls it.
TEST_F(ShaderDrawingTest, AnAutomaticValueIsKnownByItsName)
{
    const char* pixel = "OUT.color=Room.x==400 && Room.y==300 && Timer>0 ? float4(0,1,0,1) : float4(0,0,1,1);";
    const QImage frame = Show(AddShadedSquare(kHlsl, pixel, {kSceneSizeVariable, 1}, true, "Room"));
    EXPECT_EQ(Setup().status, SetupStatus::Success) << Setup().message;
    EXPECT_TRUE(HasColour(frame, kCentre, kGreen));
}

TEST_P(ShaderDrawingTest, AProgramThatDoesNotCompileIsReportedAndLeftOut)
{
    Show(AddShadedSquare(GetParam().pixel));
    CParticleSystemLib& emitter = AddShadedSquare("undefinedName = 1;");
    const QImage frame = Show(emitter);
    EXPECT_EQ(Setup().status, SetupStatus::FinalShaderFailed);
    EXPECT_NE(Setup().message.find("Final pixel shader was not built."), std::string::npos) << Setup().message;
    EXPECT_NE(Setup().message.find("undefinedName"), std::string::npos) << Setup().message;
    EXPECT_TRUE(HasColour(frame, kCentre, kRed));
    EXPECT_TRUE(HasColour(frame, kCentre + QPoint(60, -60), 0)) << "the square keeps its shape";
}

TEST_P(ShaderDrawingTest, AMendedShaderDrawsWithoutTheOldMessage)
{
    CParticleSystemLib& broken = AddShadedSquare("undefinedName = 1;");
    Show(broken);
    ASSERT_EQ(Setup().status, SetupStatus::FinalShaderFailed);
    EXPECT_EQ(GetCheckedComposer().TakeFailure(&scene->GetActiveEmitter()), "") << "the setup holds it now";

    root.DeleteChildren();
    const QImage frame = Show(AddShadedSquare(GetParam().pixel));
    EXPECT_EQ(Setup().status, SetupStatus::Success) << Setup().message;
    EXPECT_EQ(Setup().message, "");
    EXPECT_TRUE(HasColour(frame, kCentre, kGreen));
}

// The shader keeps the failure, so that later set-ups name it and leave its technique out without composing it, until
// its code changes.
TEST_P(ShaderDrawingTest, AShaderThatDoesNotCompileKeepsTheFailureUntilItsCodeChanges)
{
    CParticleSystemLib& emitter = AddShadedSquare("undefinedName = 1;");
    MaterialLibrary& library = *emitter.GetParticlesType(0)->materialLink.library;
    const PICTURE_DATA& settings = emitter.GetParticlesType(0)->materialLink.Resolve()->GetLayerPictureData(0);
    CShader& vertex = *library.shaders.FindById(settings.vertexShader)->As<CShader>();
    CShader& pixel = *library.shaders.FindById(settings.pixelShader)->As<CShader>();
    library.shaders.FindById(settings.technique)->name = "Tint";
    pixel.name = "Green";

    Show(emitter);
    ASSERT_EQ(pixel.compileStatus, CompileStatus::Failed);
    EXPECT_NE(pixel.compileMessage.find("undefinedName"), std::string::npos) << pixel.compileMessage;
    EXPECT_NE(vertex.compileStatus, CompileStatus::Failed);

    const std::string message = pixel.compileMessage;
    const QImage frame = Show(emitter);
    EXPECT_EQ(Setup().status, SetupStatus::CompileFailed);
    EXPECT_EQ(Setup().message, "Technique 'Tint', Pixel shader 'Green': " + message);
    EXPECT_EQ(scene->GetEnvironment().shaders->GetProgramCount(), 0) << "nothing was composed";
    EXPECT_TRUE(HasColour(frame, kCentre, kRed));

    pixel.SetCode(GetParam().pixel);
    EXPECT_EQ(pixel.compileStatus, CompileStatus::Unknown);
    EXPECT_EQ(pixel.compileMessage, "");
    const QImage mended = Show(emitter);
    EXPECT_EQ(Setup().status, SetupStatus::Success) << Setup().message;
    EXPECT_TRUE(HasColour(mended, kCentre, kGreen));
    EXPECT_EQ(pixel.compileStatus, CompileStatus::Compiled);
    EXPECT_EQ(vertex.compileStatus, CompileStatus::Compiled);
}

TEST_P(ShaderDrawingTest, TheSharedLibraryComposesTheSamePrograms)
{
    const auto sources = [this] {
        std::vector<std::string> texts;
        const CShaderManager& shaders = *scene->GetEnvironment().shaders;
        for (int number = 0; number < shaders.GetProgramCount(); ++number)
            texts.push_back(shaders.GetShaderInfo(number)->source);
        return texts;
    };
    CParticleSystemLib& emitter = AddShadedSquare(GetParam().pixel);
    Show(emitter);
    const std::vector<std::string> editor = sources();
    const SourceComposer library;
    Show(emitter, &library);
    ASSERT_EQ(editor.size(), 2u);
    ASSERT_EQ(sources().size(), 2u);
    if (GetParam().profile != kGlsl.profile) {
        EXPECT_EQ(editor, sources());
        return;
    }
    // The library writes its HLSL around the GLSL code, which the scene completes in GLSL instead.
    for (int stage = 0; stage < 2; ++stage) {
        EXPECT_NE(editor[stage].find("void main()"), std::string::npos) << editor[stage];
        EXPECT_NE(sources()[stage].find("void Main(in "), std::string::npos) << sources()[stage];
    }
}

TEST_P(ShaderDrawingTest, BothLanguagesPlaceTheSquareAlike)
{
    const auto countGreen = [](const QImage& frame) {
        int count = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                count += frame.pixel(x, y) == kGreen;
        return count;
    };
    const int shaded = countGreen(Show(AddShadedSquare(GetParam().pixel)));
    const CShaderManager& shaders = *scene->GetEnvironment().shaders;
    const ShaderLanguage language = GetParam().profile == kGlsl.profile ? ShaderLanguage::Glsl : ShaderLanguage::Hlsl;
    for (int number = 0; number < shaders.GetProgramCount(); ++number)
        EXPECT_EQ(shaders.GetShaderInfo(number)->language, language);

    // The same square without a technique: the matrices apply the same way round as the fixed stages'.
    CParticleSystemLib& plain = AddSquare(root, kGreen, true);
    EXPECT_EQ(shaded, countGreen(Show(plain)));
    EXPECT_GT(shaded, 100);
}

TEST_P(ShaderDrawingTest, TheSquareLandsWhereTheStagesDrawItInFlatAndDeepScenes)
{
    for (bool is3d : {true, false}) {
        const auto greenBox = [](const QImage& frame) {
            QRect box;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    if (frame.pixel(x, y) == kGreen)
                        box |= QRect(x, y, 1, 1);
            return box;
        };
        const QRect shaded = greenBox(Show(AddShadedSquare(GetParam(), GetParam().pixel, {}, is3d)));
        CParticleSystemLib& plain = AddSquare(root, kGreen, is3d);
        const QRect fixed = greenBox(Show(plain));
        EXPECT_GT(fixed.width(), 10);
        EXPECT_EQ(shaded, fixed) << is3d;
    }
}

TEST_F(ShaderDrawingTest, APostProcessProgramReadsTheFrameDrawnBeforeIt)
{
    // A red square under a wide square whose program shows the frame beneath it inverted, at the same pixels.
    CParticleSystemLib& emitter = AddSquare(root, kRed, true);
    emitter.backgroundColour = 0x204060;
    const auto library = std::make_shared<MaterialLibrary>();
    library->variables.AddAutomaticVariables([](const char* key) { return std::string(key); });
    TestTechnique technique(library, "", "");
    AddInvertingCover(emitter, technique);

    const QImage frame = Show(emitter);
    const TechniqueSetup& setup =
        GetParticleSorter(scene->GetActiveEmitter()).GetRenderChanges(LayerTableKind::PostProcess).setup;
    EXPECT_EQ(setup.status, SetupStatus::Success) << setup.message;
    EXPECT_TRUE(HasColour(frame, kCentre, 0xFF00FFFF)) << "the red square, inverted";
    EXPECT_TRUE(HasColour(frame, kCentre + QPoint(60, -60), 0xFFDFBF9F)) << "the background, inverted";
    EXPECT_TRUE(HasColour(frame, kCentre + QPoint(150, 0), 0xFF204060)) << "beyond the cover";
}

TEST_F(ShaderDrawingTest, EveryPostProcessProgramReadsTheFrameAsTheSceneListLeftIt)
{
    // Two covers that each show the frame beneath inverted, one over it and one added to it, so that they draw apart:
    // over the red square either order gives cyan. Had the later one read what the earlier drew, the centre would be
    // white or black.
    CParticleSystemLib& emitter = AddSquare(root, kRed, true);
    const auto library = std::make_shared<MaterialLibrary>();
    library->variables.AddAutomaticVariables([](const char* key) { return std::string(key); });
    std::vector<std::unique_ptr<TestTechnique>> techniques;
    for (const BlendMode blending : {BlendMode::Normal, BlendMode::Add}) {
        TestTechnique& technique = *techniques.emplace_back(std::make_unique<TestTechnique>(library, "", ""));
        CParticlesLib& cover = AddInvertingCover(emitter, technique);
        cover.materialLink.Resolve()->GetLayerPictureData(0).blending = blending;
    }

    const QImage frame = Show(emitter);
    const TechniqueSetup& setup =
        GetParticleSorter(scene->GetActiveEmitter()).GetRenderChanges(LayerTableKind::PostProcess).setup;
    EXPECT_EQ(setup.status, SetupStatus::Success) << setup.message;
    EXPECT_GE(lastCost.drawCalls, 3) << "the square and each cover apart";
    EXPECT_TRUE(HasColour(frame, kCentre, 0xFF00FFFF));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShaderDrawingTest, testing::Values(kHlsl, kGlsl));

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST(AutomaticValues, AreWhatTheDrawingGives)
{
    AutomaticValues values;
    values.view.m[3][0] = 7;  // the camera stands at x = -7
    values.sceneSize = {640, 480};
    values.backbufferSize = {1280, 960};
    const PROGRAM_CONSTANT own{};
    struct Case {
        AutomaticSupplier supplier;
        std::vector<float> floats;
        std::vector<int> ints;
    } cases[] = {
        {AutomaticSupplier::SceneSize, {}, {640, 480}},       {AutomaticSupplier::SceneSizePow2, {}, {676, 484}},
        {AutomaticSupplier::BackbufferSize, {}, {1280, 960}}, {AutomaticSupplier::CameraPosition, {-7, 0, 0}, {}},
        {AutomaticSupplier::ViewVector, {0, 0, 1}, {}},
    };
    for (const Case& test : cases) {
        const Gpu::UniformValue value = GetAutomaticValue(test.supplier, own, values);
        EXPECT_THAT(value.floats, testing::Pointwise(testing::FloatNear(1e-5f), test.floats))
            << static_cast<int>(test.supplier);
        EXPECT_EQ(value.ints, test.ints) << static_cast<int>(test.supplier);
    }
    static constexpr float kOwn[] = {1.5f, 2.5f};
    const PROGRAM_CONSTANT kept{0, "custom", "float2", VariableKind::Float, 2, 8, kOwn};
    EXPECT_EQ(GetAutomaticValue(AutomaticSupplier::EmitterValue, kept, values).floats, (std::vector{1.5f, 2.5f}));

    EXPECT_EQ(ReduceTickCount(2147483647u), 2147483647);
    EXPECT_EQ(ReduceTickCount(2147483648u), 1);
}

}  // namespace
}  // namespace Zuverida
