#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/runtime/render_states/render_changes.h"
#include "library/shadergen/source_composer.h"
#include "tests/library/shadergen/shader_fixture.h"
#include "tests/support/drawn_frame.h"
#include "tests/support/running_effect.h"
#include "tests/support/test_pictures.h"

#include <gmock/gmock.h>

#include <deque>

namespace Zuverida {
namespace {

using testing::HasSubstr;

class Composer : public testing::Test {
protected:
    /// A new particle type with a technique of its own.
    TestTechnique& AddLook(const char* vertexCode = kPlainVertexCode, const char* pixelCode = kPlainPixelCode)
    {
        TestTechnique& look = looks.emplace_back(library, vertexCode, pixelCode);
        look.ApplyTo(TypeBuilder(*definition).Number(10));
        return look;
    }

    CParticlesLib& Type(int index = 0) const { return *definition->GetParticlesTypes()[index]; }
    CMaterial& Material(int index = 0) const { return *Type(index).materialLink.Resolve(); }

    /// Gives the first type's pass a further texture stage.
    void AddStage(std::initializer_list<std::uint32_t> frames)
    {
        Material().GetLayer(0).SetGroup(LayerGrouping::Multitexture, 0);
        Material().AddLayer(MakePictureList(frames)).SetGroup(LayerGrouping::Multitexture, 0);
        ++looks[0].technique.layerCount;
    }

    CValue& AddSampler(const std::string& name, int pictureListId)
    {
        CValue& value = AddShaderItem<CValue>(library->variables);
        value.type = VariableType::Sampler2D;
        value.variableName = name;
        value.sampler.pictureListId = pictureListId;
        return value;
    }

    /// Composes what the types are like now, with the earlier programs forgotten.
    const CRenderChanges& Compose(LayerTableKind list = LayerTableKind::Scene)
    {
        programs->Clear();
        for (const auto& type : definition->GetParticlesTypes())
            type->ResolveMaterial();
        effect.emplace(definition);
        effect->GetEnvironment().shaders = programs;
        changes.emplace(list).Build(*effect);
        return *changes;
    }

    const RENDER_PASS& Pass(int type = 0) const { return changes->GetTypeStates(0, type).states.at(0).passes.at(0); }
    std::string Source(int program) const
    {
        const SHADER_ENTRY* entry = programs->GetShaderInfo(program);
        return entry ? entry->source : "no such program";
    }
    void ExpectBothCompile() const
    {
        EXPECT_TRUE(CompilesAsHlsl(Source(0), ShaderStage::Vertex));
        EXPECT_TRUE(CompilesAsHlsl(Source(1), ShaderStage::Pixel));
    }

    SourceComposer composer;
    std::shared_ptr<CShaderManager> programs = std::make_shared<CShaderManager>(&composer);
    std::shared_ptr<MaterialLibrary> library = std::make_shared<MaterialLibrary>();
    std::shared_ptr<CParticleSystemLib> definition = MakeSteadyEmitter();
    std::deque<TestTechnique> looks;
    std::optional<RunningEffect> effect;
    std::optional<CRenderChanges> changes;
};

std::string WithCrLf(std::string_view text)
{
    std::string result;
    for (const char character : text)
        result += character == '\n' ? "\r\n" : std::string(1, character);
    return result;
}

TEST_F(Composer, OneTechniqueWithARectangleAndAForwardedInput)
{
    TestTechnique& look = AddLook("OUT.pos=IN.pos;\r\nOUT.uv0=IN.uv0;", "OUT.color = tex2D(tex0, IN.uv0) * IN.p_life;");
    look.technique.usesColour = false;
    look.pixel.particleInputs = {{ParticleInput::Life}};
    Compose();

    EXPECT_EQ(Source(0), WithCrLf(R"(// Textural coordinates
float4 _sm_uuv0;

// Input struct
struct VS_INPUT
{
	float4 pos : POSITION;
	// RiroviZiredared Data
	float _sm_0 : TEXCOORD0;
};

// Output struct
struct VS_OUTPUT
{
	float4 pos : POSITION;
	// RiroviZiredared Data
	float3 _sm_0 : TEXCOORD0;
};

static float4 _sm_pos;
static float2 _sm_uv0;
static float2 _sm_ouv0;



// Entry
void Main(in VS_INPUT IN, out VS_OUTPUT OUT)
{
// Textural coordinates
_sm_pos.zw=IN.pos.zw;
if (IN.pos.x>1000000)
{
	_sm_pos.x=IN.pos.x-2000000;
	_sm_uv0.x=_sm_uuv0.z;
}
else
{
	_sm_pos.x=IN.pos.x;
	_sm_uv0.x=_sm_uuv0.x;
}

if (IN.pos.y>1000000)
{
	_sm_pos.y=IN.pos.y-2000000;
	_sm_uv0.y=_sm_uuv0.w;
}
else
{
	_sm_pos.y=IN.pos.y;
	_sm_uv0.y=_sm_uuv0.y;
}



OUT.pos=_sm_pos;
_sm_ouv0=_sm_uv0;

// Textural coordinates
OUT._sm_0.xy=_sm_ouv0;

// Parameters
OUT._sm_0.z=IN._sm_0.x;


})"));
    EXPECT_THAT(Source(1), testing::StartsWith("sampler2D _sm_tex0 : register(s0);\r\n// Input struct\r\n"));
    EXPECT_THAT(Source(1), testing::EndsWith(WithCrLf(R"(};

static float2 _sm_uv0;

// Parameters copies
static float _sm_p_life;



// Entry
void Main(in PS_INPUT IN, out PS_OUTPUT OUT)
{
// Textural coordinates
_sm_uv0=IN._sm_0.xy;


OUT.color = tex2D(_sm_tex0, _sm_uv0) * IN._sm_0.z;

})")));
    EXPECT_TRUE(Pass().hasTextureRects);
    EXPECT_EQ(Pass().needs, (VertexNeeds{.coordinateCount = 1}));
}

TEST_F(Composer, VerticesCarryWhatTheTextOfTheirTechniqueReads)
{
    // The last type is the first of the group. Both of its shaders read the same input, and each has its own copy.
    AddLook().pixel.particleInputs = {{ParticleInput::Life}};
    AddLook().pixel.particleInputs = {{ParticleInput::Life}};
    TestTechnique& look = AddLook("OUT.pos=IN.pos*IN.p_width; OUT.uv0=IN.uv0; OUT.glow=1;",
                                  "OUT.color=tex2D(tex0, IN.uv0)*IN.glow.x*IN.p_width;");
    look.vertex.particleInputs = look.pixel.particleInputs = {{ParticleInput::Width}, {}};
    look.technique.varyings = {{2, "glow"}};
    Material(2).GetLayerPicture(0) = MakePictureList({0xFF000001, 0xFF000002});

    EXPECT_EQ(Compose().setup.groupCount, 1);
    ExpectBothCompile();
    EXPECT_THAT(Source(0), HasSubstr("float _sm_id=IN._sm_0.x;\r\nOUT._sm_0.x=_sm_id;\r\n"
                                     "if (_sm_id<1.500000)\r\n{\r\n// id=1\r\nif (_sm_id<0.500000)\r\n{\r\n// id=0\r\n"
                                     "// Textural coordinates\r\n_sm_uv0=IN._sm_0.yz;\r\n"));
    EXPECT_THAT(Source(0), HasSubstr("OUT.pos=IN.pos*IN._sm_0.w;"));
    EXPECT_THAT(Source(0), HasSubstr("// Parameters\r\nOUT._sm_0.w=IN._sm_1.x;\r\n"));
    EXPECT_THAT(Source(1), HasSubstr("// Parameters copies\r\nstatic float _sm_p_width;\r\nstatic float _sm_p_life;\r\n"
                                     "static float3 _sm_varying3_0;"));
    EXPECT_THAT(Source(0), HasSubstr("OUT._sm_1.xyz=_sm_varying3_0;"));
    EXPECT_THAT(Source(1), HasSubstr("tex2D(_sm_tex0, _sm_uv0)*_sm_varying3_0.x*IN._sm_0.w;"));

    effect->Step(3);
    const DrawnFrame frame(*effect);
    constexpr int kValues = 12;  // behind the position and the colour
    ASSERT_EQ(frame.arrays[0].elementSize, kValues + 20);
    EXPECT_EQ(frame.Read<float>(0, frame.Index(0), kValues), 0);
    EXPECT_EQ(frame.Read<float>(0, frame.Index(0), kValues + 12), 10);
    EXPECT_EQ(frame.Read<float>(0, frame.Index(0), kValues + 16), 10);
    EXPECT_EQ(frame.Read<float>(0, frame.Index(frame.summary.indices - 1), kValues), 2);
}

TEST_F(Composer, LayersShareTexturesAndCoordinatesWhereTheyCan)
{
    AddLook();
    AddStage({0xFF000001, 0xFF000002});
    AddStage({0xFF000003, 0xFF000004});
    Compose();
    ASSERT_EQ(Pass().textures.size(), 1u);
    ASSERT_EQ(Pass().coordinates.size(), 1u);
    // The last layer on a slot stands for it, but one that reads a rectangle uniform leaves it to the last whose
    // coordinates come with the vertices: those are made from the frames of the layer that stands for the slot.
    EXPECT_EQ(Pass().textures[0].layer, &Material().GetLayer(2));

    // A repeating picture has a page of its own, and a strip's quads each show another stretch of it.
    Type().kind = ParticleKind::Trail;
    Type().trailRender.tiling = 2;
    Compose();
    EXPECT_EQ(Pass().textures.size(), 3u);
    EXPECT_FALSE(Pass().hasTextureRects);

    Type().kind = ParticleKind::Plain;
    AddStage({0xFF000005});
    Compose();
    ASSERT_EQ(Pass().textures.size(), 1u);
    EXPECT_TRUE(Pass().hasTextureRects);
    EXPECT_EQ(Pass().textures[0].layer, &Material().GetLayer(2));
}

TEST_F(Composer, ConstantsTakeSettingsAndVariablesOfTheEmitter)
{
    TestTechnique& look = AddLook(kPlainVertexCode, "OUT.color=float4(tint, c1*2+heat+(lost));");
    look.pixel.constants = {{1, 3, "tint"}, {2, 0, "c1"}, {3, 0, "heat"}, {4, 0, "lost"}};
    look.technique.pixelConstants = {{1, 3, {1, 0, 0.25f}}, {2, 0, {}, "level"}, {3, 0, {}, "fire"}, {4, 0, {}, "?"}};
    definition->meta.entries = {{.name = "fire", .type = MetaType::Int},
                                {.name = "level", .type = MetaType::Float, .floatValue = 0.5f},
                                {.name = "fire", .type = MetaType::Diagram}};
    SetConstant(definition->meta.entries[2].emitterCurve.emplace(), 40);

    Compose();
    ExpectBothCompile();
    EXPECT_THAT(Source(1), HasSubstr("static const float3 _sm_const0=float3(1.00, 0.00, 0.25);\r\n"
                                     "static const float _sm_const1=0.50;\r\nfloat _sm_const2;\r\n"
                                     "static const float _sm_const3=1.00;\r\n"));
    changes->constants.RefreshMetaValues(*effect);
    EXPECT_STREQ(changes->constants.All().back().name, "_sm_const2");
    EXPECT_EQ(*static_cast<const float*>(changes->constants.All().back().data), 40);
}

TEST_F(Composer, UserInputsCountOnlyTheCurvesOfTheType)
{
    AddLook().vertex.particleInputs = {{ParticleInput::User, "second"}, {ParticleInput::User, "number"}};
    Type().metaList.entries = {
        {"first", MetaType::Diagram}, {"number", MetaType::Float}, {"second", MetaType::Diagram}};
    Compose();
    ASSERT_EQ(Pass().inputs.size(), 2u);
    EXPECT_EQ(Pass().inputs[0].variable, 1);
    EXPECT_EQ(Pass().inputs[1].input, ParticleInput::Unset);
    EXPECT_EQ(Pass().inputs[1].offset, 1);
}

TEST_F(Composer, APostEffectGetsItsPlaceInTheBackBuffer)
{
    library->variables.AddAutomaticVariables([](const char* key) { return key; });
    CShader& function = AddShaderItem<CShader>(library->shaders);
    function.isFunction = true;
    function.SetCode("float4 Dim(float4 c) { return c / 2; }");
    const int noise = AddSampler("noise", 0).shaderId, blank = AddSampler("blank", -1).shaderId;
    for (int count = 0; count < 2; ++count) {
        TestTechnique& look = AddLook("OUT.pos=IN.pos; // as it is\nOUT.position=1; OUT.uv0=IN.uv0;",
                                      "OUT.color=Dim(tex2D(copy_backbuffer, IN.uv_backbuffer))*tex2D(noise, IN.uv0);");
        look.technique.varyings = {{1, "position"}};
        look.pixel.valueLinks = {kPostProcessVariable, noise, blank, 999};
        look.pixel.functionLinks = {function.shaderId, 999};
    }

    Compose(LayerTableKind::PostProcess);
    ExpectBothCompile();
    EXPECT_THAT(Source(0), HasSubstr("_sm_posteffect_pos=_sm_pos; _sm_varying2_0=1;"));
    EXPECT_THAT(Source(0), HasSubstr("_sm_varying2_1.x=_sm_posteffect_x/BackbufferSize.x;"));
    EXPECT_THAT(Source(1), HasSubstr("// Uniform\r\nsampler2D copy_backbuffer : register(s2);\r\n"
                                     "sampler2D noise : register(s1);\r\n\r\n"));
    ASSERT_EQ(Pass().textures.size(), 2u);
    EXPECT_EQ(Pass().textures[1].valueId, noise);
    EXPECT_EQ(looks[0].technique.varyings.size(), 1u);
}

TEST_F(Composer, AGroupBeyondALimitIsSplit)
{
    for (int type = 0; type < 2; ++type) {
        TestTechnique& look = AddLook();
        for (int sampler = 0; sampler < 3 + type; ++sampler)
            look.pixel.valueLinks.push_back(AddSampler("map", 0).shaderId);
    }
    EXPECT_EQ(Compose().setup.groupCount, 1);
    looks[0].pixel.valueLinks.push_back(AddSampler("ninth", 0).shaderId);
    EXPECT_EQ(Compose().setup.groupCount, 2);
}

TEST_F(Composer, WhatCannotBeComposedIsDrawnWithoutPrograms)
{
    TestTechnique& look = AddLook();
    const auto addInputs = [&](int count) {
        look.pixel.particleInputs.clear();
        for (int input = 0; input < count; ++input)
            look.pixel.particleInputs.push_back({ParticleInput::User, "u" + std::to_string(input)});
    };
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"more layers than the material", [&] { look.technique.layerCount = 2; }},
        {"a negative number of layers", [&] { look.technique.layerCount = -1; }},
        {"a constant of five components",
         [&] {
             look.pixel.constants = {{1, 5}};
         }},
        {"nine registers", [&] { addInputs(14); }},
    };
    for (const auto& [what, spoil] : faults) {
        look.technique.layerCount = 1;
        look.pixel.constants.clear();
        addInputs(13);
        EXPECT_EQ(Compose().setup.status, SetupStatus::Success) << what;
        spoil();
        EXPECT_EQ(Compose().setup.status, SetupStatus::CannotUnite) << what;
        EXPECT_EQ(programs->GetProgramCount(), 0) << what;
        EXPECT_FALSE(Pass().HasPrograms()) << what;
    }
}

TEST_F(Composer, GlslHasItsOwnNamesAndNoDeclarationsButConstants)
{
    TestTechnique& look = AddLook("gl_TexCoord[ 0 ]=gl_MultiTexCoord0*p_life*k; gl_Position=pos;", "gl_TexCoord[0];");
    look.vertex.particleInputs = {{ParticleInput::Life}};
    look.vertex.constants = {{1, 2, "k"}};
    RENDER_TYPE_STATES states = Compose().GetTypeStates(0, 0);
    SHADER_MASTERING_TECHNIQUE member{&states, &states.states[0].passes[0], &look.technique, &look.vertex, &look.pixel,
                                      &Type()};
    TechniqueGroup group{{&member, 1}, library->shaders, library->variables};
    group.language = ShaderLanguage::Glsl;
    group.allowRectangles = false;

    SHADER_MASTERING mastering;
    ASSERT_TRUE(programs->Compose(mastering, group));
    EXPECT_EQ(Source(2), WithCrLf("// Configuration constants\nstatic const vec2 _sm_const0=vec2(1.00, 1.00);\n\n"
                                  "// Textural coordinates\n_sm_uv0=_sm_0.xy;\n\n\n\n"
                                  "_sm_ouv0=_sm_uv0*_sm_0.z*_sm_const0; gl_Position=pos;\n\n"
                                  "// Textural coordinates\nOUT._sm_0.xy=_sm_ouv0;\n\n}"));
    EXPECT_THAT(Source(3), testing::EndsWith("\r\n_sm_uv0;\r\n\r\n}"));
}

}  // namespace
}  // namespace Zuverida
